/*
 * Parses one IMAP server response per read call from the Channel. It classifies the first line as
 * a continuation, an untagged or a tagged response, then either splits off a status text with its
 * bracketed code or parses the rest into nested ImapValue atoms, strings, lists and literals.
 * After a literal's bytes, parsing goes on from the next line, so one response can span several
 * lines. bytes_, items_ and the nesting depth are reset for each response and held within limits_.
 */
#include "net/imap_reader.h"

#include "net/net_error.h"
#include "net/net_texts.h"
#include "text/case.h"

namespace plumeroc::net {
namespace {

// At most ten digits, so stoull never throws out_of_range.
bool isDigits(std::string_view s) {
  return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isStatus(std::string_view keyword) {
  return keyword == "OK" || keyword == "NO" || keyword == "BAD" || keyword == "BYE" || keyword == "PREAUTH";
}

}  // namespace

bool ImapValue::isAtom(std::string_view name) const { return type == Type::Atom && text::equalsIgnoreCase(text, name); }

void ImapReader::fail() const {
  throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(line_));
}

void ImapReader::nextLine() {
  const std::string_view line = channel_.readLine(limits_.maxLineLength);
  // The +2 counts the CR LF that ends the line, so bytes_ matches what came off the wire.
  bytes_ += line.size() + 2;
  if (bytes_ > limits_.maxResponseBytes) throw NetError(NetErrorKind::TooLarge, std::string(texts::kReplyTooLarge));
  line_.assign(line);
  pos_ = 0;
}

void ImapReader::skipSpaces() {
  while (!atEnd() && peek() == ' ') ++pos_;
}

std::string ImapReader::word() {
  const std::size_t start = pos_;
  while (!atEnd() && peek() != ' ') ++pos_;
  return line_.substr(start, pos_ - start);
}

// items_ counts every value in the whole response. depth grows by one for each nested list.
ImapValue ImapReader::value(std::size_t depth) {
  if (++items_ > limits_.maxItems || depth > limits_.maxDepth)
    throw NetError(NetErrorKind::TooLarge, std::string(texts::kReplyTooLarge));
  ImapValue v;
  const char c = peek();
  if (c == '(') {
    ++pos_;
    v.type = ImapValue::Type::List;
    values(v.items, depth + 1, true);
    return v;
  }
  if (c == '"') {
    v.type = ImapValue::Type::String;
    for (++pos_;; ++pos_) {
      if (atEnd()) fail();
      char ch = peek();
      if (ch == '"') break;
      if (ch == '\\') {
        // A backslash escapes the next character, whatever it is.
        if (++pos_, atEnd()) fail();
        ch = peek();
      }
      v.text += ch;
    }
    ++pos_;
    return v;
  }
  // "~{" introduces the binary form of a literal, read the same way. The '{' is searched from pos_
  // so both forms share the code below.
  if (c == '{' || (c == '~' && pos_ + 1 < line_.size() && line_[pos_ + 1] == '{')) {
    // A literal ends its line: {n} then CR LF, then n bytes, then the response goes on.
    const std::size_t open = line_.find('{', pos_);
    const std::size_t close = line_.find('}', open);
    // The literal marker must be the last thing on its line; what follows comes after the bytes.
    if (close == std::string::npos || close + 1 != line_.size()) fail();
    std::string_view digits(line_.data() + open + 1, close - open - 1);
    if (!digits.empty() && digits.back() == '+') digits.remove_suffix(1);
    if (!isDigits(digits)) fail();
    const std::size_t n = std::stoull(std::string(digits));
    // Checked before reading, and the reserve is capped at 1 MiB, so an announced size alone
    // cannot claim a large buffer.
    if (n > limits_.maxLiteral || bytes_ + n > limits_.maxResponseBytes)
      throw NetError(NetErrorKind::TooLarge, std::string(texts::kReplyTooLarge));
    v.type = ImapValue::Type::String;
    v.text.reserve(std::min<std::size_t>(n, std::size_t{1} << 20));
    // progress_ points to read()'s argument and is only valid during that call.
    channel_.readExact(n, v.text, progress_ ? *progress_ : Progress());
    bytes_ += n;
    nextLine();
    return v;
  }
  if (c == ')' || c == ' ') fail();
  // An atom; a section in brackets may hold blanks and parentheses: BODY[HEADER.FIELDS (FROM)]<0>
  const std::size_t start = pos_;
  while (!atEnd()) {
    const char ch = peek();
    if (ch == ' ' || ch == '(' || ch == ')' || ch == '"' || ch == '{') break;
    if (ch == '[') {
      const std::size_t end = line_.find(']', pos_);
      if (end == std::string::npos) fail();
      pos_ = end + 1;
      continue;
    }
    ++pos_;
  }
  v.text = line_.substr(start, pos_ - start);
  // NIL becomes Nil with empty text; for example, a NIL hierarchy delimiter reads as "".
  if (text::equalsIgnoreCase(v.text, "NIL")) {
    v.type = ImapValue::Type::Nil;
    v.text.clear();
  }
  return v;
}

// In a list, end of line before ')' is malformed, and a ')' outside a list is malformed too. Lines
// after a literal continue the same list because value() has already read the next line.
void ImapReader::values(std::vector<ImapValue>& out, std::size_t depth, bool inList) {
  for (;;) {
    skipSpaces();
    if (atEnd()) {
      if (inList) fail();
      return;
    }
    if (peek() == ')') {
      if (!inList) fail();
      ++pos_;
      return;
    }
    out.push_back(value(depth));
  }
}

// For "[UIDVALIDITY 7] Ok", code becomes "UIDVALIDITY 7" and text "Ok". Without brackets, code
// stays empty.
void ImapReader::statusText(ImapResponse& response) {
  skipSpaces();
  if (!atEnd() && peek() == '[') {
    const std::size_t end = line_.find(']', pos_);
    if (end == std::string::npos) fail();
    response.code = line_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    skipSpaces();
  }
  response.text = line_.substr(pos_);
  pos_ = line_.size();
}

ImapResponse ImapReader::read(const Progress& literalProgress) {
  bytes_ = 0;
  items_ = 0;
  progress_ = &literalProgress;
  nextLine();
  ImapResponse response;
  if (!atEnd() && peek() == '+') {
    response.kind = ImapResponse::Kind::Continuation;
    ++pos_;
    skipSpaces();
    response.text = line_.substr(pos_);
    return response;
  }
  const std::string first = word();
  if (first.empty()) fail();
  skipSpaces();
  if (first == "*") {
    response.kind = ImapResponse::Kind::Untagged;
    std::string keyword = word();
    // A numeric second word, as in "* 5 EXISTS", becomes the number, and the keyword is the word
    // after it.
    if (isDigits(keyword)) {
      response.number = static_cast<std::uint32_t>(std::stoull(keyword));
      skipSpaces();
      keyword = word();
    }
    if (keyword.empty()) fail();
    response.keyword = text::toUpperCp1252(keyword);
    // Only a status word without a number carries free text. Everything else, including "* 3
    // FETCH", is parsed as values.
    if (isStatus(response.keyword) && !response.number) {
      statusText(response);
    } else {
      values(response.values, 0, false);
    }
    return response;
  }
  response.kind = ImapResponse::Kind::Tagged;
  response.tag = first;
  response.keyword = text::toUpperCp1252(word());
  // A tagged line may only complete as OK, NO or BAD.
  if (response.keyword != "OK" && response.keyword != "NO" && response.keyword != "BAD") fail();
  statusText(response);
  return response;
}

}  // namespace plumeroc::net
