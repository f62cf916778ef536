/*
 * Turns a token endpoint's response body into a TokenAnswer and, for a refused request, into a
 * message. parseTokenAnswer gives the whole body to a JsonReader, whose answer() accepts exactly
 * one JSON object with only blanks around it. object() walks that object's members and passes each
 * top-level string or number to keep(), which fills the known fields. Nested objects and arrays go
 * through other() and array(), which check their form and then drop them. tokenErrorText then maps
 * the error field to the program's texts.
 */
#include "oauth/token_answer.h"

#include <charconv>

#include "net/net_error.h"
#include "oauth/oauth_texts.h"
#include "text/cp1252.h"

namespace plumeroc::oauth {
namespace {

// The outermost object is depth 0 and each object or array inside adds one, so a container at
// depth 33 fails the whole parse instead of recursing further.
constexpr int kMaxDepth = 32;

// A JSON reader just large enough for the token answer: values are checked, and only the top
// object's strings and numbers are kept.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  // Fails when the object is malformed or when anything but blanks follows it, e.g. "{} x" or two
  // objects in a row.
  std::optional<TokenAnswer> answer() {
    TokenAnswer a;
    skipBlanks();
    if (!object(0, &a)) return std::nullopt;
    skipBlanks();
    if (i_ != s_.size()) return std::nullopt;
    return a;
  }

 private:
  void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
  }
  // Blanks before c are consumed even when c is not found, so callers can test several characters
  // in turn.
  bool take(char c) {
    skipBlanks();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }

  // The members of an object; `top` receives the known ones of the outermost object.
  bool object(int depth, TokenAnswer* top) {
    if (depth > kMaxDepth || !take('{')) return false;
    if (take('}')) return true;
    do {
      skipBlanks();
      std::string name;
      if (!string(name) || !take(':')) return false;
      skipBlanks();
      std::string value;
      bool isString = false, isNumber = false;
      // The value's first character picks its reader: a quote means a string, a minus or digit
      // means a number, and anything else must be a nested container or a literal.
      if (i_ < s_.size() && s_[i_] == '"') {
        if (!string(value)) return false;
        isString = true;
      } else if (i_ < s_.size() && (s_[i_] == '-' || (s_[i_] >= '0' && s_[i_] <= '9'))) {
        if (!number(value)) return false;
        isNumber = true;
      } else if (!other(depth)) {
        return false;
      }
      // Nested objects get a null top, so members of the same name inside them never reach the
      // answer; containers and literals arrive with both flags false and keep ignores them.
      if (top) keep(*top, name, value, isString, isNumber);
    } while (take(','));
    return take('}');
  }

  // A repeated string member overwrites the earlier one, so the last occurrence wins.
  static void keep(TokenAnswer& a, const std::string& name, const std::string& value, bool isString, bool isNumber) {
    if (isString) {
      if (name == "access_token") a.accessToken = value;
      else if (name == "refresh_token") a.refreshToken = value;
      else if (name == "token_type") a.tokenType = value;
      else if (name == "error") a.error = value;
      else if (name == "error_description") a.errorDescription = value;
    }
    // Some endpoints send expires_in as a string.
    if (name == "expires_in" && (isString || isNumber)) {
      // A leading minus empties digits, so a negative lifetime is dropped; "3600" and 3600 both
      // give 3600 seconds, and a value from_chars cannot parse leaves expiresIn as it was.
      const std::string_view digits = value.starts_with('-') ? std::string_view() : std::string_view(value);
      long long seconds = 0;
      if (!digits.empty() && std::from_chars(digits.data(), digits.data() + digits.size(), seconds).ec == std::errc())
        a.expiresIn = seconds;
    }
  }

  bool array(int depth) {
    if (depth > kMaxDepth || !take('[')) return false;
    if (take(']')) return true;
    do {
      skipBlanks();
      std::string ignored;
      if (i_ < s_.size() && s_[i_] == '"') {
        if (!string(ignored)) return false;
      } else if (i_ < s_.size() && (s_[i_] == '-' || (s_[i_] >= '0' && s_[i_] <= '9'))) {
        if (!number(ignored)) return false;
      } else if (!other(depth)) {
        return false;
      }
    } while (take(','));
    return take(']');
  }

  // An object, an array, true, false or null.
  bool other(int depth) {
    skipBlanks();
    if (i_ >= s_.size()) return false;
    // A nested container goes one level deeper: from the top object, depth 0 comes in and the
    // nested one gets 1.
    if (s_[i_] == '{') return object(depth + 1, nullptr);
    if (s_[i_] == '[') return array(depth + 1);
    for (const std::string_view word : {"true", "false", "null"})
      if (s_.substr(i_).starts_with(word)) {
        i_ += word.size();
        return true;
      }
    return false;
  }

  // Takes a run of digits, dots, signs and exponent letters without checking their order, refusing
  // only a lone "-". Callers have already seen a minus or digit at i_, so the first read is in
  // range.
  bool number(std::string& out) {
    const std::size_t start = i_;
    if (s_[i_] == '-') ++i_;
    while (i_ < s_.size() && ((s_[i_] >= '0' && s_[i_] <= '9') || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E' ||
                              s_[i_] == '+' || s_[i_] == '-'))
      ++i_;
    out.assign(s_.substr(start, i_ - start));
    return out != "-";
  }

  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool hex4(unsigned& code) {
    if (s_.size() - i_ < 4) return false;
    const auto [end, error] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, code, 16);
    if (error != std::errc() || end != s_.data() + i_ + 4) return false;
    i_ += 4;
    return true;
  }

  // Bytes from 0x80 up are copied unchanged, so UTF-8 in the body stays UTF-8. A raw control
  // character, or input that ends before the closing quote, fails.
  bool string(std::string& out) {
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    ++i_;
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char e = s_[i_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!hex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00 && s_.substr(i_).starts_with("\\u")) {
            i_ += 2;
            unsigned low = 0;
            if (!hex4(low)) return false;
            code = low >= 0xDC00 && low < 0xE000 ? 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00) : '?';
          } else if (code >= 0xD800 && code < 0xE000) {
            code = '?';
          }
          appendUtf8(out, code);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::optional<TokenAnswer> parseTokenAnswer(std::string_view body) { return JsonReader(body).answer(); }

// The five listed codes get fixed texts with no server wording. Any other code, including an empty
// one, gets kTokenRefused plus the code, and also the description converted from UTF-8 to cp1252
// when there is one, each passed through net::serverText.
std::string tokenErrorText(const TokenAnswer& answer) {
  const std::string& e = answer.error;
  if (e == "invalid_grant") return std::string(texts::kInvalidGrant);
  if (e == "invalid_client") return std::string(texts::kInvalidClient);
  if (e == "unauthorized_client") return std::string(texts::kUnauthorizedClient);
  if (e == "invalid_scope") return std::string(texts::kInvalidScope);
  if (e == "invalid_request") return std::string(texts::kInvalidRequest);
  std::string text = std::string(texts::kTokenRefused) + net::serverText(e);
  if (!answer.errorDescription.empty()) text += " (" + net::serverText(text::utf8ToCp1252(answer.errorDescription)) + ")";
  return text;
}

}  // namespace plumeroc::oauth
