/*
 * Turns an autoconfig XML document into the list of mail servers it describes. XmlReader parses
 * the whole text in one pass into a tree of Element values. It throws DiscoveryError at the first
 * fault, refuses a DOCTYPE and other "<!" markup, and is bounded by the limits below.
 * parseAutoconfig then walks the provider's children, and serverOf reads each server's fields,
 * passing its texts through filled.
 */
#include "discovery/autoconfig_document.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "discovery/discovery_texts.h"
#include "text/case.h"
#include "text/cp1252.h"

namespace plumeroc::discovery {
namespace {

// The root is at depth 0, so at most 33 levels of nesting pass.
constexpr int kMaxDepth = 32;
// Counted over the whole document, not per parent.
constexpr std::size_t kMaxElements = 4000;
// Byte limit of each value kept from the document, applied after conversion to cp1252.
constexpr std::size_t kMaxValue = 256;

struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // UTF-8, every text piece of the element joined
  std::vector<Element> children;

  // Exact, case-sensitive key match; with a repeated attribute the first one is found, and null
  // means absent.
  const std::string* attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes)
      if (k == key) return &v;
    return nullptr;
  }
};

// Just enough XML for the format: elements, attributes, text, character references and the five
// named entities, CDATA, comments and processing instructions.
class XmlReader {
 public:
  explicit XmlReader(std::string_view in) : in_(in) {}

