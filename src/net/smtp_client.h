#pragma once
// SMTP client for the sending thread: one connection, then any number of messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/client_session.h"
#include "net/connection.h"
#include "net/mail_server.h"
#include "net/smtp_reader.h"

namespace plumeroc::net {

inline constexpr std::uint16_t kSmtpPort = 25;
inline constexpr std::uint16_t kSmtpTlsPort = 465;

struct SmtpOptions {
  ConnectionOptions connection;
  bool pipelining = true;  // MAIL, RCPT and DATA in one write when the server offers it (RFC 2920)
};

struct SmtpRefusal {
  std::string recipient;
  std::string reply;  // code and server text
};

struct SmtpResult {
  std::vector<SmtpRefusal> refused;  // recipients the server refused (the others got the message)
  std::string reply;                 // the server's acceptance of the message
};

class SmtpClient final : public ClientSession {
 public:
  explicit SmtpClient(SmtpOptions options = {});
  ~SmtpClient() override;
  SmtpClient(const SmtpClient&) = delete;
  SmtpClient& operator=(const SmtpClient&) = delete;

  // The protocol state as text, for the sending window (called on the worker thread).
  void setStatusHandler(std::function<void(std::string_view)> handler) { status_ = std::move(handler); }

  // Greeting, EHLO (HELO when refused), STARTTLS (required with the secure flag, used whenever
  // offered), and with authenticate AUTH LOGIN, or AUTH PLAIN when LOGIN is not offered; with an
  // access token AUTH OAUTHBEARER (XOAUTH2 when only that is offered), never the password.
  void connect(const MailServer& server, bool authenticate);
  // The EHLO keywords and their parameters ("AUTH PLAIN LOGIN", "PIPELINING", ...).
  const std::vector<std::string>& extensions() const { return extensions_; }

  // MAIL FROM, RCPT TO for every recipient, DATA. The message is sent with CR LF line ends and
  // dot-stuffing whatever its own line ends. Throws NetError(Refused) when the sender, every
  // recipient or the message is refused; the connection stays usable for the next message.
  SmtpResult send(std::string_view from, const std::vector<std::string>& recipients, std::string_view message,
                  const Progress& progress = {});
  void quit();

 private:
  SmtpReply command(std::string_view line);
  void hello(const std::string& name);
  void authenticate(const MailServer& server);
  void authenticateWithToken(const MailServer& server, const std::vector<std::string>& mechanisms);
  std::vector<std::string> authMechanisms() const;
  bool offers(std::string_view keyword) const;
  void reportStatus(std::string_view text) const;
  void sendData(std::string_view message, const Progress& progress);
  void reset();

  SmtpOptions options_;
  std::vector<std::string> extensions_;
  std::function<void(std::string_view)> status_;
};

// The DATA form of a message: CR LF line ends, dot-stuffed, ending with the lone ".".
std::string smtpDataText(std::string_view message);

}  // namespace plumeroc::net
