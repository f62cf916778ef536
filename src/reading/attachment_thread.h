#pragma once
// The attachment thread of one reading window. It extracts the attachments of B + ".pack" into
// the folder B + "TE8P", points the display copy's "cid:" references at the images, and
// hands each result to the window in steps run on the main thread, one at a time. Destroying it
// (on the main thread) ends it at once: a step not yet run is dropped and no later step runs.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "app/worker_gate.h"
#include "platform/main_thread.h"

namespace plumeroc::reading {

struct ExtractedAttachment {
  std::string name;
  std::string path;  // in the attachment folder
  std::uintmax_t size = 0;
};

struct Extraction {
  std::vector<ExtractedAttachment> attachments;  // pack order; a repeated name is listed again
  std::vector<std::string> imageNames;           // the image attachments, pack order
  std::vector<std::string> refusedNames;         // names that would leave the attachment folder
};

// B + "TE8P".
std::string attachmentFolder(std::string_view basePath);

// Extracts B's pack into the attachment folder: a file that is already there is kept (the second
// attachment of a name gets no file of its own). Nothing when the pack is missing or malformed, or
// a file cannot be written; also when stop is requested (what was written stays for the clean-up).
std::optional<Extraction> extractAttachments(std::string_view basePath, std::stop_token stop = {});

// The repair of a damaged pack: the file becomes the empty pack "   0" and a line CR LF.
void rebuildPackFile(std::string_view packPath);

class AttachmentThread {
 public:
  // The window's steps, each run on the main thread.
  struct Steps {
    std::function<void()> start;
    std::function<void()> failed;  // the pack could not be read; nothing follows
    std::function<void(Extraction)> listed;
    std::function<void()> done;
    std::function<void()> final;
  };

  // Starts at once, at lower priority. rewriteBody: point the display copy B + ".html" at the
  // image attachments (not for an outbox item).
  AttachmentThread(platform::MainThread& mainThread, std::string basePath, bool rewriteBody, Steps steps);
  ~AttachmentThread();
  AttachmentThread(const AttachmentThread&) = delete;
  AttachmentThread& operator=(const AttachmentThread&) = delete;

  // The last step has run (or the thread ended early).
  bool finished() const { return finished_; }

 private:
  void run(std::stop_token stop);
  void work(std::stop_token stop);

  app::WorkerGate gate_;
  std::string basePath_;
  bool rewriteBody_;
  Steps steps_;
  std::atomic<bool> finished_{false};
  std::jthread thread_;
};

}  // namespace plumeroc::reading
