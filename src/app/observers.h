#pragma once
// The subscribers of one model. Windows and the web console subscribe to the models of the core
// and are told of each change on the main thread, after the change is made.
#include <functional>
#include <map>

namespace plumeroc::app {

template <typename Change>
class Observers {
 public:
  using Observer = std::function<void(const Change&)>;

  int subscribe(Observer observer) {
    observers_.emplace(next_, std::move(observer));
    return next_++;
  }
  void unsubscribe(int id) { observers_.erase(id); }

  void notify(const Change& change) const {
    // Copied: an observer may unsubscribe while being told.
    const auto observers = observers_;
    for (const auto& [id, observer] : observers) observer(change);
  }

 private:
  std::map<int, Observer> observers_;
  int next_ = 1;
};

}  // namespace plumeroc::app
