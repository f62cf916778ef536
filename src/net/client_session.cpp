/*
 * Sets up the cancel signal a session shares with its connection options, and hands protocol
 * clients the open connection, or a Closed error when none is open.
 */
#include "net/client_session.h"

#include "net/net_texts.h"

namespace plumeroc::net {

ClientSession::ClientSession(ConnectionOptions& options) {
  if (!options.cancel) options.cancel = std::make_shared<CancelSignal>();
  cancel_ = options.cancel;
}

ClientSession::~ClientSession() = default;

Connection& ClientSession::live() {
  if (!connection_) throw NetError(NetErrorKind::Closed, std::string(texts::kNotConnected));
  return *connection_;
}

}  // namespace plumeroc::net