  Element document() {
    // A UTF-8 byte order mark is skipped.
    if (in_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    skipMisc();
    if (!at("<")) fail(texts::kBadSyntax);
    Element root;
    element(root, 0);
    skipMisc();
    // Anything after the root other than blanks, comments and processing instructions is an error.
    if (pos_ != in_.size()) fail(texts::kBadSyntax);
    return root;
  }

 private:
  [[noreturn]] void fail(std::string_view why) const {
    // Every message starts with the malformed-document text, followed by the reason.
    throw DiscoveryError(std::string(texts::kDocumentMalformed) + std::string(why));
  }
  bool at(std::string_view s) const { return in_.substr(pos_).starts_with(s); }
  void skipPast(std::string_view end) {
    const auto found = in_.find(end, pos_);
    if (found == std::string_view::npos) fail(texts::kBadSyntax);
    pos_ = found + end.size();
  }
  void skipBlanks() {
    while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\t' || in_[pos_] == '\r' || in_[pos_] == '\n'))
      ++pos_;
  }
  void expect(char c) {
    if (pos_ >= in_.size() || in_[pos_] != c) fail(texts::kBadSyntax);
    ++pos_;
  }
  // Blanks, comments and processing instructions outside the root.
  void skipMisc() {
    for (;;) {
      skipBlanks();
      if (at("<?")) {
        skipPast("?>");
      } else if (at("<!--")) {
        skipPast("-->");
      } else if (at("<!")) {
        fail(texts::kDoctypeRefused);
      } else {
        return;
      }
    }
  }

  // Only ASCII letters, digits, '-', '_', '.' and ':' are taken, so a name that is empty or starts
  // with any other byte fails.
  std::string name() {
    const std::size_t start = pos_;
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == ':'))
        break;
      ++pos_;
    }
    if (pos_ == start) fail(texts::kBadSyntax);
    return std::string(in_.substr(start, pos_ - start));
  }

  // Encodes one code point; for example, 0x20AC gives E2 82 AC. decode has already refused
  // surrogates and values above 0x10FFFF.
  static void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  // Raw text with its references replaced.
  void decode(std::string_view raw, std::string& out) const {
    for (std::size_t i = 0; i < raw.size();) {
      if (raw[i] != '&') {
        out += raw[i++];
        continue;
      }
      // Each reference must end with ';', as in "&amp;" or "&#x41;" (giving 'A'); a lone '&' is an
      // error.
      const auto end = raw.find(';', i);
      if (end == std::string_view::npos) fail(texts::kBadEntity);
      const std::string_view ref = raw.substr(i + 1, end - i - 1);
      static constexpr std::pair<std::string_view, char> kNamed[] = {
          {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
      const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [&](const auto& n) { return n.first == ref; });
      if (named != std::end(kNamed)) {
        out += named->second;
      } else if (ref.size() > 1 && ref[0] == '#') {
        // Only a lower-case x marks hex: "&#X41;" is read as the decimal digits "X41" and fails.
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        std::uint32_t c = 0;
        const auto [p, error] = std::from_chars(digits.data(), digits.data() + digits.size(), c, hex ? 16 : 10);
        // from_chars reports overflow as an error; zero, surrogates and values beyond Unicode are
        // refused before encoding.
        if (digits.empty() || error != std::errc() || p != digits.data() + digits.size() || c == 0 || c > 0x10FFFF ||
            (c >= 0xD800 && c <= 0xDFFF))
          fail(texts::kBadEntity);
        appendUtf8(out, c);
      } else {
        fail(texts::kBadEntity);
      }
      i = end + 1;
    }
  }

  // At '<' of a start tag; returns past its end tag.
  void element(Element& e, int depth) {
    if (depth > kMaxDepth) fail(texts::kTooDeep);
    if (++elements_ > kMaxElements) fail(texts::kTooManyElements);
    expect('<');
    e.name = name();
    for (;;) {
      skipBlanks();
      // An empty-element tag ends the element here, with no text or children.
      if (at("/>")) {
        pos_ += 2;
        return;
      }
      if (at(">")) {
        ++pos_;
        break;
      }
      std::string key = name();
      skipBlanks();
      expect('=');
      skipBlanks();
      if (pos_ >= in_.size() || (in_[pos_] != '"' && in_[pos_] != '\'')) fail(texts::kBadSyntax);
      const char quote = in_[pos_++];
      // The value runs to the next matching quote, so the other quote character may appear inside
      // it.
      const auto end = in_.find(quote, pos_);
      if (end == std::string_view::npos) fail(texts::kBadSyntax);
      const std::string_view raw = in_.substr(pos_, end - pos_);
      if (raw.find('<') != std::string_view::npos) fail(texts::kBadSyntax);
      std::string value;
      decode(raw, value);
      e.attributes.emplace_back(std::move(key), std::move(value));
      pos_ = end + 1;
    }
    for (;;) {
      if (pos_ >= in_.size()) fail(texts::kUnclosedElement);
      if (at("</")) {
        pos_ += 2;
        // The end tag must repeat the start tag's name exactly, case included.
        if (name() != e.name) fail(texts::kMismatchedElement);
        skipBlanks();
        expect('>');
        return;
      }
      if (at("<!--")) {
        skipPast("-->");
      } else if (at("<![CDATA[")) {
        pos_ += 9;
        const auto end = in_.find("]]>", pos_);
        if (end == std::string_view::npos) fail(texts::kBadSyntax);
        e.text += in_.substr(pos_, end - pos_);
        pos_ = end + 3;
      } else if (at("<?")) {
        skipPast("?>");
      } else if (at("<!")) {
        fail(texts::kDoctypeRefused);
      } else if (at("<")) {
        // The child is appended first and then parsed in place, one level deeper.
        element(e.children.emplace_back(), depth + 1);
      } else {
        // Text runs to the next '<' or to the end; the pieces around children are joined, so
        // "a<b/>c" gives "ac".
        const auto end = std::min(in_.find('<', pos_), in_.size());
        decode(in_.substr(pos_, end - pos_), e.text);
        pos_ = end;
      }
    }
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::size_t elements_ = 0;
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

const Element* child(const Element& e, std::string_view name) {
  for (const auto& c : e.children)
    if (c.name == name) return &c;
  return nullptr;
}

std::string childText(const Element& e, std::string_view name) {
  const Element* c = child(e, name);
  return c ? std::string(trimmed(c->text)) : std::string();
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // Searching resumes after the inserted text, so a replacement that contains the placeholder is
  // not replaced again.
  for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// A value of the document as the program keeps texts: placeholders filled, cp1252, no control
// characters, bounded.
std::string filled(std::string value, const MailAddress& address) {
  // The value is UTF-8 here, so the cp1252 parts of the address are converted before they are
  // inserted. The whole value is then converted to cp1252, bytes below space and DEL become '?',
  // and the result is cut to kMaxValue bytes.
  replaceAll(value, "%EMAILADDRESS%", text::cp1252ToUtf8(address.address));
  replaceAll(value, "%EMAILLOCALPART%", text::cp1252ToUtf8(address.localPart));
  replaceAll(value, "%EMAILDOMAIN%", address.domain);
  std::string out = text::utf8ToCp1252(value);
  std::replace_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7F'; }, '?');
  if (out.size() > kMaxValue) out.resize(kMaxValue);
  return out;
}

// The first login the program can do, else the document's first.
std::string loginOf(const Element& server) {
  // Returns at the first cleartext or OAuth2 entry, so "password-encrypted" then "OAuth2" gives
  // "OAuth2", while a lone "GSSAPI" gives "GSSAPI". "plain" maps to "password-cleartext", which is
  // also the result when no entry is present.
  std::string first;
  for (const auto& c : server.children) {
    if (c.name != "authentication") continue;
    const std::string word(trimmed(c.text));
    if (word == "password-cleartext" || word == "plain") return "password-cleartext";
    if (word == "OAuth2") return word;
    if (first.empty()) first = word.substr(0, kMaxValue);
  }
  return first.empty() ? "password-cleartext" : first;
}

std::optional<FoundServer> serverOf(const Element& e, ServerKind kind, const MailAddress& address) {
  FoundServer server;
  server.kind = kind;
  // The host is filled and lower-cased before isHostName checks it.
  server.host = text::toLowerCp1252(filled(childText(e, "hostname"), address));
  const std::string port = childText(e, "port");
  unsigned number = 0;
  const auto [p, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  const std::string socket = childText(e, "socketType");
  // The trimmed port must be only decimal digits in 1..65535: "993" passes, while "+993", "99x" or
  // "0" drop the server.
  if (!isHostName(server.host) || port.empty() || error != std::errc() || p != port.data() + port.size() ||
      number == 0 || number > 65535)
    return std::nullopt;
  server.port = static_cast<std::uint16_t>(number);
  // Socket types compare without regard to case; any other value drops the server.
  if (text::equalsIgnoreCase(socket, "SSL"))
    server.tls = TlsMode::Implicit;
  else if (text::equalsIgnoreCase(socket, "STARTTLS"))
    server.tls = TlsMode::StartTls;
  else if (text::equalsIgnoreCase(socket, "plain"))
    server.tls = TlsMode::None;
  else
    return std::nullopt;
  server.user = filled(childText(e, "username"), address);
  server.login = filled(loginOf(e), address);
  return server;
}

}  // namespace

std::vector<FoundServer> parseAutoconfig(std::string_view document, const MailAddress& address) {
  // The size is checked before any parsing.
  if (document.size() > kMaxAutoconfigBytes) throw DiscoveryError(std::string(texts::kDocumentTooLarge));
  const Element root = XmlReader(document).document();
  // The root must be named clientConfig, and only its first emailProvider child is read.
  const Element* provider = root.name == "clientConfig" ? child(root, "emailProvider") : nullptr;
  if (!provider) throw DiscoveryError(std::string(texts::kDocumentNotConfig));
  std::vector<FoundServer> servers;
  for (const auto& e : provider->children) {
    const std::string* type = e.attribute("type");
    // Only direct children of the provider that carry a type attribute are considered. Names and
    // types must match exactly, so type "IMAP" is skipped, as is any server that serverOf rejects.
    if (!type) continue;
    std::optional<FoundServer> server;
    if (e.name == "incomingServer" && *type == "imap")
      server = serverOf(e, ServerKind::Imap, address);
    else if (e.name == "incomingServer" && *type == "pop3")
      server = serverOf(e, ServerKind::Pop3, address);
    else if (e.name == "outgoingServer" && *type == "smtp")
      server = serverOf(e, ServerKind::Smtp, address);
    if (server) servers.push_back(std::move(*server));
  }
  return servers;
}

}  // namespace plumeroc::discovery
