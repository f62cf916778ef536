/*
 * Encodes and strictly decodes base64, builds the OAUTHBEARER and XOAUTH2 first messages, reads
 * the JSON error challenge a server sends back, turns it into a message, and drives the whole
 * token login through a caller-supplied exchange function. authenticateWithToken is the entry
 * point. It picks the mechanism with chooseOAuthMechanism and sends oauthInitialResponse, either
 * inline or after an empty challenge. On a challenge it decodes it with decodeOAuthChallenge,
 * which relies on decodeSaslBase64 and ChallengeReader, then sends oauthErrorAnswer. No state is
 * kept between calls; the only shared data are constant tables.
 */
#include "net/sasl.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "net/net_texts.h"
#include "text/case.h"

namespace plumeroc::net {
namespace {

// The 64 base64 digits in value order: a digit's index here is its 6-bit value, which
// encodeSaslBase64 indexes directly and decodingTable inverts.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// An error challenge is a few fields; anything longer is not one.
constexpr std::size_t kMaxChallenge = 16 * 1024;
// Nesting bound for skipped arrays and objects in readValue. Top-level field values start at depth
// 1, so deeper input fails the whole challenge instead of recursing without limit.
constexpr std::size_t kMaxDepth = 16;

// Maps each byte to its digit value, and every byte outside the alphabet to -1, '=' included.
// decodeSaslBase64 thus rejects misplaced padding with the same test as a stray character.
constexpr std::array<signed char, 256> decodingTable() {
  std::array<signed char, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return table;
}

// The saslname of RFC 5801: "," and "=" would end the field or read as an escape.
std::string saslName(std::string_view user) {
  // Example: a,b=c becomes a=2Cb=3Dc; every other byte is copied unchanged.
  std::string out;
  for (char c : user) {
    if (c == ',') out += "=2C";
    else if (c == '=') out += "=3D";
    else out += c;
  }
  return out;
}

// Just enough JSON for the error challenge: one object, its string fields kept.
class ChallengeReader {
 public:
  explicit ChallengeReader(std::string_view text) : text_(text) {}

  // Fills refusal from the known string or number fields and returns false on any malformed input;
  // the object must be the whole text apart from blanks. A repeated key overwrites the earlier
  // value, and a status given as true, false, null, an object or an array leaves the field as it
  // was.
  bool readObject(OAuthRefusal& refusal) {
    skipBlanks();
    if (!take('{')) return false;
    skipBlanks();
    if (take('}')) return atEnd();
    for (;;) {
      std::string key, value;
      skipBlanks();
      if (!readString(key)) return false;
      skipBlanks();
      if (!take(':')) return false;
      skipBlanks();
      bool isText = false;
      if (!readValue(value, isText, 1)) return false;
      if (isText) {
        if (key == "status") refusal.status = std::move(value);
        else if (key == "schemes") refusal.schemes = std::move(value);
        else if (key == "scope") refusal.scope = std::move(value);
      }
      skipBlanks();
      if (take('}')) return atEnd();
      if (!take(',')) return false;
    }
  }

