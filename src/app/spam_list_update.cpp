/*
 * Downloads the three anti-spam list files on a worker thread and merges them into the in-memory
 * lists on the main thread. downloadSpamLists runs the three GETs in order with one HTTP client
 * and stops at the first exception. mergeSpamLists works on a copy, saves it, and only then
 * replaces the caller's lists. SpamListUpdate ties them together: its constructor starts the
 * thread, which posts every log line, HTTP event and the final merge through the WorkerGate onto
 * the main thread. The destructor cancels, closes the gate and joins, in that order.
 */
#include "app/spam_list_update.h"

#include <exception>

#include "app/antispam_texts.h"
#include "app/application.h"
#include "filtering/filtering_texts.h"
#include "platform/date_text.h"
#include "platform/thread_priority.h"

namespace plumeroc::app {

SpamListFiles downloadSpamLists(std::string_view base, net::HttpOptions options,
                                const std::function<void(std::string_view)>& log, const net::HttpEvents& events) {
  // The caller's limit can only be lowered, never raised: a caller asking for 16 MiB still gets
  // the 4 MiB cap, and one asking for 1 MiB keeps 1 MiB.
  options.maxBytes = std::min(options.maxBytes, kMaxSpamListBytes);
  net::HttpClient client(std::move(options));
  client.setEvents(events);
  SpamListFiles files;
  // Each step names the file appended to base, the log lines before and after the fetch, and the
  // field of files that receives its body; the order is senders, titles, texts.
  const struct {
    std::string_view name, before, after;
    std::string* body;
  } steps[] = {{"mail.spam", texts::kDownloadingSenders, texts::kDownloadedSenders, &files.senders},
               {"titre.spam", texts::kDownloadingTitles, texts::kDownloadedTitles, &files.titles},
               {"texte.spam", texts::kDownloadingTexts, texts::kDownloadedTexts, &files.texts}};
  // A throwing get skips the remaining steps and the return, so the caller never receives a partly
  // filled SpamListFiles.
  for (const auto& step : steps) {
    log(step.before);
    *step.body = client.get(std::string(base) + std::string(step.name));
    log(step.after);
  }
  return files;
}

std::size_t mergeSpamLists(filtering::AntispamLists& lists, std::string_view dataDir, const SpamListFiles& files,
                           std::time_t now, const std::function<void(std::string_view)>& log) {
  log(texts::kProcessingFiles);
  // The merge works on a copy so that a throw from saveAntispamLists leaves `lists` untouched; the
  // move into `lists` happens only after the save returned.
  filtering::AntispamLists merged = lists;
  auto added = filtering::mergeDownloadedList(merged.blockedSenders, files.senders);
  const auto titles = filtering::mergeDownloadedList(merged.blockedTitles, files.titles);
  // Added senders come first, then added titles, and the log lines below follow that order.
  added.insert(added.end(), titles.begin(), titles.end());
  filtering::saveAntispamLists(dataDir, merged);
  lists = std::move(merged);
  for (const auto& line : added) log(std::string(filtering::texts::kMergedLinePrefix) + line);
  const std::string stamp = platform::dateText(now);
  // The stamp is split at fixed positions: its first ten characters go before kSpamUpdatedAt,
  // character 10 is dropped, and the rest follows.
  log(std::string(texts::kSpamUpdatedOn) + stamp.substr(0, 10) + std::string(texts::kSpamUpdatedAt) + stamp.substr(11));
  // The count covers only senders plus titles; texte.spam adds nothing.
  return added.size();
}

SpamListUpdate::SpamListUpdate(Application& app, std::string base, net::ConnectionOptions connection, Hooks hooks)
    : app_(app), hooks_(std::move(hooks)), cancel_(std::make_shared<net::CancelSignal>()), gate_(app.mainThread()) {
  app_.log().logOnly(texts::kSpamUpdateLog);
  net::HttpOptions options;
  options.connection = std::move(connection);
  // The shared cancel signal travels inside the connection options, so the destructor's cancel()
  // reaches the client running on the worker thread.
  options.connection.cancel = cancel_;
  // Certificates are read from the configuration's certificate file only when the caller supplied
  // none.
  if (!options.connection.trusted)
    options.connection.trusted = std::make_shared<net::TrustedCertificates>(
        net::TrustedCertificates::load(app_.config().files().path(net::kTrustedCertificatesFile)));
  // Every event is a step of the main thread, where the page lives.
  const auto relay = [this](auto member) {
    return [this, member](auto... values) {
      gate_.post([this, member, values...] {
        if (hooks_.http.*member) (hooks_.http.*member)(values...);
      });
    };
  };
  net::HttpEvents events;
  events.connected = relay(&net::HttpEvents::connected);
  events.transferStart = relay(&net::HttpEvents::transferStart);
  events.progress = relay(&net::HttpEvents::progress);
  events.transferEnd = relay(&net::HttpEvents::transferEnd);
  events.disconnected = relay(&net::HttpEvents::disconnected);
  // The status handler is written by hand because its string_view argument is copied into a
  // std::string before posting, so the posted call does not refer to the caller's buffer.
  events.status = [this](std::string_view status) {
    gate_.post([this, text = std::string(status)] {
      if (hooks_.http.status) hooks_.http.status(text);
    });
  };
  thread_ = std::jthread([this, base = std::move(base), options = std::move(options), events] {
    platform::lowerCurrentThreadPriority();
    const auto log = [this](std::string_view line) {
      gate_.post([this, text = std::string(line)] {
        if (hooks_.log) hooks_.log(text);
      });
    };
    // files is shared so that the posted merge lambda can still hold it after the thread's frame
    // has ended.
    auto files = std::make_shared<SpamListFiles>();
    std::string error;
    // Any std::exception from the download becomes the error text, and the merge is then skipped.
    try {
      *files = downloadSpamLists(base, options, log, events);
    } catch (const std::exception& e) {
      error = std::string(texts::kUpdateFailed) + e.what();
    }
    // The merge, its logging and the finished hook all run on the main thread, where the user data
    // is changed.
    gate_.post([this, files, error]() mutable {
      if (error.empty()) {
        try {
          // The merge's time comes from std::time here, not from the application's clock.
          mergeSpamLists(app_.userData().antispam(), app_.paths().dataDir, *files, std::time(nullptr),
                         [this](std::string_view line) {
                           if (hooks_.log) hooks_.log(line);
                         });
        } catch (const std::exception& e) {
          error = std::string(texts::kUpdateFailed) + e.what();
        }
      }
      // An error from either the download or the merge goes both to the application log and to the
      // page's log.
      if (!error.empty()) {
        app_.log().logOnly(error);
        if (hooks_.log) hooks_.log(error);
      }
      // finished_ is set before the hook runs, so a hook that asks finished() already gets true;
      // on success the hook receives an empty string.
      finished_ = true;
      if (hooks_.finished) hooks_.finished(error);
    });
  });
}

// Cancelling first lets a blocking get return, closing the gate stops further posts, and only then
// is the thread joined.
SpamListUpdate::~SpamListUpdate() {
  cancel_->cancel();
  gate_.close();
  if (thread_.joinable()) thread_.join();
}

}  // namespace plumeroc::app
