#pragma once
// Searching the stored messages: by sender, subject, date text, words of the text or identifier,
// across the archive (root and every folder), the favourites, each account's folder and each
// user folder. A message's database line answers first; a container is opened only when the
// message has no line (its line is then added) or its words are searched. The search runs on a
// worker (the containers opened by several readers at once), reaches the catalogue on the main
// thread in batches, and can be stopped between any two messages.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/worker_gate.h"

namespace plumeroc::app {

enum class SearchMode { Author, Title, Date, Words, Identifier, None };

struct SearchHit {
  std::string sender, subject, date;
  std::string path;  // the container
};

struct SearchProgress {
  std::size_t analysed = 0, total = 0, hits = 0;
};

// Whether the compared text contains the search text, letters a to z without regard to case
// (accented letters keep theirs). An empty search text matches nothing.
bool searchMatches(std::string_view searched, std::string_view compared);

// "n mail(s) correspondant(s)   m Mails analysés".
std::string searchCounterText(const SearchProgress& progress);

class MessageSearch {
 public:
  struct Events {
    std::function<void(const std::vector<SearchHit>&)> hits;  // new hits, in the folders' order
    std::function<void(const SearchProgress&)> progress;
    std::function<void(const SearchProgress&)> done;  // also after a stop
  };
  // Starts at once; every event runs on the main thread.
  MessageSearch(Application& app, SearchMode mode, std::string text, Events events);
  // Stops and joins; what was found so far has been told.
  ~MessageSearch();
  MessageSearch(const MessageSearch&) = delete;
  MessageSearch& operator=(const MessageSearch&) = delete;

  // Ends the search after the messages being read; `done` still comes.
  void stop() { stopping_ = true; }
  bool finished() const { return finished_; }

 private:
  void run(std::stop_token stop);

  Application& app_;
  SearchMode mode_;
  std::string text_;
  Events events_;
  std::string dataDir_;
  std::vector<std::string> folders_;  // searched after the archive's
  std::atomic<bool> stopping_{false};
  bool finished_ = false;
  WorkerGate gate_;
  std::jthread thread_;
};

// Runs a search to its end on the calling thread's loop (the command line): the hits in order.
std::vector<SearchHit> runSearch(Application& app, platform::HeadlessMainThread& loop, SearchMode mode,
                                 std::string text, SearchProgress* progress = nullptr);

}  // namespace plumeroc::app
