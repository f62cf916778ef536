/*
 * Reads an HTTP/1.1 response from a Channel: readHttpHead parses the status line and a bounded
 * number of header lines, and readHttpBody then chooses chunked decoding, an exact Content-Length
 * read, or reading to end of stream, in that order of precedence. Line length, header count and
 * body size are all capped, and malformed input raises a Protocol error quoting the offending
 * line.
 */
#include "net/http_reader.h"

#include <charconv>

#include "net/net_error.h"
#include "net/net_texts.h"
#include "text/case.h"

namespace plumeroc::net {
namespace {

constexpr std::size_t kMaxHeaderLine = 8 * 1024;
constexpr std::size_t kMaxHeaders = 100;

[[noreturn]] void bad(std::string_view line) {
  throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(line));
}

[[noreturn]] void tooLarge() { throw NetError(NetErrorKind::TooLarge, std::string(texts::kDownloadTooLarge)); }

}  // namespace

// Case-insensitive search returning the first header of that name, or null when none.
const std::string* HttpHead::header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (text::equalsIgnoreCase(n, name)) return &v;
  return nullptr;
}

bool HttpHead::chunked() const {
  const std::string* encoding = header("Transfer-Encoding");
  // Any Transfer-Encoding value that mentions chunked counts.
  return encoding && text::findIgnoreCase(*encoding, "chunked") != std::string::npos;
}

std::optional<std::size_t> HttpHead::contentLength() const {
  const std::string* length = header("Content-Length");
  // Content-Length is ignored when the body is chunked.
  if (!length || chunked()) return std::nullopt;
  const std::string_view digits = text::trim(*length);
  std::size_t n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) bad(*length);
  return n;
}

HttpHead readHttpHead(Channel& channel) {
  HttpHead head;
  const std::string_view status = channel.readLine(kMaxHeaderLine);
  // "HTTP/1.1 200 OK"
  if (status.size() < 12 || status.substr(0, 5) != "HTTP/" || status[8] != ' ') bad(status);
  const std::string_view code = status.substr(9, 3);
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), head.status);
  if (error != std::errc() || end != code.data() + 3 || head.status < 100 || head.status > 999) bad(status);
  // The reason phrase starts after the space at index 12; a status line of 12 or 13 characters has
  // none.
  if (status.size() > 13) head.reason = serverText(status.substr(13));
  for (;;) {
    const std::string_view line = channel.readLine(kMaxHeaderLine);
    // An empty line ends the head.
    if (line.empty()) break;
    if (head.headers.size() >= kMaxHeaders) throw NetError(NetErrorKind::TooLarge, std::string(texts::kReplyTooLarge));
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) bad(line);
    head.headers.emplace_back(std::string(line.substr(0, colon)), std::string(text::trim(line.substr(colon + 1))));
  }
  return head;
}

void readHttpBody(Channel& channel, const HttpHead& head, std::string& out, std::size_t maxBytes,
                  const Progress& progress) {
  // Limits count only bytes added by this call, so out may already hold data.
  const std::size_t start = out.size();
  if (head.chunked()) {
    for (;;) {
      const std::string_view line = channel.readLine(kMaxHeaderLine);
      // Chunk extensions after ; are dropped before the hex size is parsed, e.g. "1a;x=y" gives
      // 26.
      std::string_view hex = line.substr(0, line.find(';'));
      hex = text::trim(hex);
      std::size_t size = 0;
      const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), size, 16);
      if (error != std::errc() || end != hex.data() + hex.size() || hex.empty()) bad(line);
      if (size == 0) break;
      // Written as a subtraction so the chunk size plus the bytes so far cannot overflow.
      if (size > maxBytes - (out.size() - start)) tooLarge();
      const std::size_t before = out.size() - start;
      // Progress reports the body total so far, not just this chunk's bytes.
      channel.readExact(size, out, progress ? [&](std::uint64_t n) { progress(before + n); } : Progress());
      // Each chunk's data must be followed by an empty line.
      if (!channel.readLine(kMaxHeaderLine).empty()) bad(line);
    }
    // Trailer fields up to the empty line.
    for (std::size_t i = 0; !channel.readLine(kMaxHeaderLine).empty(); ++i)
      if (i >= kMaxHeaders) throw NetError(NetErrorKind::TooLarge, std::string(texts::kReplyTooLarge));
    return;
  }
  if (const auto length = head.contentLength()) {
    if (*length > maxBytes) tooLarge();
    channel.readExact(*length, out, progress);
    return;
  }
  // Neither chunked nor sized: read until the peer closes, up to maxBytes.
  channel.readToEnd(out, maxBytes, progress);
}

}  // namespace plumeroc::net
