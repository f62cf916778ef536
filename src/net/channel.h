#pragma once
// Buffered reading and writing over a byte stream: what every protocol client reads its answers
// with. The network connection is one kind of channel; a channel over bytes in memory feeds the
// same readers in tests and fuzzing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plumeroc::net {

// Bytes moved so far by the running operation.
using Progress = std::function<void(std::uint64_t bytes)>;

class Channel {
 public:
  Channel();
  virtual ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // The next line without its end (CR LF, or a lone LF). The view stays valid until the next
  // read. Throws NetError: TooLarge past maxLength bytes, Closed when the peer closes first.
  std::string_view readLine(std::size_t maxLength);
  // The same, telling whether the line ended with CR LF rather than a lone LF (where a protocol
  // gives a meaning to CR LF alone).
  std::string_view readLine(std::size_t maxLength, bool& endedByCrLf);
  // Exactly n bytes appended to out; progress (when given) gets the count read so far.
  void readExact(std::size_t n, std::string& out, const Progress& progress = {});
  // Everything until the peer closes, appended to out; TooLarge past maxBytes.
  void readToEnd(std::string& out, std::size_t maxBytes, const Progress& progress = {});
  // Writes all the bytes, in one piece when the system allows (no small writes: delayed ACKs).
  void write(std::string_view bytes);

  std::uint64_t bytesReceived() const { return received_; }
  std::uint64_t bytesSent() const { return sent_; }

 protected:
  // At most n bytes into buffer; 0 when the peer has closed. Throws NetError.
  virtual std::size_t receiveSome(char* buffer, std::size_t n) = 0;
  virtual void sendAll(std::string_view bytes) = 0;
  // Bytes already read from the stream but not yet handed out (needed for STARTTLS: none may be
  // left when the handshake starts).
  std::size_t buffered() const { return end_ - begin_; }

 private:
  std::size_t fill();  // reads more into the buffer; throws Closed at the end of the stream

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t received_ = 0;
  std::uint64_t sent_ = 0;
};

// A channel over bytes in memory, handed out in pieces of at most chunkSize bytes so that
// readers meet every split of a line or a literal. What is written is kept.
class MemoryChannel : public Channel {
 public:
  explicit MemoryChannel(std::string input, std::size_t chunkSize = 4096);
  const std::string& written() const { return written_; }

 protected:
  std::size_t receiveSome(char* buffer, std::size_t n) override;
  void sendAll(std::string_view bytes) override;

 private:
  std::string input_;
  std::size_t position_ = 0;
  std::size_t chunkSize_;
  std::string written_;
};

}  // namespace plumeroc::net
