/*
 * Buffered reading over a byte stream whose raw reads and writes a subclass supplies. One heap
 * buffer holds the unread bytes between begin_ and end_. fill() makes room, by moving those bytes
 * to the front or by doubling the buffer, and then asks receiveSome for more. readLine hands out
 * views into the buffer, which a later fill may move, while readExact and readToEnd copy into the
 * caller's string. MemoryChannel serves a fixed string in small chunks.
 */
#include "net/channel.h"

#include <algorithm>
#include <cstring>

#include "net/net_error.h"
#include "net/net_texts.h"

namespace plumeroc::net {
namespace {

// The buffer starts at 64 KiB and only doubles from there.
constexpr std::size_t kInitialCapacity = 64 * 1024;
// Below this much free room at the end, the unread bytes move to the front before a read, so
// that reads stay large.
constexpr std::size_t kMinimumRead = 16 * 1024;

}  // namespace

Channel::Channel() : buffer_(new char[kInitialCapacity]), capacity_(kInitialCapacity) {}
Channel::~Channel() = default;

std::size_t Channel::fill() {
  // Moves the unread bytes to the front only when free room is short and consumed bytes sit at the
  // front, so that a read never gets a small space when room could be reclaimed.
  if (capacity_ - end_ < kMinimumRead && begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Only readLine calls fill with bytes still unread, so growth follows the longest line readLine
  // accepts; its limit check runs before each fill.
  if (end_ == capacity_) {
    const std::size_t bigger = capacity_ * 2;
    std::unique_ptr<char[]> grown(new char[bigger]);
    std::memcpy(grown.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    buffer_ = std::move(grown);
    capacity_ = bigger;
  }
  const std::size_t n = receiveSome(buffer_.get() + end_, capacity_ - end_);
  // A read of zero bytes means the peer has closed, and that becomes NetError Closed.
  if (n == 0) throw NetError(NetErrorKind::Closed, std::string(texts::kClosedByServer));
  end_ += n;
  received_ += n;
  return n;
}

std::string_view Channel::readLine(std::size_t maxLength) {
  bool endedByCrLf = false;
  return readLine(maxLength, endedByCrLf);
}

std::string_view Channel::readLine(std::size_t maxLength, bool& endedByCrLf) {
  std::size_t scanned = 0;
  for (;;) {
    const char* start = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    // The search resumes at scanned, so each byte is searched once across refills. start is
    // recomputed every pass because fill may move or reallocate the buffer.
    if (const void* found = std::memchr(start + scanned, '\n', available - scanned)) {
      std::size_t length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
      // begin_ moves past the LF before the length check, so a line that is too long is consumed
      // even though it throws.
      begin_ += length + 1;
      // A CR is removed only when it stands right before the LF.
      endedByCrLf = length > 0 && start[length - 1] == '\r';
      if (endedByCrLf) --length;
      if (length > maxLength) throw NetError(NetErrorKind::TooLarge, std::string(texts::kLineTooLong));
      return {start, length};
    }
    scanned = available;
    // One more byte than the limit may be the CR of the line end.
    if (scanned > maxLength + 1) throw NetError(NetErrorKind::TooLarge, std::string(texts::kLineTooLong));
    fill();
  }
}

// If the stream ends early, fill throws Closed, and out keeps the bytes appended so far.
void Channel::readExact(std::size_t n, std::string& out, const Progress& progress) {
  std::size_t done = 0;
  while (done < n) {
    if (begin_ == end_) fill();
    const std::size_t take = std::min(n - done, end_ - begin_);
    out.append(buffer_.get() + begin_, take);
    begin_ += take;
    done += take;
    if (progress) progress(done);
  }
}

void Channel::readToEnd(std::string& out, std::size_t maxBytes, const Progress& progress) {
  std::size_t done = 0;
  for (;;) {
    if (begin_ == end_) {
      try {
        fill();
      } catch (const NetError& e) {
        // For this read, the peer closing is the normal end; any other error propagates.
        if (e.kind() == NetErrorKind::Closed) return;
        throw;
      }
    }
    const std::size_t take = end_ - begin_;
    // Checked before appending, so this call never adds more than maxBytes to out.
    if (done + take > maxBytes) throw NetError(NetErrorKind::TooLarge, std::string(texts::kDownloadTooLarge));
    out.append(buffer_.get() + begin_, take);
    begin_ = end_;
    done += take;
    if (progress) progress(done);
  }
}

void Channel::write(std::string_view bytes) {
  sendAll(bytes);
  // sent_ counts the bytes only once sendAll has returned without throwing.
  sent_ += bytes.size();
}

// A chunk size of 0 is raised to 1, so receiveSome returns 0 only once the input is used up.
MemoryChannel::MemoryChannel(std::string input, std::size_t chunkSize)
    : input_(std::move(input)), chunkSize_(std::max<std::size_t>(chunkSize, 1)) {}

std::size_t MemoryChannel::receiveSome(char* buffer, std::size_t n) {
  // Returns 0 once the input is used up, which fill turns into Closed.
  const std::size_t take = std::min({n, chunkSize_, input_.size() - position_});
  std::memcpy(buffer, input_.data() + position_, take);
  position_ += take;
  return take;
}

void MemoryChannel::sendAll(std::string_view bytes) { written_.append(bytes); }

}  // namespace plumeroc::net