 private:
  bool atEnd() {
    skipBlanks();
    return pos_ == text_.size();
  }
  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
      ++pos_;
  }
  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Appends the string's content after the opening quote and stops after the closing quote; raw
  // control bytes, an unknown escape or a truncated escape fail.
  bool readString(std::string& out) {
    if (!take('"')) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        // These whitespace escapes all become one blank, keeping the text on one line.
        case 'b': case 'f': case 'n': case 'r': case 't': out += ' '; break;
        case 'u': {
          // Exactly four hex digits must follow; the halves of a surrogate pair are not combined,
          // each one just reads as '?'.
          if (text_.size() - pos_ < 4) return false;
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_++];
            const int digit = h >= '0' && h <= '9' ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) return false;
            code = code * 16 + static_cast<unsigned>(digit);
          }
          // Shown only: what cp1252 holds as ASCII stays, the rest reads as '?'.
          out += code >= 0x20 && code < 0x7F ? static_cast<char>(code) : '?';
          break;
        }
        default: return false;
      }
    }
    return false;
  }
  // Accepts the bare literals and anything that starts like a number, without checking the rest of
  // its form: 12, -3 and 1e5 pass, while abc or an empty word fails. Letters, digits, '-', '+' and
  // '.' are consumed.
  bool readWord(std::string& out) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-' ||
                                   text_[pos_] == '+' || text_[pos_] == '.'))
      ++pos_;
    out = std::string(text_.substr(start, pos_ - start));
    if (out == "true" || out == "false" || out == "null") return true;
    return !out.empty() && (out[0] == '-' || std::isdigit(static_cast<unsigned char>(out[0])));
  }
  // A value of any kind; isText for strings and numbers (XOAUTH2 servers may send the status as a
  // number).
  bool readValue(std::string& out, bool& isText, std::size_t depth) {
    // Called at depth 1 for each top-level value; each nested array or object adds one, so past
    // kMaxDepth the challenge is rejected.
    if (depth > kMaxDepth || pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '"') {
      isText = true;
      return readString(out);
    }
    // Nested containers are read only to be skipped: their members go into a throwaway string, and
    // out and isText stay as they were.
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++pos_;
      skipBlanks();
      if (take(close)) return true;
      for (;;) {
        std::string ignored;
        bool text = false;
        skipBlanks();
        if (c == '{') {
          if (!readString(ignored)) return false;
          skipBlanks();
          if (!take(':')) return false;
          skipBlanks();
        }
        if (!readValue(ignored, text, depth + 1)) return false;
        skipBlanks();
        if (take(close)) return true;
        if (!take(',')) return false;
      }
    }
    if (!readWord(out)) return false;
    // Numbers count as text, so an HTTP code like 401 reaches refusal.status; the three literals
    // do not.
    isText = out != "true" && out != "false" && out != "null";
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// A status matches either by its name or by the HTTP code that XOAUTH2 servers send in its place.
bool isStatus(std::string_view status, std::string_view name, std::string_view code) {
  return status == name || status == code;
}

}  // namespace

