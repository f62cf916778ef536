/*
 * Extracts a message's attachment pack on a worker thread and hands results to the window through
 * the gate's sync. The steps run in order: start, then either failed, or the image rewrite of the
 * display copy followed by listed, done and final. Any sync that returns false ends the work. The
 * destructor requests stop and closes the gate before joining, so that, as the header states, a
 * pending step is dropped.
 */
#include "reading/attachment_thread.h"

#include <exception>
#include <filesystem>

#include "platform/file_io.h"
#include "platform/thread_priority.h"
#include "reading/display_copy.h"
#include "store/attachment_pack.h"
#include "store/component_files.h"
#include "store/container.h"

namespace plumeroc::reading {

std::string attachmentFolder(std::string_view basePath) {
  return std::string(basePath) + std::string(store::kAttachmentFolderSuffix);
}

std::optional<Extraction> extractAttachments(std::string_view basePath, std::stop_token stop) {
  const std::string folder = attachmentFolder(basePath);
  if (!platform::ensureDirectory(folder)) return std::nullopt;
  const auto packPath = store::findComponentFile(basePath, store::kPackExtension);
  if (!packPath) return std::nullopt;
  // The pack came out of a container, which holds at most that much.
  const auto pack = platform::readFile(*packPath, store::kMaxImageSize);
  if (!pack) return std::nullopt;
  const auto entries = store::readPackDirectory(*pack);
  if (!entries) return std::nullopt;

  Extraction out;
  try {
    for (const auto& entry : *entries) {
      // Stop is checked before each entry; the files written so far stay on disk.
      if (stop.stop_requested()) return std::nullopt;
      if (!isSafeAttachmentName(entry.name)) {
        out.refusedNames.push_back(entry.name);
        continue;
      }
      const std::string path = platform::joinPath(folder, entry.name);
      if (!platform::fileExists(path)) {
        // The file's bytes are the pack slice at the entry's offset and size; a name already on
        // disk keeps its existing file, and is still listed.
        platform::writeFileAtomically(path, std::string_view(*pack).substr(entry.offset, entry.size));
      }
      std::error_code error;
      const std::uintmax_t size = std::filesystem::file_size(platform::nativePath(path), error);
      // When the size on disk cannot be read, the size recorded in the pack is listed instead.
      out.attachments.push_back({entry.name, path, error ? entry.size : size});
      if (isImageAttachment(entry.name)) out.imageNames.push_back(entry.name);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return out;
}

void rebuildPackFile(std::string_view packPath) {
  platform::removeFile(packPath);
  platform::writeFileAtomically(packPath, std::string(store::kEmptyPack) + "\r\n");
}

AttachmentThread::AttachmentThread(platform::MainThread& mainThread, std::string basePath, bool rewriteBody, Steps steps)
    : gate_(mainThread),
      basePath_(std::move(basePath)),
      rewriteBody_(rewriteBody),
      steps_(std::move(steps)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

AttachmentThread::~AttachmentThread() {
  thread_.request_stop();
  gate_.close();
  if (thread_.joinable()) thread_.join();
}

void AttachmentThread::run(std::stop_token stop) {
  platform::lowerCurrentThreadPriority();
  // Finish sets finished_ on every exit from run, normal or by exception, so finished() turns true
  // even when work stops early.
  struct Finish {
    std::atomic<bool>& flag;
    ~Finish() { flag = true; }
  } finish{finished_};
  try {
    work(stop);
  } catch (const std::exception&) {
    // A step that failed on the main thread was reported there; the thread just ends.
  }
}

void AttachmentThread::work(std::stop_token stop) {
  if (!gate_.sync(steps_.start)) return;
  std::optional<Extraction> extraction = extractAttachments(basePath_, stop);
  // After a stop, no further step runs, not even failed.
  if (stop.stop_requested()) return;
  if (!extraction) {
    gate_.sync(steps_.failed);
    return;
  }
  if (rewriteBody_ && !extraction->imageNames.empty()) {
    // A body that cannot be rewritten still shows, without its images.
    const std::string display = basePath_ + std::string(store::kDisplayExtension);
    // Failures to read or rewrite the display copy are swallowed here, so the attachments are
    // still listed.
    try {
      if (const auto html = platform::readFile(display, store::kMaxImageSize))
        platform::writeFileAtomically(display, rewriteCidReferences(*html, extraction->imageNames));
    } catch (const std::exception&) {
    }
  }
  // The extraction is moved into the listed step and is not used afterwards.
  if (!gate_.sync([&] { steps_.listed(std::move(*extraction)); })) return;
  if (!gate_.sync(steps_.done)) return;
  gate_.sync(steps_.final);
}

}  // namespace plumeroc::reading
