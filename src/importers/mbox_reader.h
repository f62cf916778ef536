#pragma once
// An mbox file, as the common desktop clients write one, read message by message without loading
// the file: each message starts after a line beginning "From " (the separator itself is not part
// of the message), and the empty line written before the next separator belongs to the format,
// not to the message. Body lines that began with "From " were quoted when written; two quotings
// exist and a file does not say which it used: mboxo quotes "From " as ">From " (so ">From "
// reads back as "From "), mboxrd adds one '>' to any ">...>From " (so one '>' is taken off any of
// them).
#include <cstdint>
#include <optional>
#include <string>

#include "importers/byte_source.h"

namespace plumeroc::importers {

enum class MboxQuoting { Mboxo, Mboxrd };

struct MboxMessage {
  std::size_t number = 0;    // from 1, in file order
  std::uint64_t offset = 0;  // of its separator line
  std::string text;          // the raw message, unquoted; empty when problem is set
  std::string problem;       // why the message cannot be given (too large, unreadable)
};

class MboxReader {
 public:
  // A message larger than this is skipped and reported (the message writer's own limit).
  static constexpr std::size_t kMaxMessage = std::size_t{512} << 20;

  MboxReader(const ByteSource& file, MboxQuoting quoting, std::size_t maxMessage = kMaxMessage)
      : file_(file), quoting_(quoting), maxMessage_(maxMessage) {}

  // The next message, nothing after the last one (or when the file is no mbox: see problem()).
  std::optional<MboxMessage> next();
  // Why the file as a whole cannot be read (its first line is not a separator, a read failed).
  const std::string& problem() const { return problem_; }

 private:
  // The next line with its line end (a line longer than the reading chunk in pieces), nothing at
  // the end of the file.
  std::optional<std::string_view> line();

  const ByteSource& file_;
  MboxQuoting quoting_;
  std::size_t maxMessage_;
  std::string buffer_;
  std::size_t start_ = 0;                   // of the unread part of buffer_
  std::uint64_t bufferAt_ = 0;              // file offset of buffer_[0]
  std::uint64_t lineAt_ = 0;                // file offset of the line last given
  std::optional<std::uint64_t> separator_;  // offset of a separator line read ahead
  std::size_t count_ = 0;
  bool started_ = false;
  bool atLineStart_ = true;  // the piece last given starts a line
  bool nextAtLineStart_ = true;
  std::string problem_;
};

}  // namespace plumeroc::importers
