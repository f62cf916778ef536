#pragma once
// The request log of the console's window: "hh:mm:ss : text", newest first, no limit. Lives on the
// main thread; the connection threads hand their lines to it there.
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace plumeroc::webconsole {

class RequestLog {
 public:
  using Clock = std::function<std::time_t()>;
  using Observer = std::function<void()>;
  explicit RequestLog(Clock clock = {});

  void add(std::string_view text);
  const std::deque<std::string>& entries() const { return entries_; }

  int subscribe(Observer observer);
  void unsubscribe(int id) { observers_.erase(id); }

 private:
  Clock clock_;
  std::deque<std::string> entries_;
  std::map<int, Observer> observers_;
  int next_ = 1;
};

// A log text with its "%s" and "%d" filled in order.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace plumeroc::webconsole
