/*
 * Builds the copies of the configuration a transfer thread works from, and derives from them each
 * account's server address and the POP3 and IMAP client options. from() copies the settings,
 * accounts, identities and receipt text and leaves the other fields at their defaults.
 * randomBelow() sets up the system generator on first use. The option helpers start from the
 * shared connection options and set a 5000 ms connect time-out and the thread's own cancel signal.
 */
#include "engine/transfer_inputs.h"

#include <charconv>

#include "text/case.h"

namespace plumeroc::engine {

TransferInputs TransferInputs::from(const config::Configuration& configuration, std::string dataDir) {
  TransferInputs inputs;
  inputs.settings = configuration.settings;
  inputs.accounts = configuration.accounts;
  inputs.identities = configuration.identities;
  inputs.receiptText = configuration.receiptNotification;
  inputs.dataDir = std::move(dataDir);
  return inputs;
}

unsigned TransferInputs::randomBelow(unsigned bound) {
  // A bound of 0 or 1 returns 0 without setting up a generator, and avoids a modulo by zero.
  if (bound <= 1) return 0;
  if (!random) random = store::systemRandomSource();
  // The modulo keeps the result below bound whatever the source returns.
  return random(bound) % bound;
}

net::MailServer accountServer(const config::Account& account) {
  const std::uint16_t plainPort = account.isImap() ? net::kImapPort : net::kPop3Port;
  net::MailServer server;
  server.host = std::string(text::trim(account.server));
  const std::string_view port = text::trim(account.port);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The whole trimmed text must parse as 1 to 65535: " 995 " gives 995, while "99x", "0" or
  // "70000" fall back to 110, or 143 for IMAP.
  server.port = (error == std::errc() && end == port.data() + port.size() && value > 0 && value <= 65535)
                    ? static_cast<std::uint16_t>(value)
                    : plainPort;
  server.user = account.user;
  server.password = account.password;
  server.secure = account.secure;
  // A secure account speaks TLS from the first byte, except on the plain port, where it must
  // start TLS (STLS, STARTTLS) before the password.
  if (server.secure) server.implicitTls = server.port != plainPort;
  return server;
}

net::Pop3Options pop3Options(const TransferInputs& inputs, std::shared_ptr<net::CancelSignal> cancel) {
  net::Pop3Options options;
  options.connection = inputs.connection;
  // This replaces whatever time-out the shared connection options carried.
  options.connection.connectTimeoutMs = 5000;
  options.connection.cancel = std::move(cancel);
  options.maxMessageBytes = inputs.maxMessageBytes;
  return options;
}

net::ImapOptions imapOptions(const TransferInputs& inputs, std::shared_ptr<net::CancelSignal> cancel) {
  net::ImapOptions options;
  options.connection = inputs.connection;
  options.connection.connectTimeoutMs = 5000;
  options.connection.cancel = std::move(cancel);
  // An IMAP literal is capped at the same size a POP3 retrieval reads.
  options.limits.maxLiteral = inputs.maxMessageBytes;
  return options;
}

store::ServerHeader serverHeader(const net::Pop3Message& message, std::time_t now) {
  // A failed fetch gives the placeholder facts, dated now.
  if (!message.ok) return store::readServerHeader(std::nullopt, now);
  const std::string lines = message.lines.joined();
  return store::readServerHeader(lines, now);
}

}  // namespace plumeroc::engine
