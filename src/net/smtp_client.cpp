/*
 * Sends mail over SMTP: it connects, optionally upgrades to TLS, logs in with LOGIN, PLAIN or an
 * OAuth2 token, and delivers one message to a list of recipients. connect must come first; it
 * fills extensions_ from EHLO, which offers and authMechanisms read to decide on STARTTLS, the
 * login mechanism and pipelining. send issues MAIL FROM, one RCPT TO per recipient and DATA,
 * batched in one write or one by one. It then streams the message through forEachDataChunk, which
 * smtpDataText also uses to return the same bytes as one string. When the server refuses the
 * sender or the recipients, RSET ends the transaction before the error is thrown.
 */
#include "net/smtp_client.h"

#include <algorithm>

#include "net/net_error.h"
#include "net/net_texts.h"
#include "net/sasl.h"
#include "text/case.h"

namespace plumeroc::net {
namespace {

// The buffer is flushed once it reaches this size, so a chunk exceeds it by at most the two bytes
// one input character can add.
constexpr std::size_t kChunk = 64 * 1024;
// A command line with its CR LF (RFC 5321 4.5.3.1.4).
constexpr std::size_t kCommandLineLength = 512;

// A line break inside an address would let its text pass for SMTP commands.
std::string pathOf(std::string_view address) {
  // CR, LF and NUL anywhere in the address throw before anything is sent. Otherwise blanks are
  // trimmed, and angle brackets are added unless it already starts with '<': a@b becomes <a@b>.
  if (address.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    throw NetError(NetErrorKind::Protocol, std::string(texts::kBadAddress) + serverText(address));
  address = text::trim(address);
  if (!address.empty() && address.front() == '<') return std::string(address);
  return "<" + std::string(address) + ">";
}

// Recognised by what the line feeds: the stuffing and the line ends of the whole message are
// rewritten in one pass, chunk by chunk.
template <class Sink>
void forEachDataChunk(std::string_view message, Sink&& sink) {
  // Bare CR, bare LF and CR LF all become CR LF, a dot at a line start is doubled, and the text
  // ends with CR LF and the closing dot line. Example: a\n.b gives a\r\n..b\r\n.\r\n.
  std::string out;
  out.reserve(kChunk + 1024);
  bool lineStart = true;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      // A CR followed by LF is one line end: the LF is skipped so it does not add an empty line.
      if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
      lineStart = true;
    } else {
      if (lineStart && c == '.') out += '.';
      out += c;
      lineStart = false;
    }
    if (out.size() >= kChunk) {
      sink(out);
      out.clear();
    }
  }
  // A message not ending in a line break gets one, so the terminating dot is on its own line; an
  // empty message gives only the dot line.
  if (!lineStart) out += "\r\n";
  out += ".\r\n";
  sink(out);
}

}  // namespace

// The exact text sendData writes for the message, gathered into one string.
std::string smtpDataText(std::string_view message) {
  std::string all;
  forEachDataChunk(message, [&](const std::string& chunk) { all += chunk; });
  return all;
}

SmtpClient::SmtpClient(SmtpOptions options)
    : ClientSession(options.connection), options_(std::move(options)) {}

SmtpClient::~SmtpClient() = default;

void SmtpClient::reportStatus(std::string_view text) const {
  if (status_) status_(text);
}

// Appends CR LF to the line, writes it on the connection from live() and reads one reply.
SmtpReply SmtpClient::command(std::string_view line) {
  Connection& c = live();
  c.write(std::string(line) + "\r\n");
  return readSmtpReply(c);
}

// Compares only the keyword before the first blank or '=', case ignored, so AUTH=LOGIN and AUTH
// PLAIN both count as AUTH.
bool SmtpClient::offers(std::string_view keyword) const {
  return std::any_of(extensions_.begin(), extensions_.end(), [&](const std::string& e) {
    return text::equalsIgnoreCase(std::string_view(e).substr(0, e.find_first_of(" =")), keyword);
  });
}

// The extension list is cleared first, so after a HELO fallback nothing counts as offered, and
// neither STARTTLS nor any AUTH mechanism will be found.
void SmtpClient::hello(const std::string& name) {
  extensions_.clear();
  SmtpReply reply = command("EHLO " + name);
  if (reply.code == 250) {
    // The first line of the EHLO reply is the server's greeting, not an extension, and is skipped.
    extensions_.assign(reply.lines.begin() + 1, reply.lines.end());
    return;
  }
  reply = command("HELO " + name);
  if (reply.code != 250)
    throw NetError(NetErrorKind::Refused, std::string(texts::kServerRefused) + "HELO : " + reply.text());
}

