#pragma once
// Breaks a blocked connect, read or write at once from another thread (the stop commands).
// Every wait of a connection watches this signal's descriptor beside its socket.
#include <atomic>

namespace plumeroc::net {

class CancelSignal {
 public:
  CancelSignal();
  ~CancelSignal();
  CancelSignal(const CancelSignal&) = delete;
  CancelSignal& operator=(const CancelSignal&) = delete;

  // Thread-safe; stays set.
  void cancel();
  bool cancelled() const { return cancelled_.load(); }
  int descriptor() const { return fd_; }

 private:
  int fd_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace plumeroc::net
