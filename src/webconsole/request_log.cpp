/*
 * Keeps timestamped request log lines, newest first, and notifies subscribed observers after each
 * one. fillIn builds the lines from the texts' "%s" and "%d" patterns.
 */
#include "webconsole/request_log.h"

#include <cstdio>

namespace plumeroc::webconsole {

// An empty clock falls back to the system time.
RequestLog::RequestLog(Clock clock) : clock_(clock ? std::move(clock) : [] { return std::time(nullptr); }) {}

void RequestLog::add(std::string_view text) {
  const std::time_t now = clock_();
  std::tm local{};
  localtime_r(&now, &local);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  // push_front keeps the newest entry first.
  entries_.push_front(std::string(time) + " : " + std::string(text));
  // Observers are called on a copy of the map, so one of them may subscribe or unsubscribe during
  // the call.
  for (const auto& [id, observer] : std::map(observers_)) observer();
}

int RequestLog::subscribe(Observer observer) {
  observers_.emplace(next_, std::move(observer));
  // Ids start at 1 and only grow, so an id is never handed out twice.
  return next_++;
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
        value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace plumeroc::webconsole
