/*
 * Opens a message in a reading window, keeping one window per base path in the application's list
 * of reading windows. Both openers first look for a window registered under B and bring it
 * forward. A stored message is unpacked, its window made, and the window kept only when openStored
 * succeeds. An outbox item is refused while sending runs and is shown whatever its load gives. A
 * window is registered only after it is shown and its extraction started; the session's close
 * removes the entry again.
 */
#include "reading/reading_opener.h"

#include "reading/reading_texts.h"
#include "store/component_files.h"
#include "store/container.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::reading {
namespace {

app::MessageWindow* openWindowOf(app::Application& app, std::string_view basePath) {
  // Paths are compared exactly, case included.
  for (const auto& [path, window] : app.windows().reading)
    if (path == basePath) return window;
  return nullptr;
}

}  // namespace

OpenOutcome openStoredMessage(ReadingServices& services, std::string_view basePath, const ReaderFactory& make,
                              bool replyOnLoad) {
  app::Application& app = services.app;
  if (app::MessageWindow* open = openWindowOf(app, basePath)) {
    open->show();
    return OpenOutcome::AlreadyOpen;
  }
  if (!store::unpackComponentFiles(basePath)) {
    services.ui.inform(store::kEmptyMessageCaption, store::kEmptyMessageText, app::MessageIcon::Error);
    // A failed unpacking also removes whatever component files were left beside the container.
    store::removeComponentFiles(basePath);
    return OpenOutcome::Empty;
  }
  ReaderWindow* window = make(services, std::string(basePath), ReadingSession::Mode::Stored, replyOnLoad);
  if (!window->session().openStored()) {
    // Nothing was registered for this window, so discarding it leaves the reading list unchanged.
    window->discard();
    return OpenOutcome::NotShown;
  }
  window->show();
  window->session().startAttachmentExtraction();
  app.windows().reading.emplace_back(std::string(basePath), window);
  return OpenOutcome::Opened;
}

OpenOutcome openOutboxItem(ReadingServices& services, std::string_view mailPath, const ReaderFactory& make) {
  app::Application& app = services.app;
  if (app.transfers().flags().sending) {
    services.ui.inform(texts::kCaptionAttentionDot, texts::kReadingWhileSending, app::MessageIcon::Warning);
    return OpenOutcome::SendingRuns;
  }
  std::string basePath(mailPath);
  // The header extension is cut from the path, so "x" plus that extension gives base path "x".
  if (text::endsWithIgnoreCase(basePath, store::kHeaderExtension))
    basePath.resize(basePath.size() - store::kHeaderExtension.size());
  if (app::MessageWindow* open = openWindowOf(app, basePath)) {
    open->show();
    return OpenOutcome::AlreadyOpen;
  }
  ReaderWindow* window = make(services, basePath, ReadingSession::Mode::Outbox, false);
  window->session().openOutboxItem();
  window->show();
  window->session().startAttachmentExtraction();
  app.windows().reading.emplace_back(basePath, window);
  return OpenOutcome::Opened;
}

}  // namespace plumeroc::reading
