#include "net/pop3_reader.h"

#include "net/net_error.h"
#include "net/net_texts.h"

namespace plumeroc::net {
namespace {

// Progress is reported at this step so that a large message does not flood the window.
constexpr std::uint64_t kProgressStep = 32 * 1024;

// The text of a status line after its indicator and one blank.
std::string textAfter(std::string_view line, std::size_t skip) {
  std::string_view text = line.substr(skip);
  if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

}  // namespace

Pop3Reply readPop3Reply(Channel& channel, std::size_t maxLineLength) {
  const std::string_view line = channel.readLine(maxLineLength);
  if (line.substr(0, 3) == "+OK") return {true, textAfter(line, 3)};
  if (line.substr(0, 4) == "-ERR") return {false, textAfter(line, 4)};
  throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(line));
}

SaslReply readPop3SaslReply(Channel& channel, std::size_t maxLineLength) {
  const std::string_view line = channel.readLine(maxLineLength);
  if (line.substr(0, 3) == "+OK") return {SaslReply::Kind::Accepted, textAfter(line, 3)};
  if (line.substr(0, 4) == "-ERR") return {SaslReply::Kind::Refused, textAfter(line, 4)};
  if (line == "+" || line.substr(0, 2) == "+ ") return {SaslReply::Kind::Challenge, textAfter(line, 1)};
  throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(line));
}

void readPop3MultiLine(Channel& channel, std::size_t maxLineLength, std::size_t maxBytes,
                       const std::function<void(std::string_view line)>& onLine, const Progress& progress) {
  std::uint64_t bytes = 0;
  std::uint64_t reported = 0;
  // The end is CR LF "." CR LF and nothing else: a message may hold lone LFs, and a "." between
  // them is its own text, which the server did not stuff (for it, that is no line start).
  bool lineStart = true;  // the status line's CR LF comes before the first line
  for (;;) {
    bool endedByCrLf = false;
    std::string_view line = channel.readLine(maxLineLength, endedByCrLf);
    if (lineStart && endedByCrLf && line == ".") break;
    bytes += line.size() + (endedByCrLf ? 2 : 1);
    if (bytes > maxBytes) throw NetError(NetErrorKind::TooLarge, std::string(texts::kMessageTooLarge));
    if (lineStart && !line.empty() && line.front() == '.') line.remove_prefix(1);
    lineStart = endedByCrLf;
    onLine(line);
    if (progress && bytes - reported >= kProgressStep) {
      reported = bytes;
      progress(bytes);
    }
  }
  if (progress) progress(bytes);
}

}  // namespace plumeroc::net
