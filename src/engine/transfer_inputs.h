#pragma once
// The copies of the configuration a transfer thread works from: taken on the main thread when
// the thread is started, so that the thread never reads the core's lists while they change.
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "engine/access_tokens.h"
#include "net/connection.h"
#include "net/imap_client.h"
#include "net/mail_server.h"
#include "net/pop3_client.h"
#include "platform/group_commit.h"
#include "store/server_header.h"
#include "store/store_layout.h"

namespace plumeroc::engine {

struct TransferInputs {
  config::Settings settings;
  config::AccountList accounts;
  config::IdentityList identities;
  std::vector<std::string> receiptText;  // lecture.txt: the receipt notification's text
  std::string dataDir;                   // with its trailing '/'
  // Authorities and trusted certificates; the thread sets its own time-out and cancel signal.
  net::ConnectionOptions connection;
  // How a retrieval makes the containers of a session durable before QUIT.
  platform::GroupCommit::Flush flush = platform::GroupCommit::Flush::Auto;
  // The largest message a retrieval reads; a larger one is left on the server.
  std::size_t maxMessageBytes = net::Pop3Options{}.maxMessageBytes;
  std::function<std::time_t()> clock;  // the system clock when empty
  store::RandomSource random;          // the system's generator when empty
  // The access tokens of OAuth2 accounts; none: such an account's login fails with a clear error.
  std::shared_ptr<AccessTokens> tokens;

  static TransferInputs from(const config::Configuration& configuration, std::string dataDir);

  std::time_t now() const { return clock ? clock() : std::time(nullptr); }
  // A number from 0 to bound - 1.
  unsigned randomBelow(unsigned bound);
};

// Where an account's server is: its port (110, or 143 for IMAP, when not a number), and TLS
// required when the account is marked secure: from the first byte, or through STLS or STARTTLS on
// the plain port.
net::MailServer accountServer(const config::Account& account);

// The POP3 client's options for a thread: 5000 ms to connect, the thread's cancel signal.
net::Pop3Options pop3Options(const TransferInputs& inputs, std::shared_ptr<net::CancelSignal> cancel);

// The IMAP client's options for a thread: the same, a message literal bounded as a retrieval's.
net::ImapOptions imapOptions(const TransferInputs& inputs, std::shared_ptr<net::CancelSignal> cancel);

// The facts of a message's header lines as the server sent them (TOP n 0); the placeholder
// facts when the server did not send them.
store::ServerHeader serverHeader(const net::Pop3Message& message, std::time_t now);

}  // namespace plumeroc::engine
