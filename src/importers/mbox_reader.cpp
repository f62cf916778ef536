/*
 * Splits an mbox file into messages while reading it in chunks of one megabyte. line() keeps a
 * buffer over the byte source and hands out views of whole lines, or chunk-sized pieces of longer
 * lines, noting each piece's file offset and whether it starts a line. next() checks the first
 * line once, then collects lines until the following separator, whose offset it keeps in
 * separator_ for the next call.
 */
#include "importers/mbox_reader.h"

#include <algorithm>

#include "importers/importers_texts.h"

namespace plumeroc::importers {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

bool isSeparator(std::string_view line) { return line.substr(0, 5) == "From "; }

}  // namespace

std::optional<std::string_view> MboxReader::line() {
  for (;;) {
    const std::size_t end = buffer_.find('\n', start_);
    const std::uint64_t filled = bufferAt_ + buffer_.size();
    // A line longer than a chunk comes in pieces: a message holding one is too large anyway.
    if (end != std::string::npos || buffer_.size() - start_ >= kChunk || filled >= file_.size()) {
      if (start_ >= buffer_.size()) return std::nullopt;
      const std::size_t stop = end != std::string::npos ? end + 1 : std::min(buffer_.size(), start_ + kChunk);
      const std::string_view piece = std::string_view(buffer_).substr(start_, stop - start_);
      lineAt_ = bufferAt_ + start_;
      atLineStart_ = nextAtLineStart_;
      nextAtLineStart_ = piece.back() == '\n';
      start_ = stop;
      return piece;
    }
    // The consumed part is dropped before reading more, so the buffer holds only the unread tail
    // plus one chunk.
    buffer_.erase(0, start_);
    bufferAt_ += start_;
    start_ = 0;
    std::string more;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, file_.size() - filled));
    if (!file_.read(filled, n, more)) {
      problem_ = std::string(texts::kReadFailed);
      buffer_.clear();
      return std::nullopt;
    }
    buffer_ += more;
  }
}

std::optional<MboxMessage> MboxReader::next() {
  if (!started_) {
    started_ = true;
    const auto first = line();
    if (!first) return std::nullopt;  // an empty file holds no message
    if (!isSeparator(*first)) {
      problem_ = std::string(texts::kNotMbox);
      return std::nullopt;
    }
    separator_ = lineAt_;
  }
  if (!separator_) return std::nullopt;

  MboxMessage message;
  message.number = ++count_;
  message.offset = *separator_;
  separator_.reset();
  bool tooLarge = false;
  while (auto piece = line()) {
    std::string_view text = *piece;
    if (atLineStart_) {
      if (isSeparator(text)) {
        separator_ = lineAt_;
        break;
      }
      std::size_t quotes = 0;
      while (quotes < text.size() && text[quotes] == '>') ++quotes;
      const bool quotedFrom = quotes > 0 && isSeparator(text.substr(quotes));
      // Under mboxrd, one '>' comes off any run before "From "; under mboxo, only a single '>'
      // does, so ">>From " stays as it is.
      if (quotedFrom && (quoting_ == MboxQuoting::Mboxrd || quotes == 1)) text.remove_prefix(1);
    }
    if (tooLarge) continue;
    // The size test subtracts instead of adding, so it cannot overflow. Once a message is too
    // large, its text is freed, but lines are still read so the next separator is found.
    if (text.size() > maxMessage_ - message.text.size()) {
      tooLarge = true;
      std::string().swap(message.text);
      continue;
    }
    message.text += text;
  }
  if (tooLarge) {
    message.problem = std::string(texts::kMessageTooLarge);
  } else if (message.text.ends_with("\r\n\r\n")) {
    message.text.resize(message.text.size() - 2);
  } else if (message.text.ends_with("\n\n")) {
    message.text.pop_back();
  }
  return message;
}

}  // namespace plumeroc::importers
