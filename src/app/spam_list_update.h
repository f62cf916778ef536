#pragma once
// The download of updated anti-spam lists: base address + "mail.spam", "titre.spam" and
// "texte.spam" over HTTP or HTTPS (certificates verified), each bounded in size and all three
// whole before anything is merged; then the merge into the blocked senders and titles, saved
// before the lists in memory take it.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/worker_gate.h"
#include "filtering/antispam_lists.h"
#include "net/http_client.h"

namespace plumeroc::app {

class Application;

// The update servers the download page offers. An address the user types instead is used as typed.
inline constexpr std::string_view kSpamListServers[] = {"https://maj.plumeroc.org/antispam/",
                                                        "https://listes.plumeroc.org/spam/"};
// A list file larger than this is refused (the lists are a few hundred KB).
inline constexpr std::size_t kMaxSpamListBytes = std::size_t{4} << 20;

struct SpamListFiles {
  std::string senders;  // mail.spam
  std::string titles;   // titre.spam
  std::string texts;    // texte.spam: fetched, not used
};

// Fetches the three files in turn, telling the page's log lines to `log` and the HTTP client's
// events to `events`, on the calling thread. Throws net::NetError (in the program's words) at the
// first failure, a refused address included.
SpamListFiles downloadSpamLists(std::string_view base, net::HttpOptions options,
                                const std::function<void(std::string_view)>& log, const net::HttpEvents& events = {});

// "Traitement des fichiers": every line of mail.spam and titre.spam that is not blank and not in
// its list yet (without regard to case) goes to the top of it, each logged "Ajout de " + line; the
// lists are saved (antispam.dat written anew atomically) and only then changed in memory, so that
// a failed save (std::system_error) leaves both as they were. Ends with "Spam M.A.J le ...".
// Returns the number of lines added.
std::size_t mergeSpamLists(filtering::AntispamLists& lists, std::string_view dataDir, const SpamListFiles& files,
                           std::time_t now, const std::function<void(std::string_view)>& log);

// The download page's worker: the download on a thread of its own, every event and the merge
// on the main thread.
class SpamListUpdate {
 public:
  struct Hooks {
    std::function<void(std::string_view)> log;  // a line of the page's log
    net::HttpEvents http;
    // After the merge was saved (error empty), or with the error that ended the download.
    std::function<void(const std::string& error)> finished;
  };
  // Logs "M.A.J Spam" and starts. The trusted certificates (certificats.txt) join `connection`.
  SpamListUpdate(Application& app, std::string base, net::ConnectionOptions connection, Hooks hooks);
  // Cuts the connection at once and joins; nothing is merged after that.
  ~SpamListUpdate();
  SpamListUpdate(const SpamListUpdate&) = delete;
  SpamListUpdate& operator=(const SpamListUpdate&) = delete;

  bool finished() const { return finished_; }

 private:
  Application& app_;
  Hooks hooks_;
  std::shared_ptr<net::CancelSignal> cancel_;
  bool finished_ = false;
  WorkerGate gate_;
  std::jthread thread_;
};

}  // namespace plumeroc::app
