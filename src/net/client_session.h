#pragma once
// What the POP3, SMTP and IMAP clients share: one connection at a time, the cancel signal other
// threads may raise, and the rule that a connection out of step with its server is dropped.
#include <memory>

#include "net/connection.h"
#include "net/net_error.h"

namespace plumeroc::net {

class ClientSession {
 public:
  virtual ~ClientSession();
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  bool connected() const { return connection_ != nullptr; }
  bool isTls() const { return connection_ && connection_->isTls(); }
  // From any thread: the running or next wait ends with NetError(Cancelled).
  void cancel() { cancel_->cancel(); }
  // Drops the connection without a goodbye (POP3: the server forgets the deletions).
  virtual void disconnect() { connection_.reset(); }

 protected:
  // The options' cancel signal becomes the session's own (a new one when the caller gave none).
  explicit ClientSession(ConnectionOptions& options);

  Connection& live();

  // Any failure but a plain refusal leaves answers unread on the wire: the connection cannot be
  // trusted to stay in step and is dropped (without QUIT, so no deletion is committed).
  template <class F>
  auto guarded(F&& f) -> decltype(f()) {
    try {
      return f();
    } catch (const NetError& e) {
      if (e.kind() != NetErrorKind::Refused) disconnect();
      throw;
    } catch (...) {
      disconnect();
      throw;
    }
  }

  std::shared_ptr<CancelSignal> cancel_;
  std::unique_ptr<Connection> connection_;
};

}  // namespace plumeroc::net
