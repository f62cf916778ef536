#pragma once
// What the program tells the user about its work: the dated activity log (newest first), the
// status text, the last five trace positions, the attention list, and LOG.OVT in the program
// directory. Lives on the main thread; windows and the web console subscribe to its changes.
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::app {

class ActivityLog {
 public:
  enum class Change { LogLine, StatusText, Attention };
  using Observer = std::function<void(Change)>;
  using Clock = std::function<std::time_t()>;

  // programDir holds LOG.OVT; clock gives the time of each line (the real clock by default).
  explicit ActivityLog(std::string programDir, Clock clock = {});

  // A dated line at the top of the log and the message as status text. Never throws.
  void logAndShow(std::string_view message);
  // A dated line at the top of the log; the status text stays.
  void logOnly(std::string_view message);
  // Puts a trace marker in front of the trace positions; exactly five remain.
  void markTrace(std::string_view marker);

  // Sets the status text without a log line (e.g. "Colonnes rangées" while a list sorts).
  void setStatusText(std::string_view text);

  const std::deque<std::string>& lines() const { return lines_; }
  const std::string& statusText() const { return status_; }
  const std::deque<std::string>& tracePositions() const { return trace_; }

  // The attention window's list.
  const std::vector<std::string>& attention() const { return attention_; }
  void addAttention(std::string line);

  std::string logFilePath() const;
  // Creates an empty LOG.OVT when there is none (at start-up).
  void ensureLogFile();
  // "Voir le LOG TOTAL du logiciel ": loads LOG.OVT into the attention list, with a log line
  // before and after. False, and nothing done, when the file is missing.
  bool loadLogFile();
  // "Nettoyer le log": empties the attention list and deletes LOG.OVT.
  void cleanLog();

  int subscribe(Observer observer);
  void unsubscribe(int id);

 private:
  void addLine(std::string_view message);
  void notify(Change change);

  std::string programDir_;
  Clock clock_;
  std::deque<std::string> lines_;
  std::string status_;
  std::deque<std::string> trace_;
  std::vector<std::string> attention_;
  std::map<int, Observer> observers_;
  int nextObserver_ = 1;
};

}  // namespace plumeroc::app