// Both AUTH forms count: AUTH PLAIN LOGIN and AUTH=LOGIN both yield their names upper-cased, so
// later lookups compare exact strings.
std::vector<std::string> SmtpClient::authMechanisms() const {
  std::vector<std::string> mechanisms;
  for (const auto& e : extensions_) {
    const std::string_view keyword = std::string_view(e).substr(0, 4);
    if (!text::equalsIgnoreCase(keyword, "AUTH") || e.size() < 5 || (e[4] != ' ' && e[4] != '=')) continue;
    std::string_view rest = std::string_view(e).substr(5);
    while (!rest.empty()) {
      const auto blank = rest.find(' ');
      mechanisms.push_back(text::toUpperCp1252(rest.substr(0, blank)));
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
  }
  return mechanisms;
}

void SmtpClient::authenticate(const MailServer& server) {
  reportStatus(texts::kStatusAuth);
  const std::vector<std::string> mechanisms = authMechanisms();
  // An access token takes precedence: the password is not tried, even if the token login fails.
  if (!server.accessToken.empty()) {
    authenticateWithToken(server, mechanisms);
    return;
  }
  const auto has = [&](std::string_view m) { return std::find(mechanisms.begin(), mechanisms.end(), m) != mechanisms.end(); };
  const auto refused = [](const SmtpReply& reply) {
    return NetError(NetErrorKind::Authentication, std::string(texts::kLoginRefused) + reply.text());
  };
  // LOGIN is preferred over PLAIN when both are offered. The command and the user must each get
  // 334 to go on, and the password must get 235.
  if (has("LOGIN")) {
    SmtpReply reply = command("AUTH LOGIN");
    if (reply.code != 334) throw refused(reply);
    reply = command(encodeSaslBase64(server.user));
    if (reply.code != 334) throw refused(reply);
    reply = command(encodeSaslBase64(server.password));
    if (reply.code != 235) throw refused(reply);
  } else if (has("PLAIN")) {
    // PLAIN sends an empty authorisation identity, the user and the password, separated by NUL
    // bytes, in one line.
    const SmtpReply reply = command("AUTH PLAIN " + encodeSaslBase64(std::string(1, '\0') + server.user + '\0' + server.password));
    if (reply.code != 235) throw refused(reply);
  } else {
    throw NetError(NetErrorKind::Authentication, std::string(texts::kNoAuthMechanism));
  }
}

void SmtpClient::authenticateWithToken(const MailServer& server, const std::vector<std::string>& mechanisms) {
  // Maps SMTP codes onto SASL kinds: 235 is accepted, 334 a challenge whose data is the first
  // reply line, anything else a refusal.
  const auto respond = [&](const std::string& line) {
    const SmtpReply reply = command(line);
    if (reply.code == 235) return SaslReply{SaslReply::Kind::Accepted, reply.text()};
    if (reply.code == 334) return SaslReply{SaslReply::Kind::Challenge, reply.lines.empty() ? std::string() : reply.lines[0]};
    return SaslReply{SaslReply::Kind::Refused, reply.text()};
  };
  // RFC 4954: the initial response only while the command stays within SMTP's 512 octets.
  net::authenticateWithToken(server, mechanisms, "AUTH ", kCommandLineLength, respond);
}

void SmtpClient::connect(const MailServer& server, bool withAuthentication) {
  // Any earlier connection is dropped first, so connect can be called again on the same client.
  disconnect();
  guarded([&] {
    reportStatus(std::string(texts::kStatusResolving) + server.host);
    connection_ = Connection::open(server.host, server.port, options_.connection);
    Connection& c = *connection_;
    reportStatus(std::string(texts::kStatusConnected) + server.host);
    // With implicit TLS the handshake precedes the greeting; on plain ports the greeting is read
    // in clear.
    if (server.usesImplicitTls(kSmtpTlsPort)) {
      reportStatus(texts::kStatusTls);
      c.startTls();
    }
    const SmtpReply greeting = readSmtpReply(c);
    if (greeting.code != 220) throw NetError(NetErrorKind::Refused, std::string(texts::kBadGreeting) + greeting.text());
    // The EHLO name is the local address literal; the same name is sent again after STARTTLS.
    const std::string name = c.localAddressLiteral();
    hello(name);
    if (!c.isTls() && offers("STARTTLS")) {
      reportStatus(texts::kStatusTls);
      // A refusal may be an attacker's, who took TLS off: nothing goes on in clear.
      const SmtpReply reply = command("STARTTLS");
      if (reply.code != 220) throw NetError(NetErrorKind::Tls, std::string(texts::kStartTlsRefused) + reply.text());
      c.startTls();
      hello(name);  // the extensions may change once protected (AUTH often appears only now)
    }
    // Never a password in clear when TLS was asked for.
    if (server.secure && !c.isTls()) throw NetError(NetErrorKind::Tls, std::string(texts::kTlsRequired));
    // Without withAuthentication the session stops after EHLO, with TLS settled.
    if (withAuthentication) authenticate(server);
  });
}

// A Refused error from RSET is swallowed so that send can go on to throw its own error; any other
// kind propagates.
void SmtpClient::reset() {
  try {
    command("RSET");
  } catch (const NetError& e) {
    if (e.kind() != NetErrorKind::Refused) throw;
  }
}

void SmtpClient::sendData(std::string_view message, const Progress& progress) {
  Connection& c = live();
  std::uint64_t sent = 0;
  // Progress gets the running count of bytes written, including the stuffing and the closing dot
  // line, after each chunk.
  forEachDataChunk(message, [&](const std::string& chunk) {
    c.write(chunk);
    sent += chunk.size();
    if (progress) progress(sent);
  });
}

SmtpResult SmtpClient::send(std::string_view from, const std::vector<std::string>& recipients, std::string_view message,
                            const Progress& progress) {
  return guarded([&] {
    reportStatus(texts::kStatusSending);
    Connection& c = live();
    std::vector<std::string> commands;
    // Commands are built up front, each with its CR LF, so a bad address throws before anything is
    // written. Reply i answers command i: 0 is MAIL, 1 to n the recipients, the last DATA.
    commands.push_back("MAIL FROM:" + pathOf(from) + "\r\n");
    for (const auto& r : recipients) commands.push_back("RCPT TO:" + pathOf(r) + "\r\n");
    commands.push_back("DATA\r\n");

    std::vector<SmtpReply> replies;
    // When batched, all commands go out in one write, and one reply per command is read, even when
    // the sender is refused.
    const bool pipelined = options_.pipelining && offers("PIPELINING");
    if (pipelined) {
      std::string all;
      for (const auto& command : commands) all += command;
      c.write(all);
      for (std::size_t i = 0; i < commands.size(); ++i) replies.push_back(readSmtpReply(c));
    } else {
      for (std::size_t i = 0; i < commands.size(); ++i) {
        c.write(commands[i]);
        replies.push_back(readSmtpReply(c));
        if (i == 0 && replies[0].code != 250) break;  // no recipient without a sender
        // True at the last RCPT, or right after MAIL when there are no recipients; in that case
        // the empty range means nobody accepted.
        const bool lastRecipient = i == recipients.size();
        if (lastRecipient && std::none_of(replies.begin() + 1, replies.end(), [](const SmtpReply& r) {
              return r.code == 250 || r.code == 251;
            }))
          break;  // nobody to send DATA to
      }
    }

    SmtpResult result;
    std::string refusals;
    std::size_t accepted = 0;
    // Only RCPT replies are counted; the bound on recipients.size() keeps the DATA reply out.
    for (std::size_t i = 1; i < replies.size() && i <= recipients.size(); ++i) {
      if (replies[i].code == 250 || replies[i].code == 251) {
        ++accepted;
      } else {
        result.refused.push_back({recipients[i - 1], replies[i].text()});
        if (!refusals.empty()) refusals += " ; ";
        refusals += replies[i].text();
      }
    }
    // DATA must have got 354, and that counts only if every command got its reply, which the
    // one-by-one path may cut short.
    const bool dataAccepted = replies.size() == commands.size() && replies.back().code == 354;
    if (replies[0].code != 250 || accepted == 0) {
      // Pipelined, a server may still have said 354 to DATA: end that empty message at once.
      if (dataAccepted) {
        c.write(".\r\n");
        readSmtpReply(c);
      }
      reset();
      if (replies[0].code != 250)
        throw NetError(NetErrorKind::Refused, std::string(texts::kSenderRefused) + replies[0].text());
      throw NetError(NetErrorKind::Refused, std::string(texts::kAllRecipientsRefused) + refusals);
    }
    // Recipients were accepted, but DATA was refused or never sent; the reason given is the DATA
    // reply, when there is one.
    if (!dataAccepted) {
      const std::string why = replies.size() == commands.size() ? replies.back().text() : std::string();
      reset();
      throw NetError(NetErrorKind::Refused, std::string(texts::kMessageRefused) + why);
    }
    sendData(message, progress);
    // After the data, the server's reply to the whole message decides the send; a code other than
    // 250 throws with its text.
    const SmtpReply final = readSmtpReply(c);
    if (final.code != 250) throw NetError(NetErrorKind::Refused, std::string(texts::kMessageRefused) + final.text());
    result.reply = final.text();
    reportStatus(texts::kStatusSent);
    return result;
  });
}

void SmtpClient::quit() {
  // Does nothing without a connection; QUIT errors are ignored and the connection is released
  // either way.
  if (!connection_) return;
  reportStatus(texts::kStatusDisconnecting);
  try {
    command("QUIT");
  } catch (const NetError&) {
  }
  connection_.reset();
}

}  // namespace plumeroc::net
