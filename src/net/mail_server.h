#pragma once
// Where and as whom a protocol client logs in: the values of an account (or of the SMTP settings).
#include <cstdint>
#include <optional>
#include <string>

namespace plumeroc::net {

struct MailServer {
  std::string host;
  std::uint16_t port = 0;
  std::string user;
  std::string password;
  // Set: the login is OAuth2 (OAUTHBEARER, or XOAUTH2 when only that is offered) with this access
  // token, and the password is not used.
  std::string accessToken;
  // The one SASL mechanism to use with the token ("OAUTHBEARER", "XOAUTH2"), for a server that
  // mishandles the other; empty: OAUTHBEARER when offered, else XOAUTH2.
  std::string oauthMechanism;
  // The account's secure flag: TLS is required (implicit, or STARTTLS when the server offers it;
  // the login fails before the password is sent when it offers neither).
  bool secure = false;
  // TLS from the first byte. Unset: on the protocol's TLS port (995, 993, 465), where a plain
  // connection cannot work whatever the flag says.
  std::optional<bool> implicitTls;

  bool usesImplicitTls(std::uint16_t protocolTlsPort) const {
    return implicitTls ? *implicitTls : port == protocolTlsPort;
  }
};

}  // namespace plumeroc::net
