#pragma once
// The SASL side of a login that the POP3, IMAP and SMTP clients share: base64 as SASL writes it,
// and the OAuth2 mechanisms OAUTHBEARER (RFC 7628) and XOAUTH2, from the choice of mechanism to
// the server's error challenge. Each client only puts the steps on its own wire.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/mail_server.h"
#include "net/net_error.h"

namespace plumeroc::net {

// Base64 on one line, with padding (RFC 4648).
std::string encodeSaslBase64(std::string_view bytes);
// Strict: a length that is a multiple of four, the alphabet only, "=" only at the end and zero
// padding bits. Nothing for anything else.
std::optional<std::string> decodeSaslBase64(std::string_view text);

enum class OAuthMechanism { OAuthBearer, XOAuth2 };

std::string_view mechanismName(OAuthMechanism mechanism);
// The wanted mechanism (MailServer::oauthMechanism) when offered; without one, OAUTHBEARER when
// offered, else XOAUTH2. Nothing when none fits (names compared without case).
std::optional<OAuthMechanism> chooseOAuthMechanism(const std::vector<std::string>& offered, std::string_view wanted = {});
// The client's first message, base64: who logs in, with which bearer token.
std::string oauthInitialResponse(OAuthMechanism mechanism, const MailServer& server);
// The client's answer to an error challenge, base64: the lone %x01 of RFC 7628 (3.2.3) for
// OAUTHBEARER, an empty response for XOAUTH2. The server then ends the exchange with its refusal.
std::string oauthErrorAnswer(OAuthMechanism mechanism);

// What the server's error challenge says (RFC 7628 3.2.2: a JSON object; XOAUTH2 servers send the
// same fields with HTTP codes as status).
struct OAuthRefusal {
  std::string status;  // "invalid_token", "insufficient_scope", "401", ...
  std::string schemes;
  std::string scope;  // the scope the server wants
};

// The challenge as the server sent it (base64). Nothing when it is not base64 of a JSON object;
// fields other than strings, numbers, booleans and null (nested objects and arrays) are skipped.
std::optional<OAuthRefusal> decodeOAuthChallenge(std::string_view base64Text);
// The refusal in the program's words (cp1252, server text made safe).
std::string oauthRefusalText(const OAuthRefusal& refusal);

// The server refused the access token: another one may do (renewed at the provider).
class TokenRefusedError : public NetError {
 public:
  explicit TokenRefusedError(const std::string& message) : NetError(NetErrorKind::Authentication, message) {}
};

// One answer of the server within a SASL exchange.
struct SaslReply {
  enum class Kind { Accepted, Challenge, Refused };
  Kind kind = Kind::Refused;
  std::string text;  // Challenge: its data (base64); Refused: the server's words
};

// The OAuth2 login with server.accessToken. `exchange` sends one line and returns the server's
// answer. The command is `command` and the mechanism's name, with the initial response on the same
// line while the line (CR LF included) stays within inlineLimit (0: never, the protocol has no
// initial response), else after the server's empty challenge.
// Throws NetError(Authentication) when neither mechanism is offered (the password is never tried
// instead), TokenRefusedError when the server refuses the token, NetError(Protocol) when the
// server goes on challenging after the error answer.
void authenticateWithToken(const MailServer& server, const std::vector<std::string>& offered, std::string_view command,
                           std::size_t inlineLimit, const std::function<SaslReply(const std::string& line)>& exchange);

}  // namespace plumeroc::net