// Each group of three bytes becomes four digits, with a missing byte written as '='; an empty
// input gives an empty string. Example: Ma is 0x4D 0x61, so v is 0x4D6100, whose 6-bit groups 19,
// 22 and 4 give TWE, followed by one '='.
std::string encodeSaslBase64(std::string_view bytes) {
  const auto byte = [&](std::size_t i) -> unsigned { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

std::optional<std::string> decodeSaslBase64(std::string_view text) {
  static constexpr auto kTable = decodingTable();
  // An empty text passes and decodes to an empty string.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding is looked at only in the last group; an '=' in any other position hits the -1 of the
    // table and fails.
    const std::size_t padding = last ? (text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0) : 0;
    unsigned v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const signed char d = k < 4 - padding ? kTable[static_cast<unsigned char>(text[i + k])] : 0;
      if (d < 0) return std::nullopt;
      v = v << 6 | static_cast<unsigned>(d);
    }
    // Bits that the padding drops must be zero: one text, one meaning.
    if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0)) return std::nullopt;
    // The 24 bits of v yield three bytes; one padding character drops the last byte, two drop the
    // last two.
    out += static_cast<char>(v >> 16 & 0xFF);
    if (padding < 2) out += static_cast<char>(v >> 8 & 0xFF);
    if (padding < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

std::string_view mechanismName(OAuthMechanism mechanism) {
  return mechanism == OAuthMechanism::OAuthBearer ? "OAUTHBEARER" : "XOAUTH2";
}

// OAUTHBEARER is tried first, so it wins when both are offered and nothing is wanted. A wanted
// name matching neither mechanism yields nothing, even if both are offered.
std::optional<OAuthMechanism> chooseOAuthMechanism(const std::vector<std::string>& offered, std::string_view wanted) {
  for (const OAuthMechanism m : {OAuthMechanism::OAuthBearer, OAuthMechanism::XOAuth2}) {
    const std::string_view name = mechanismName(m);
    if (!wanted.empty() && !text::equalsIgnoreCase(wanted, name)) continue;
    if (std::any_of(offered.begin(), offered.end(), [&](const std::string& o) { return text::equalsIgnoreCase(o, name); }))
      return m;
  }
  return std::nullopt;
}

// XOAUTH2 sends only the user and the bearer token. OAUTHBEARER starts with n,a= and the escaped
// user, then adds host and port. In both, each field ends with 0x01 and the message with two.
std::string oauthInitialResponse(OAuthMechanism mechanism, const MailServer& server) {
  if (mechanism == OAuthMechanism::XOAuth2)
    return encodeSaslBase64("user=" + server.user + "\x01" "auth=Bearer " + server.accessToken + "\x01\x01");
  return encodeSaslBase64("n,a=" + saslName(server.user) + ",\x01" "host=" + server.host + "\x01" "port=" +
                          std::to_string(server.port) + "\x01" "auth=Bearer " + server.accessToken + "\x01\x01");
}

// XOAUTH2 answers with an empty string, so the exchange sends an empty line.
std::string oauthErrorAnswer(OAuthMechanism mechanism) {
  return mechanism == OAuthMechanism::OAuthBearer ? encodeSaslBase64("\x01") : std::string();
}

std::optional<OAuthRefusal> decodeOAuthChallenge(std::string_view base64Text) {
  // The length limit is checked on the base64 text before any decoding is done.
  if (base64Text.size() > kMaxChallenge) return std::nullopt;
  const auto json = decodeSaslBase64(base64Text);
  if (!json) return std::nullopt;
  OAuthRefusal refusal;
  if (!ChallengeReader(*json).readObject(refusal)) return std::nullopt;
  return refusal;
}

std::string oauthRefusalText(const OAuthRefusal& refusal) {
  const std::string_view status = refusal.status;
  std::string out;
  if (isStatus(status, "invalid_token", "401")) out = texts::kTokenInvalid;
  else if (isStatus(status, "insufficient_scope", "403")) out = texts::kTokenScopeTooNarrow;
  else if (isStatus(status, "invalid_request", "400")) out = texts::kTokenBadRequest;
  else if (status.empty()) out = texts::kTokenNoReason;
  else out = std::string(texts::kTokenStatus) + serverText(status);
  if (!refusal.scope.empty()) out += std::string(texts::kTokenScopeWanted) + serverText(refusal.scope) + ")";
  return out;
}

// Returns only when the server accepts; every other outcome throws.
void authenticateWithToken(const MailServer& server, const std::vector<std::string>& offered, std::string_view command,
                           std::size_t inlineLimit, const std::function<SaslReply(const std::string& line)>& exchange) {
  const auto mechanism = chooseOAuthMechanism(offered, server.oauthMechanism);
  if (!mechanism) throw NetError(NetErrorKind::Authentication, std::string(texts::kNoOAuthMechanism));
  const std::string start = std::string(command) + std::string(mechanismName(*mechanism));
  const std::string initial = oauthInitialResponse(*mechanism, server);
  SaslReply reply;
  // The 1 counts the blank and the 2 the CR LF. Example for SMTP with limit 512: AUTH OAUTHBEARER
  // is 16 characters, so the initial response goes inline while it has at most 493. With a limit
  // of 0 the test never holds.
  if (start.size() + 1 + initial.size() + 2 <= inlineLimit) {
    reply = exchange(start + ' ' + initial);
  } else {
    reply = exchange(start);
    // Only an empty challenge asks for the initial response; a non-empty one, or any other answer,
    // is handled below as the reply to the command.
    if (reply.kind == SaslReply::Kind::Challenge && reply.text.empty()) reply = exchange(initial);
  }
  if (reply.kind == SaslReply::Kind::Accepted) return;
  std::string reason;
  if (reply.kind == SaslReply::Kind::Challenge) {
    // The error challenge: what the server says of the token, then the answer that ends the
    // exchange, after which the server's refusal comes.
    const auto refusal = decodeOAuthChallenge(reply.text);
    reason = refusal ? oauthRefusalText(*refusal) : std::string(texts::kTokenNoReason);
    // The error answer is sent even when the challenge could not be read, so that the server can
    // end the exchange.
    reply = exchange(oauthErrorAnswer(*mechanism));
    if (reply.kind == SaslReply::Kind::Challenge)
      throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(reply.text));
    // An acceptance after the error answer still counts as a login.
    if (reply.kind == SaslReply::Kind::Accepted) return;
  } else {
    reason = texts::kTokenNoReason;
  }
  // The reply here is the server's final answer, whose text is added when present.
  std::string message = std::string(texts::kTokenRefused) + reason;
  if (!reply.text.empty()) message += std::string(texts::kTokenServerSays) + serverText(reply.text);
  throw TokenRefusedError(message);
}

}  // namespace plumeroc::net
