#pragma once
// The small state of the main window that every part shares: the operation flags, the queued
// tasks, the running IMAP operations, the open message windows, the timers and the progress bars.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/observers.h"
#include "app/ui_callbacks.h"

namespace plumeroc::app {

enum class Operation { Check, Retrieve, Send, Delete };

// Set by a starter, cleared by the worker's last step (or by a stop). Check, retrieval and
// deletion exclude each other; sending runs beside them.
struct OperationFlags {
  bool checking = false;
  bool retrieving = false;
  bool sending = false;
  bool deleting = false;

  bool any() const { return checking || retrieving || sending || deleting; }
  bool& flag(Operation op) {
    switch (op) {
      case Operation::Check:
        return checking;
      case Operation::Retrieve:
        return retrieving;
      case Operation::Send:
        return sending;
      case Operation::Delete:
        return deleting;
    }
    return checking;
  }
  void clear() { *this = {}; }
};

// The worker threads, as the core starts and stops them (the engine provides them).
class WorkerControl {
 public:
  virtual ~WorkerControl() = default;
  // Ends that worker at once; nothing when none runs.
  virtual void stop(Operation op) = 0;
  // The send command: reloads the outbox, logs the start, sets the sending flag and starts the
  // sending (refused while one runs).
  virtual void startSending() = 0;
};

// The timers of the main window: their periods and whether they run. Their tick handlers are
// methods of the Application; the windows (or tests) call them.
struct TimerState {
  static constexpr int kStatusMs = 1000;
  static constexpr int kPurgeMs = 60000;
  static constexpr int kConnectionMs = 500;
  static constexpr int kHeartbeatMs = 600000;

  int checkMs = 0;  // "RECOIS" x 60000; 0 stops it
  int sendMs = 0;   // "ENVOIE" x 60000
  bool status = false;
  bool purge = false;
  bool startup = false;
  bool connection = false;
  bool agenda = false;
};

// A progress bar: the status bar's and the loading window's.
class Progress {
 public:
  struct Change {};
  int position() const { return position_; }
  int maximum() const { return maximum_; }
  void set(int position, int maximum) {
    position_ = position;
    maximum_ = maximum;
    observers_.notify({});
  }
  void setPosition(int position) { set(position, maximum_); }
  // One more step, never past the maximum.
  void step() {
    if (position_ < maximum_) setPosition(position_ + 1);
  }
  int subscribe(Observers<Change>::Observer o) { return observers_.subscribe(std::move(o)); }
  void unsubscribe(int id) { observers_.unsubscribe(id); }

 private:
  int position_ = 0;
  int maximum_ = 0;
  Observers<Change> observers_;
};

struct LoadingWindow {
  bool visible = false;
  Progress progress;
};

// The texts of the information tab, made by the status refresh.
struct InformationTexts {
  std::string headers;
  std::string tabs;
  std::string slowdown;
  std::string openMails;

  bool operator==(const InformationTexts&) const = default;
};

// The open reading windows (message base path -> window) and compose windows.
struct WindowRegistries {
  std::vector<std::pair<std::string, MessageWindow*>> reading;
  std::vector<MessageWindow*> compose;
};

}  // namespace plumeroc::app
