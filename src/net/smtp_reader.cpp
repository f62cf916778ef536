/*
 * Reads one SMTP reply line by line from a Channel: every line must open with the same code of
 * 200–599, a hyphen after the code asks for another line, and a space or the line's end closes the
 * reply.
 */
#include "net/smtp_reader.h"

#include "net/net_error.h"
#include "net/net_texts.h"

namespace plumeroc::net {

// The code, then each line after a blank, so 550 with lines "a" and "b" gives "550 a b" before
// serverText.
std::string SmtpReply::text() const {
  std::string out = std::to_string(code);
  for (const auto& line : lines) {
    out += ' ';
    out += line;
  }
  return serverText(out);
}

SmtpReply readSmtpReply(Channel& channel, std::size_t maxLineLength, std::size_t maxLines) {
  SmtpReply reply;
  for (;;) {
    const std::string_view line = channel.readLine(maxLineLength);
    const bool digits = line.size() >= 3 && line[0] >= '2' && line[0] <= '5' && line[1] >= '0' && line[1] <= '9' &&
                        line[2] >= '0' && line[2] <= '9';
    const bool separated = line.size() == 3 || line[3] == ' ' || line[3] == '-';
    if (!digits || !separated) throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(line));
    const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    if (reply.code != 0 && code != reply.code)
      throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(line));
    reply.code = code;
    if (reply.lines.size() >= maxLines) throw NetError(NetErrorKind::TooLarge, std::string(texts::kReplyTooLarge));
    // substr(4) drops the code and its separator; a bare "250" stores an empty text.
    reply.lines.emplace_back(line.size() > 4 ? line.substr(4) : std::string_view());
    if (line.size() == 3 || line[3] == ' ') return reply;
  }
}

}  // namespace plumeroc::net
