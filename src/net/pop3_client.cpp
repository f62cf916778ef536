/*
 * Speaks POP3 over the session's Connection. connect() reads the greeting and CAPA, then moves to
 * TLS with STLS when the server offers it, or when a secure account's server lists no
 * capabilities. It then logs in with USER/PASS or an OAuth2 token, and enables pipelining when
 * both the options and the server allow it. Public commands run inside guarded(): single answers
 * go through simpleCommand(), multi-line bodies through readLines() or readListing(). State kept
 * between calls is capabilities_, pipelining_ and listedSizes_; list() and messageSize() fill
 * listedSizes_ so that retrieveMany() can reserve message buffers ahead.
 */
#include "net/pop3_client.h"

#include <algorithm>
#include <charconv>

#include "net/net_error.h"
#include "net/net_texts.h"
#include "net/pop3_reader.h"
#include "net/sasl.h"
#include "text/case.h"

namespace plumeroc::net {
namespace {

// Commands sent ahead of their answers. They are short (RETR 123456 is 13 bytes), so a window
// this size stays far below any socket buffer and the server never blocks on us.
constexpr std::size_t kWindow = 128;
// A status line is read up to 65536 bytes, and the greeting, STLS, login, pipelined and QUIT
// replies all share this bound.
constexpr std::size_t kStatusLineLength = 64 * 1024;
// The most a listed size reserves ahead for one message.
constexpr std::uint64_t kMaxReserve = std::uint64_t{64} << 20;
// A line of LIST, UIDL (a unique id has at most 70 characters, RFC 1939) or CAPA.
constexpr std::size_t kListingLineLength = 1024;
// The longest AUTH command with its initial response (RFC 5034).
constexpr std::size_t kAuthLineLength = 255;

// True only when from_chars consumes the whole text: "320" parses, while "", "32x", "-1" for an
// unsigned T or a value past the range of T all fail.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// The blank-separated words of an answer.
std::vector<std::string_view> words(std::string_view text) {
  // Splits on spaces only and drops empty words, so "2  320 " gives {"2", "320"}. The views point
  // into text, so the caller must keep that string alive while using them.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

[[noreturn]] void badReply(std::string_view text) {
  throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(text));
}

// Used by numbered() below: ("TOP", 7, " 0") gives "TOP 7 0\r\n".
std::string withNumber(std::string_view verb, std::uint32_t n) { return std::string(verb) + ' ' + std::to_string(n); }

// A command of a pipelined run, with its line end.
std::string numbered(std::string_view verb, std::uint32_t n, std::string_view tail = {}) {
  return withNumber(verb, n) + std::string(tail) + "\r\n";
}

}  // namespace

Pop3Client::Pop3Client(Pop3Options options)
    : ClientSession(options.connection), options_(std::move(options)) {}

Pop3Client::~Pop3Client() = default;

// verb names the command in the error without its argument, so a refused "DELE 7" reports DELE.
// The reply text is returned for the caller to parse.
std::string Pop3Client::simpleCommand(std::string_view command, std::string_view verb) {
  Connection& c = live();
  c.write(std::string(command) + "\r\n");
  Pop3Reply reply = readPop3Reply(c, kStatusLineLength);
  if (!reply.ok)
    throw NetError(NetErrorKind::Refused, std::string(texts::kServerRefused) + std::string(verb) + " : " + serverText(reply.text));
  return std::move(reply.text);
}

void Pop3Client::readLines(const std::function<void(std::string_view)>& onLine, const Progress& progress) {
  readPop3MultiLine(live(), options_.maxLineLength, options_.maxMessageBytes, onLine, progress);
}

// Counts the listed lines and throws TooLarge on the first line past maxListedMessages: with a
// limit of 1000, the 1001st line throws after 1000 lines have reached onLine.
void Pop3Client::readListing(const std::function<void(std::string_view)>& onLine) {
  std::size_t count = 0;
  readPop3MultiLine(live(), kListingLineLength, options_.maxMessageBytes, [&](std::string_view line) {
    if (++count > options_.maxListedMessages)
      throw NetError(NetErrorKind::TooLarge, std::string(texts::kListingTooLong) + std::to_string(options_.maxListedMessages) +
                                                 std::string(texts::kListingTooLongEnd));
    onLine(line);
  });
}

void Pop3Client::readCapabilities() {
  // Cleared first, so a -ERR to CAPA leaves the list empty.
  capabilities_.clear();
  Connection& c = live();
  c.write("CAPA\r\n");
  if (!readPop3Reply(c, kStatusLineLength).ok) return;  // a server of before RFC 2449
  std::size_t count = 0;
  readPop3MultiLine(c, kListingLineLength, options_.maxMessageBytes, [&](std::string_view line) {
    // Lines past the first 1000 are still read, which keeps the stream in step, but they are not
    // stored.
    if (++count <= 1000) capabilities_.emplace_back(line);
  });
}

void Pop3Client::connect(const MailServer& server, bool login) {
  // The previous session and all per-connection state are dropped first, so a failed connect
  // leaves no stale capabilities, sizes or pipelining.
  disconnect();
  capabilities_.clear();
  pipelining_ = false;
  listedSizes_.clear();
  guarded([&] {
    connection_ = Connection::open(server.host, server.port, options_.connection);
    Connection& c = *connection_;
    // Implicit TLS starts before the greeting, which the server then sends inside TLS.
    if (server.usesImplicitTls(kPop3TlsPort)) c.startTls();
    const Pop3Reply greeting = readPop3Reply(c, kStatusLineLength);
    if (!greeting.ok) throw NetError(NetErrorKind::Refused, std::string(texts::kBadGreeting) + serverText(greeting.text));
    readCapabilities();
    // Compares only the first word and ignores case, so "SASL PLAIN" matches SASL and "stls"
    // matches STLS.
    const auto offers = [&](std::string_view name) {
      return std::any_of(capabilities_.begin(), capabilities_.end(), [&](const std::string& capability) {
        const auto first = words(capability);
        return !first.empty() && text::equalsIgnoreCase(first[0], name);
      });
    };
    // When secure is set and there are no capabilities (CAPA refused or empty), STLS is tried
    // anyway; a refusal then aborts the login instead of going on in clear.
    if (!c.isTls() && (offers("STLS") || (server.secure && capabilities_.empty()))) {
      c.write("STLS\r\n");
      // A refusal may be an attacker's, who took TLS off: the login never goes on in clear.
      const Pop3Reply reply = readPop3Reply(c, kStatusLineLength);
      if (!reply.ok) throw NetError(NetErrorKind::Tls, std::string(texts::kStartTlsRefused) + serverText(reply.text));
      c.startTls();
      readCapabilities();  // they may change once protected (RFC 2595)
    }
    // Never a password in clear when TLS was asked for.
    if (server.secure && !c.isTls()) throw NetError(NetErrorKind::Tls, std::string(texts::kTlsRequired));
    // Without login, pipelining_ stays false, so pipeline() sends one command at a time on this
    // connection.
    if (!login) return;
    if (!server.accessToken.empty()) {
      authenticateWithToken(server);
    } else {
      // USER is sent, then PASS. The first refusal throws Authentication, so PASS is never sent
      // after a refused USER.
      for (const auto& [command, value] : {std::pair<std::string_view, const std::string*>{"USER ", &server.user},
                                           {"PASS ", &server.password}}) {
        c.write(std::string(command) + *value + "\r\n");
        const Pop3Reply reply = readPop3Reply(c, kStatusLineLength);
        if (!reply.ok) throw NetError(NetErrorKind::Authentication, std::string(texts::kLoginRefused) + serverText(reply.text));
      }
    }
    pipelining_ = options_.pipelining && offers("PIPELINING");
  });
}

void Pop3Client::authenticateWithToken(const MailServer& server) {
  // The mechanisms are the words after SASL in CAPA (RFC 2449).
  std::vector<std::string> mechanisms;
  // Each SASL line adds its remaining words: "SASL PLAIN XOAUTH2" adds PLAIN and XOAUTH2.
  for (const auto& capability : capabilities_) {
    const auto w = words(capability);
    if (!w.empty() && text::equalsIgnoreCase(w[0], "SASL")) mechanisms.insert(mechanisms.end(), w.begin() + 1, w.end());
  }
  Connection& c = live();
  const auto respond = [&](const std::string& line) {
    c.write(line + "\r\n");
    return readPop3SaslReply(c, kStatusLineLength);
  };
  // The shared routine receives the offered mechanisms, the "AUTH " prefix and the 255-byte bound,
  // and talks to the server only through respond.
  net::authenticateWithToken(server, mechanisms, "AUTH ", kAuthLineLength, respond);
}

Pop3Stat Pop3Client::stat() {
  return guarded([&] {
    const std::string text = simpleCommand("STAT", "STAT");
    const auto w = words(text);
    Pop3Stat result;
    // The reply needs two numeric words: "2 320" gives count 2 and size 320, while one word or "2
    // abc" is a Protocol error.
    if (w.size() < 2 || !parseNumber(w[0], result.count) || !parseNumber(w[1], result.size)) badReply(text);
    return result;
  });
}

std::uint64_t Pop3Client::messageSize(std::uint32_t number) {
  return guarded([&] {
    const std::string text = simpleCommand(withNumber("LIST", number), "LIST");
    const auto w = words(text);
    std::uint64_t size = 0;
    // The reply "7 4321" gives 4321; the first word is not compared with number. The size is
    // cached for a later retrieveMany().
    if (w.size() < 2 || !parseNumber(w[1], size)) badReply(text);
    listedSizes_[number] = size;
    return size;
  });
}

std::vector<Pop3Listing> Pop3Client::list() {
  return guarded([&] {
    simpleCommand("LIST", "LIST");
    std::vector<Pop3Listing> result;
    readListing([&](std::string_view line) {
      const auto w = words(line);
      Pop3Listing item;
      if (w.size() < 2 || !parseNumber(w[0], item.number) || !parseNumber(w[1], item.size)) badReply(line);
      result.push_back(item);
    });
    // Replaced as a whole, so sizes of messages that are no longer listed do not linger.
    listedSizes_.clear();
    for (const auto& item : result) listedSizes_[item.number] = item.size;
    return result;
  });
}

// receive(i) must consume exactly the answer to command(i), in order. Without pipelining, each
// command waits for its answer before the next is sent.
void Pop3Client::pipeline(std::size_t count, const std::function<std::string(std::size_t)>& command,
                          const std::function<void(std::size_t)>& receive) {
  Connection& c = live();
  if (!pipelining_) {
    for (std::size_t i = 0; i < count; ++i) {
      c.write(command(i));
      receive(i);
    }
    return;
  }
  std::size_t sent = 0;
  std::string batch;
  for (std::size_t done = 0; done < count; ++done) {
    // Refill when half the window has been answered: few writes, never an idle server.
    if (sent < count && sent - done <= kWindow / 2) {
      batch.clear();
      while (sent < count && sent - done < kWindow) batch += command(sent++);
      c.write(batch);
    }
    receive(done);
  }
}

void Pop3Client::readMessages(const std::vector<std::uint32_t>& numbers, std::string_view verb, std::string_view tail,
                              bool retrieval, const std::function<void(Pop3Message&)>& onMessage,
                              const std::function<void(std::uint32_t, std::uint64_t)>& progress) {
  // A message is handed over only once the status line after it reads well: when that line does
  // not parse, the stream went out of step somewhere in the message (bytes too many, a "." the
  // server did not stuff), which must not pass for whole. A retrieval's last message gets that
  // line from a NOOP sent with the run.
  Pop3Message current, held;
  bool holding = false;
  // Only retrievals end with a NOOP; a TOP run hands over its last header unconfirmed, after the
  // run.
  const bool confirmLast = retrieval && !numbers.empty();
  pipeline(
      numbers.size() + (confirmLast ? 1 : 0),
      [&](std::size_t i) { return i < numbers.size() ? numbered(verb, numbers[i], tail) : std::string("NOOP\r\n"); },
      [&](std::size_t i) {
        // The status line of answer i is read before message i−1 is handed over, so a failure
        // while reading it keeps that message back.
        const Pop3Reply reply = readPop3Reply(live(), kStatusLineLength);
        if (holding) {
          holding = false;
          onMessage(held);
        }
        if (i == numbers.size()) return;  // the NOOP
        current.number = numbers[i];
        current.lines.clear();
        current.ok = reply.ok;
        // A refused number is still delivered in order, with ok false, no lines and the server's
        // text.
        current.error = reply.ok ? std::string() : serverText(reply.text);
        if (reply.ok) {
          Progress each;
          if (progress) each = [&](std::uint64_t bytes) { progress(current.number, bytes); };
          // The server's size is only a hint: bounded, and the buffer still grows past it.
          if (const auto listed = listedSizes_.find(current.number); retrieval && listed != listedSizes_.end())
            current.lines.reserve(static_cast<std::size_t>(
                std::min<std::uint64_t>(listed->second, std::min<std::uint64_t>(options_.maxMessageBytes, kMaxReserve))));
          // The reservation above takes the least of the listed size, maxMessageBytes and 64 MiB:
          // a message listed at 200 MB reserves at most 64 MiB, and one listed at 30 KB reserves
          // 30 KB.
          readLines([&](std::string_view line) { current.lines.push_back(line); }, each);
        }
        // current moves into held without copying its lines, and takes over the previous held's
        // storage.
        std::swap(current, held);
        holding = true;
      });
  // A message is still held here only when no NOOP followed, as in headers().
  if (holding) onMessage(held);
}

void Pop3Client::headers(const std::vector<std::uint32_t>& numbers, const std::function<void(Pop3Message&)>& onHeader) {
  // TOP n 0 asks for the header and no body lines; retrieval false means no closing NOOP and no
  // reservation.
  guarded([&] { readMessages(numbers, "TOP", " 0", false, onHeader, {}); });
}

std::vector<std::string> Pop3Client::header(std::uint32_t number) {
  return guarded([&] {
    std::vector<std::string> lines;
    simpleCommand(withNumber("TOP", number) + " 0", "TOP");
    readLines([&](std::string_view line) { lines.emplace_back(line); });
    return lines;
  });
}

void Pop3Client::retrieve(std::uint32_t number, const std::function<void(std::string_view line)>& onLine,
                          const Progress& progress) {
  guarded([&] {
    simpleCommand(withNumber("RETR", number), "RETR");
    readLines(onLine, progress);
  });
}

std::vector<std::string> Pop3Client::retrieve(std::uint32_t number, const Progress& progress) {
  std::vector<std::string> lines;
  retrieve(number, [&](std::string_view line) { lines.emplace_back(line); }, progress);
  return lines;
}

void Pop3Client::retrieveMany(const std::vector<std::uint32_t>& numbers,
                              const std::function<void(Pop3Message&)>& onMessage,
                              const std::function<void(std::uint32_t, std::uint64_t)>& progress) {
  guarded([&] { readMessages(numbers, "RETR", {}, true, onMessage, progress); });
}

void Pop3Client::remove(std::uint32_t number) {
  guarded([&] {
    simpleCommand(withNumber("DELE", number), "DELE");
  });
}

std::vector<std::string> Pop3Client::removeMany(const std::vector<std::uint32_t>& numbers) {
  return guarded([&] {
    // One entry per number, empty on success. A -ERR without text is recorded as "-ERR", so a
    // failure never leaves an empty entry.
    std::vector<std::string> errors(numbers.size());
    pipeline(
        numbers.size(), [&](std::size_t i) { return numbered("DELE", numbers[i]); },
        [&](std::size_t i) {
          const Pop3Reply reply = readPop3Reply(live(), kStatusLineLength);
          if (!reply.ok) errors[i] = reply.text.empty() ? std::string("-ERR") : serverText(reply.text);
        });
    return errors;
  });
}

std::vector<Pop3Uid> Pop3Client::uidl() {
  return guarded([&] {
    simpleCommand("UIDL", "UIDL");
    std::vector<Pop3Uid> result;
    readListing([&](std::string_view line) {
      const auto w = words(line);
      Pop3Uid item;
      // The number must parse; the uid is the second word as sent, unchecked.
      if (w.size() < 2 || !parseNumber(w[0], item.number)) badReply(line);
      item.uid = std::string(w[1]);
      result.push_back(std::move(item));
    });
    return result;
  });
}

std::string Pop3Client::uidl(std::uint32_t number) {
  return guarded([&] {
    const std::string text = simpleCommand(withNumber("UIDL", number), "UIDL");
    const auto w = words(text);
    // Only the second word is returned; the first is not compared with number.
    if (w.size() < 2) badReply(text);
    return std::string(w[1]);
  });
}

bool Pop3Client::quit() {
  // Errors while sending QUIT are swallowed and the connection is dropped either way; the result
  // says only whether the server answered +OK.
  if (!connection_) return false;
  bool acknowledged = false;
  try {
    connection_->write("QUIT\r\n");
    acknowledged = readPop3Reply(*connection_, kStatusLineLength).ok;
  } catch (const NetError&) {
  }
  connection_.reset();
  return acknowledged;
}

}  // namespace plumeroc::net
