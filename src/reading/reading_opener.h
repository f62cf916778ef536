#pragma once
// Opening a message in a reading window, as every opener does it (the lists, the archive browser,
// search, the rule list, a container given on the command line): one window per message, the
// container unpacked beside itself first.
#include <functional>
#include <string>
#include <string_view>

#include "app/ui_callbacks.h"
#include "reading/reading_session.h"
#include "store/component_files.h"

namespace plumeroc::reading {

// A row carries its message's container path; the openers and the message windows name the
// message by its base path B, the container path less ".pvlx".
using store::basePathOf;
using store::containerPath;

// A reading window as the opener sees it: the core's MessageWindow with its session.
class ReaderWindow : public app::MessageWindow {
 public:
  virtual ReadingSession& session() = 0;
  // Ends a window that was never shown (its message could not be loaded), clean-up included.
  virtual void discard() = 0;
};

// Creates a window (not shown) for the message; the window owns its session.
using ReaderFactory = std::function<ReaderWindow*(ReadingServices& services, const std::string& basePath,
                                                  ReadingSession::Mode mode, bool replyOnLoad)>;

enum class OpenOutcome {
  Opened,
  AlreadyOpen,   // its window was brought to the front
  Empty,         // the container could not be unpacked (said so)
  NotShown,      // refused or unreadable (said so, or the password was not given)
  SendingRuns,   // an outbox item while sending runs (said so)
};

// Opens the stored message of base path B. replyOnLoad: the window was opened to answer it.
OpenOutcome openStoredMessage(ReadingServices& services, std::string_view basePath, const ReaderFactory& make,
                              bool replyOnLoad = false);
// Opens an outbox item (its ".mail" path) for viewing.
OpenOutcome openOutboxItem(ReadingServices& services, std::string_view mailPath, const ReaderFactory& make);

}  // namespace plumeroc::reading
