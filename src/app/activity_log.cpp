/*
 * Keeps the program's user-facing record of its work: dated log lines (newest first), a status
 * text, a five-slot trace of recent positions, the attention list and the LOG.OVT file. Every
 * change goes to the subscribed observers through notify(), after the data has already changed, so
 * an observer always reads the new state. logAndShow is the only entry point that swallows
 * exceptions.
 */
#include "app/activity_log.h"

#include "app/log_texts.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::app {

// The trace starts with five "1" entries, so markTrace's resize(5) only ever drops the oldest
// marker and the deque holds exactly five from the start.
ActivityLog::ActivityLog(std::string programDir, Clock clock)
    : programDir_(std::move(programDir)),
      clock_(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })),
      trace_(5, "1") {}

// Each line is the clock's date text, the arrow text, then the message, put at the front; lines_
// is never trimmed here.
void ActivityLog::addLine(std::string_view message) {
  std::string line = platform::dateText(clock_());
  line += texts::kLogArrow;
  line += message;
  lines_.push_front(std::move(line));
}

void ActivityLog::logAndShow(std::string_view message) {
  try {
    markTrace("Tform1 logAndShow");
    status_ = message;
    // The status is set before the line is added, so StatusText observers already see the new
    // status when LogLine follows.
    addLine(message);
    notify(Change::StatusText);
    notify(Change::LogLine);
  } catch (...) {
    // The log must never be the reason an operation fails.
  }
}

void ActivityLog::logOnly(std::string_view message) {
  markTrace("Tform1 logOnly");
  addLine(message);
  notify(Change::LogLine);
}

void ActivityLog::setStatusText(std::string_view text) {
  status_ = text;
  notify(Change::StatusText);
}

// emplace_front then resize(5) keeps the four newest earlier markers; the fifth oldest falls off.
void ActivityLog::markTrace(std::string_view marker) {
  trace_.emplace_front(marker);
  trace_.resize(5);
}

void ActivityLog::addAttention(std::string line) {
  attention_.push_back(std::move(line));
  notify(Change::Attention);
}

std::string ActivityLog::logFilePath() const { return programDir_ + std::string(texts::kLogFileName); }

void ActivityLog::ensureLogFile() {
  const std::string path = logFilePath();
  if (platform::fileExists(path)) return;
  try {
    platform::ensureDirectory(programDir_);
    platform::writeFileAtomically(path, "");
  } catch (const std::exception&) {
    // Start-up goes on without it; the menu entries then find no file.
  }
}

bool ActivityLog::loadLogFile() {
  const std::string path = logFilePath();
  if (!platform::fileExists(path)) return false;
  logAndShow(texts::kLoadingTotalLog);
  const auto content = platform::readFile(path);
  // A file that exists but cannot be read (readFile gives no value) empties the attention list,
  // and the method still returns true.
  attention_ = content ? text::splitLines(*content) : std::vector<std::string>{};
  notify(Change::Attention);
  logAndShow(texts::kTotalLogLoaded);
  return true;
}

void ActivityLog::cleanLog() {
  attention_.clear();
  platform::removeFile(logFilePath());
  notify(Change::Attention);
}

int ActivityLog::subscribe(Observer observer) {
  observers_.emplace(nextObserver_, std::move(observer));
  // Ids start at 1 and only grow, so an unsubscribed id is never handed out again.
  return nextObserver_++;
}

void ActivityLog::unsubscribe(int id) { observers_.erase(id); }

void ActivityLog::notify(Change change) {
  // Copied: an observer may unsubscribe while being told.
  const auto observers = observers_;
  for (const auto& [id, observer] : observers) observer(change);
}

}  // namespace plumeroc::app
