#pragma once
// IMAP responses as they come off the wire (RFC 3501): tagged, untagged and continuation
// responses, with atoms, numbers, quoted strings, literals {n}, NIL and parenthesised lists.
// Every size is bounded so that a hostile server cannot make the client allocate without end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/channel.h"

namespace plumeroc::net {

struct ImapValue {
  enum class Type { Atom, String, Nil, List };
  Type type = Type::Atom;
  std::string text;              // Atom (numbers too) and String (quoted or literal)
  std::vector<ImapValue> items;  // List

  bool isAtom(std::string_view name) const;  // letter case ignored
  // Atom or String as text; Nil is empty.
  const std::string& str() const { return text; }
};

struct ImapResponse {
  enum class Kind { Untagged, Tagged, Continuation };
  Kind kind = Kind::Untagged;
  std::string tag;                      // Tagged
  std::optional<std::uint32_t> number;  // "* 12 EXISTS"
  std::string keyword;                  // upper case: OK NO BAD BYE PREAUTH CAPABILITY LIST FETCH EXISTS ...
  std::string code;                     // status responses: inside "[...]", e.g. "UIDVALIDITY 3"
  std::string text;                     // status and continuation responses: the human text
  std::vector<ImapValue> values;        // data responses: what follows the keyword
};

struct ImapLimits {
  std::size_t maxLineLength = std::size_t{8} << 20;
  std::size_t maxLiteral = std::size_t{512} << 20;
  std::size_t maxResponseBytes = std::size_t{1} << 30;
  std::size_t maxItems = 1'000'000;  // values of one response, all levels counted
  std::size_t maxDepth = 32;
  std::size_t maxResponses = 200'000;  // untagged responses a command's answer may hold (unless streamed)
};

class ImapReader {
 public:
  explicit ImapReader(Channel& channel, ImapLimits limits = {}) : channel_(channel), limits_(limits) {}
  // One whole response. Protocol error for a response that breaks the grammar, TooLarge past a
  // limit. Progress (when given) follows the bytes of each literal.
  ImapResponse read(const Progress& literalProgress = {});

 private:
  void nextLine();
  bool atEnd() const { return pos_ >= line_.size(); }
  char peek() const { return line_[pos_]; }
  void skipSpaces();
  std::string word();  // up to the next blank
  ImapValue value(std::size_t depth);
  void values(std::vector<ImapValue>& out, std::size_t depth, bool inList);
  void statusText(ImapResponse& response);
  [[noreturn]] void fail() const;

  Channel& channel_;
  ImapLimits limits_;
  std::string line_;
  std::size_t pos_ = 0;
  std::size_t bytes_ = 0;
  std::size_t items_ = 0;
  const Progress* progress_ = nullptr;
};

}  // namespace plumeroc::net
