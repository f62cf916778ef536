/*
 * Implements IMAP commands over one Connection and the ImapReader bound to it, both created by
 * connect and dropped by disconnect. connect reads the greeting, gathers capabilities, moves to
 * TLS and logs in with a password or an access token. After that, every operation goes through
 * run: it tags one command, sends each argument as an atom, a quoted string or a literal, and
 * returns the untagged responses that arrive before the tagged completion. The public operations
 * wrap their work in guarded and pick items out of those responses. capabilities_ is refreshed
 * from untagged CAPABILITY responses or from the completion's code kept in lastCode_, and offers()
 * reads it to choose LITERAL+, SASL-IR and STARTTLS.
 */
#include "net/imap_client.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "net/net_error.h"
#include "net/net_texts.h"
#include "net/sasl.h"
#include "text/case.h"

namespace plumeroc::net {
namespace {

// A string goes in double quotes only when it is at most 1000 bytes of 7-bit ASCII with no NUL, CR
// or LF. Anything else must be sent by run as a literal.
bool quotable(std::string_view s) {
  return s.size() <= 1000 && std::all_of(s.begin(), s.end(), [](char c) {
           const auto b = static_cast<unsigned char>(c);
           return b != 0 && b != '\r' && b != '\n' && b < 128;
         });
}

// Only quotes and backslashes are escaped. For example, a"b becomes "a\"b".
std::string quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// True only when from_chars consumes the whole non-empty text. "12x" returns false, although
// from_chars has already stored 12 in out, and an overflowing value also returns false.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Used when a FETCH completed OK but none of its responses held the item for the asked message.
[[noreturn]] void notFound(std::string_view verb) {
  throw NetError(NetErrorKind::Refused, std::string(texts::kServerRefused) + std::string(verb) + " : message introuvable");
}

// Inside ImapClient members, the member fetchItem hides the namespace-scope function of the same
// name, so members reach the item lookup through this wrapper.
ImapValue* fetchValue(ImapResponse& response, std::string_view name) { return fetchItem(response, name); }

}  // namespace

// A FETCH response's first value is a list of alternating names and values, such as (UID 42
// RFC822.SIZE 1234). The loop steps by two and matches names case-insensitively, so the first
// match wins and a trailing name with no value is ignored.
ImapValue* fetchItem(ImapResponse& response, std::string_view name) {
  if (response.keyword != "FETCH" || response.values.empty() || response.values[0].type != ImapValue::Type::List)
    return nullptr;
  auto& items = response.values[0].items;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2)
    if (items[i].isAtom(name)) return &items[i + 1];
  return nullptr;
}

// Works on a sorted, deduplicated copy and folds each run of consecutive numbers into first:last.
// For example, {9,1,2,3,3,5,8} gives 1:3,5,8:9, and a run of one number is written alone.
std::string imapSequenceSet(std::vector<std::uint32_t> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::string out;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += ',';
    out += std::to_string(numbers[i]);
    if (j > i) out += ':' + std::to_string(numbers[j]);
    i = j + 1;
  }
  return out;
}

ImapClient::ImapClient(ImapOptions options)
    : ClientSession(options.connection), options_(std::move(options)) {}

ImapClient::~ImapClient() = default;

std::vector<ImapResponse> ImapClient::run(std::string_view verb, const std::vector<Arg>& args, const Progress& progress,
                                          const Stream& stream) {
  Connection& c = live();
  // Cleared first so that a refused command leaves no earlier code behind for readCapabilities.
  lastCode_.clear();
  const std::string tag = nextTag();

  // A synchronising literal waits for the server's "+" before its bytes; LITERAL+ does not.
  const bool literalPlus = offers("LITERAL+");
  // The command is split after each synchronising literal, and a segment that ends in "{n}\r\n" is
  // sent only after the server's "+". For example, a password holding a CR gives "A3 LOGIN "user"
  // {5}\r\n", then its five bytes plus "\r\n".
  std::vector<std::string> segments;
  std::string current = tag + " " + std::string(verb);
  for (const auto& arg : args) {
    current += ' ';
    // Plain arguments such as sequence sets and parenthesised item lists are sent exactly as
    // given, with no escaping.
    if (!arg.string) {
      current += arg.text;
    } else if (quotable(arg.text)) {
      current += quote(arg.text);
    } else if (literalPlus) {
      // With LITERAL+, "{n+}" announces the bytes and they follow in the same segment without
      // waiting for the server.
      current += "{" + std::to_string(arg.text.size()) + "+}\r\n" + arg.text;
    } else {
      current += "{" + std::to_string(arg.text.size()) + "}\r\n";
      segments.push_back(std::move(current));
      // The next segment starts with the literal's own bytes, so the next space or the final CRLF
      // follows them directly.
      current = arg.text;
    }
  }
  current += "\r\n";
  segments.push_back(std::move(current));

  std::vector<ImapResponse> untagged;
  // Refusing LOGIN gives Authentication, so callers can tell a bad password from other refusals;
  // any other verb gives Refused with the verb in the message.
  const auto refused = [&](const ImapResponse& r) {
    const bool login = verb == "LOGIN";
    return NetError(login ? NetErrorKind::Authentication : NetErrorKind::Refused,
                    login ? std::string(texts::kLoginRefused) + serverText(r.text)
                          : std::string(texts::kServerRefused) + std::string(verb) + " : " + serverText(r.text));
  };
  // After each segment is written, responses are read until a "+" or the tagged completion.
  // Untagged responses are gathered the same way whether the loop is waiting for a "+" or for the
  // end.
  for (std::size_t i = 0; i < segments.size(); ++i) {
    c.write(segments[i]);
    const bool waitForContinuation = i + 1 < segments.size();
    for (;;) {
      ImapResponse r = reader_->read(progress);
      if (r.kind == ImapResponse::Kind::Continuation) {
        if (waitForContinuation) break;
        // A "+" after the last segment has nothing left to answer, so it is treated as a malformed
        // reply.
        throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + "+ " + serverText(r.text));
      }
      if (r.kind == ImapResponse::Kind::Tagged) {
        // A completion carrying another tag means requests and replies are out of step.
        if (r.tag != tag) throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(r.tag));
        if (r.keyword != "OK") throw refused(r);
        lastCode_ = std::move(r.code);
        // Reaching this point means the completion was OK but came before the remaining literals
        // were sent, so it is still treated as a malformed reply.
        if (waitForContinuation) throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(r.text));
        return untagged;
      }
      // Streamed responses are handed over one at a time and never counted against maxResponses.
      if (stream) {
        stream(r);
        continue;
      }
      if (untagged.size() >= options_.limits.maxResponses)
        throw NetError(NetErrorKind::TooLarge, std::string(texts::kReplyTooLarge));
      untagged.push_back(std::move(r));
    }
  }
  return untagged;  // not reached: the loop ends with the tagged response
}

// Pre-increment makes the first tag A1. connect does not reset tag_, so tags keep counting across
// reconnections.
std::string ImapClient::nextTag() { return "A" + std::to_string(++tag_); }

void ImapClient::authenticateWithToken(const MailServer& server) {
  std::vector<std::string> mechanisms;
  for (const auto& capability : capabilities_)
    if (text::startsWithIgnoreCase(capability, "AUTH=")) mechanisms.push_back(capability.substr(5));
  Connection& c = live();
  const std::string tag = nextTag();
  lastCode_.clear();
  std::vector<ImapResponse> untagged;
  // Writes the given line plus CRLF and reads until a "+", returned as a Challenge, or the tagged
  // completion. Untagged responses seen meanwhile are kept, capped like in run, for
  // readCapabilities.
  const auto exchange = [&](const std::string& line) {
    c.write(line + "\r\n");
    for (;;) {
      ImapResponse r = reader_->read();
      if (r.kind == ImapResponse::Kind::Continuation) return SaslReply{SaslReply::Kind::Challenge, r.text};
      if (r.kind == ImapResponse::Kind::Tagged) {
        if (r.tag != tag) throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(r.tag));
        // A NO or BAD is returned as Refused, with keyword and text, instead of thrown; the caller
        // decides what to do.
        if (r.keyword != "OK") return SaslReply{SaslReply::Kind::Refused, r.keyword + " " + r.text};
        lastCode_ = std::move(r.code);
        return SaslReply{SaslReply::Kind::Accepted, r.text};
      }
      if (untagged.size() >= options_.limits.maxResponses)
        throw NetError(NetErrorKind::TooLarge, std::string(texts::kReplyTooLarge));
      untagged.push_back(std::move(r));
    }
  };
  // With SASL-IR (RFC 4959) the initial response goes with the command, else after "+".
  net::authenticateWithToken(server, mechanisms, tag + " AUTHENTICATE ",
                             offers("SASL-IR") ? std::numeric_limits<std::size_t>::max() : 0, exchange);
  readCapabilities(untagged);
}

// First the completion code's list replaces capabilities_, then each untagged CAPABILITY response
// replaces it again, so the last one wins. With neither, the list stays as it was. Words are
// upper-cased: a code "CAPABILITY imap4rev1 IDLE" gives IMAP4REV1 and IDLE.
void ImapClient::readCapabilities(const std::vector<ImapResponse>& responses) {
  // Servers often tell them in the code of the command's completion: [CAPABILITY IMAP4rev1 ...]
  if (text::startsWithIgnoreCase(lastCode_, "CAPABILITY ")) {
    capabilities_.clear();
    // 11 is the length of "CAPABILITY ".
    std::string_view rest = std::string_view(lastCode_).substr(11);
    while (!rest.empty()) {
      const auto blank = rest.find(' ');
      // blank == 0 means a doubled space and is skipped. When no blank remains (npos), substr
      // takes the rest as the last word.
      if (blank != 0) capabilities_.push_back(text::toUpperCp1252(rest.substr(0, blank)));
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
  }
  for (const auto& r : responses) {
    if (r.keyword != "CAPABILITY") continue;
    capabilities_.clear();
    for (const auto& v : r.values) capabilities_.push_back(text::toUpperCp1252(v.text));
  }
}

// An exact, case-sensitive match, so the argument must be in upper case, as readCapabilities
// stores it.
bool ImapClient::offers(std::string_view capability) const {
  return std::find(capabilities_.begin(), capabilities_.end(), capability) != capabilities_.end();
}

std::vector<std::string> ImapClient::capability() {
  return guarded([&] {
    readCapabilities(run("CAPABILITY"));
    return capabilities_;
  });
}

void ImapClient::connect(const MailServer& server, bool login) {
  // Any earlier connection and reader are dropped, and its capabilities cleared, so nothing from a
  // previous server carries over.
  disconnect();
  capabilities_.clear();
  guarded([&] {
    connection_ = Connection::open(server.host, server.port, options_.connection);
    // The reader is bound to the new connection before the first read.
    reader_ = std::make_unique<ImapReader>(*connection_, options_.limits);
    Connection& c = *connection_;
    // With implicit TLS, the handshake comes before the greeting is read.
    if (server.usesImplicitTls(kImapTlsPort)) c.startTls();
    const ImapResponse greeting = reader_->read();
    // Only an untagged OK or PREAUTH greeting is accepted; a BYE or anything else is refused.
    if (greeting.kind != ImapResponse::Kind::Untagged || (greeting.keyword != "OK" && greeting.keyword != "PREAUTH"))
      throw NetError(NetErrorKind::Refused, std::string(texts::kBadGreeting) + serverText(greeting.text));
    readCapabilities(run("CAPABILITY"));
    // STARTTLS is used whenever a clear connection is offered it, even without the secure flag.
    if (!c.isTls() && offers("STARTTLS")) {
      run("STARTTLS");
      c.startTls();
      readCapabilities(run("CAPABILITY"));  // never trust what was said in clear
    }
    // Never a password in clear when TLS was asked for.
    if (server.secure && !c.isTls()) throw NetError(NetErrorKind::Tls, std::string(texts::kTlsRequired));
    // PREAUTH means the server has already authenticated the session.
    if (greeting.keyword == "PREAUTH" || !login) return;
    // An access token takes precedence over the password.
    if (!server.accessToken.empty()) {
      authenticateWithToken(server);
      return;
    }
    // Checked before LOGIN, so the password is never sent when the server forbids that command.
    if (offers("LOGINDISABLED")) throw NetError(NetErrorKind::Authentication, std::string(texts::kLoginDisabled));
    const auto after = run("LOGIN", {{server.user, true}, {server.password, true}});
    readCapabilities(after);
  });
}

// Each LIST response reads (attributes) delimiter name. Responses with fewer than three values, or
// no attribute list, are skipped. A NIL delimiter arrives with empty text, and names stay in the
// server's form.
std::vector<ImapFolder> ImapClient::list(std::string_view reference, std::string_view pattern) {
  return guarded([&] {
    std::vector<ImapFolder> folders;
    for (const auto& r : run("LIST", {{std::string(reference), true}, {std::string(pattern), true}})) {
      if (r.keyword != "LIST" || r.values.size() < 3 || r.values[0].type != ImapValue::Type::List) continue;
      ImapFolder folder;
      for (const auto& a : r.values[0].items) folder.attributes.push_back(a.text);
      folder.delimiter = r.values[1].text;
      folder.name = r.values[2].text;
      folders.push_back(std::move(folder));
    }
    return folders;
  });
}

ImapMailbox ImapClient::select(std::string_view folder) {
  return guarded([&] {
    ImapMailbox mailbox;
    for (const auto& r : run("SELECT", {{std::string(folder), true}})) {
      // "* 5 EXISTS" carries the count as the response number. UIDVALIDITY comes in an untagged
      // OK's code, where substr(12) skips "UIDVALIDITY ". Values that are not reported stay 0.
      if (r.keyword == "EXISTS" && r.number) mailbox.exists = *r.number;
      if (r.keyword == "OK" && text::startsWithIgnoreCase(r.code, "UIDVALIDITY "))
        parseNumber(std::string_view(r.code).substr(12), mailbox.uidValidity);
    }
    return mailbox;
  });
}

std::string ImapClient::fetchItem(bool byUid, std::uint32_t id, std::string_view item, const Progress& progress) {
  return guarded([&] {
    // By UID, the item list also asks for UID, so each response can be matched to the asked
    // message. For example, "UID FETCH 42 (UID RFC822.SIZE)" expects "* 7 FETCH (UID 42
    // RFC822.SIZE 1234)".
    const std::string what = byUid ? "(UID " + std::string(item) + ")" : "(" + std::string(item) + ")";
    auto responses = run(byUid ? "UID FETCH" : "FETCH", {{std::to_string(id)}, {what}}, progress);
    for (auto& r : responses) {
      if (byUid) {
        const ImapValue* uid = fetchValue(r, "UID");
        // The UID is compared as text, so a response about another message, such as an unsolicited
        // flag change, is skipped.
        if (!uid || uid->text != std::to_string(id)) continue;
      } else if (!r.number || *r.number != id) {
        continue;
      }
      // The first matching response's item is moved out; later duplicates are ignored.
      if (ImapValue* v = fetchValue(r, item)) return std::move(v->text);
    }
    notFound("FETCH");
  });
}

std::string ImapClient::fetchHeader(std::uint32_t number) { return fetchItem(false, number, "RFC822.HEADER", {}); }

std::string ImapClient::fetchMessage(std::uint32_t number, const Progress& progress) {
  return fetchItem(false, number, "RFC822", progress);
}

std::uint64_t ImapClient::fetchSize(std::uint32_t number) {
  const std::string text = fetchItem(false, number, "RFC822.SIZE", {});
  std::uint64_t size = 0;
  // The size item must be plain decimal digits; anything else is a malformed reply.
  if (!parseNumber(text, size)) throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(text));
  return size;
}

std::string ImapClient::fetchHeaderByUid(std::uint32_t uid) { return fetchItem(true, uid, "RFC822.HEADER", {}); }

std::string ImapClient::fetchMessageByUid(std::uint32_t uid, const Progress& progress) {
  return fetchItem(true, uid, "RFC822", progress);
}

std::uint64_t ImapClient::fetchSizeByUid(std::uint32_t uid) {
  const std::string text = fetchItem(true, uid, "RFC822.SIZE", {});
  std::uint64_t size = 0;
  if (!parseNumber(text, size)) throw NetError(NetErrorKind::Protocol, std::string(texts::kBadReply) + serverText(text));
  return size;
}

std::vector<ImapFetched> ImapClient::fetchHeaders(std::uint32_t first, std::uint32_t last) {
  return guarded([&] {
    std::vector<ImapFetched> out;
    // Sequence numbers start at 1, so a zero or reversed range returns an empty list and sends
    // nothing.
    if (first == 0 || last < first) return out;
    auto responses = run("FETCH", {{std::to_string(first) + ":" + std::to_string(last)}, {"(UID RFC822.HEADER)"}});
    for (auto& r : responses) {
      ImapValue* header = fetchValue(r, "RFC822.HEADER");
      if (!header || !r.number) continue;
      ImapFetched item;
      item.number = *r.number;
      // The UID stays 0 when the response has none. The results are then sorted by sequence
      // number, whatever order the server answered in.
      if (const ImapValue* uid = fetchValue(r, "UID")) parseNumber(uid->text, item.uid);
      item.data = std::move(header->text);
      out.push_back(std::move(item));
    }
    std::sort(out.begin(), out.end(), [](const ImapFetched& a, const ImapFetched& b) { return a.number < b.number; });
    return out;
  });
}

std::vector<std::uint32_t> ImapClient::uidSearchAll() {
  return guarded([&] {
    std::vector<std::uint32_t> uids;
    for (const auto& r : run("UID SEARCH", {{"ALL"}})) {
      if (r.keyword != "SEARCH") continue;
      // The values of a SEARCH response are numbers; any that does not parse is skipped. There is
      // no sorting or deduplication.
      for (const auto& v : r.values) {
        std::uint32_t uid = 0;
        if (parseNumber(v.text, uid)) uids.push_back(uid);
      }
    }
    return uids;
  });
}

std::vector<std::uint32_t> ImapClient::uidSearch(std::string_view criteria) {
  return guarded([&] {
    std::vector<std::uint32_t> uids;
    // The criteria go unquoted as one plain argument, so they must already be IMAP search syntax,
    // such as UNSEEN.
    for (const auto& r : run("UID SEARCH", {{std::string(criteria)}})) {
      if (r.keyword != "SEARCH") continue;
      for (const auto& v : r.values) {
        std::uint32_t uid = 0;
        if (parseNumber(v.text, uid)) uids.push_back(uid);
      }
    }
    return uids;
  });
}

ImapMailbox ImapClient::status(std::string_view folder) {
  return guarded([&] {
    ImapMailbox mailbox;
    for (const auto& r : run("STATUS", {{std::string(folder), true}, {"(MESSAGES UIDVALIDITY)"}})) {
      // For "* STATUS name (MESSAGES 12 UIDVALIDITY 7)", the second value holds the pairs. The
      // listed name is not compared with the folder asked for.
      if (r.keyword != "STATUS" || r.values.size() < 2 || r.values[1].type != ImapValue::Type::List) continue;
      const auto& items = r.values[1].items;
      for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].isAtom("MESSAGES")) parseNumber(items[i + 1].text, mailbox.exists);
        if (items[i].isAtom("UIDVALIDITY")) parseNumber(items[i + 1].text, mailbox.uidValidity);
      }
    }
    return mailbox;
  });
}

void ImapClient::uidFetch(std::string_view uidSet, std::string_view items, const UidFetchHandler& each,
                          const Progress& progress) {
  guarded([&] {
    // UID is added to the items so every message's response names it. Responses with no UID, or
    // UID 0, are skipped, and run returns nothing because everything was streamed.
    run("UID FETCH", {{std::string(uidSet)}, {"(UID " + std::string(items) + ")"}}, progress, [&](ImapResponse& r) {
      std::uint32_t uid = 0;
      if (const ImapValue* v = fetchValue(r, "UID"); v && parseNumber(v->text, uid) && uid != 0) each(uid, r);
    });
  });
}

void ImapClient::uidMarkDeleted(const std::vector<std::uint32_t>& uids) {
  if (uids.empty()) return;
  // SILENT asks the server not to echo the new flags back as FETCH responses.
  guarded([&] { run("UID STORE", {{imapSequenceSet(uids)}, {"+FLAGS.SILENT (\\Deleted)"}}); });
}

void ImapClient::uidExpunge(const std::vector<std::uint32_t>& uids) {
  if (uids.empty()) return;
  guarded([&] { run("UID EXPUNGE", {{imapSequenceSet(uids)}}); });
}

void ImapClient::uidCopy(const std::vector<std::uint32_t>& uids, std::string_view folder) {
  if (uids.empty()) return;
  guarded([&] { run("UID COPY", {{imapSequenceSet(uids)}, {std::string(folder), true}}); });
}

void ImapClient::uidMove(const std::vector<std::uint32_t>& uids, std::string_view folder) {
  if (uids.empty()) return;
  guarded([&] { run("UID MOVE", {{imapSequenceSet(uids)}, {std::string(folder), true}}); });
}

void ImapClient::markDeleted(const std::vector<std::uint32_t>& numbers) {
  if (numbers.empty()) return;
  // Without SILENT, the server's FETCH echoes are gathered by run, counted against maxResponses,
  // then discarded here.
  guarded([&] { run("STORE", {{imapSequenceSet(numbers)}, {"+FLAGS (\\Deleted)"}}); });
}

void ImapClient::expunge() {
  // The untagged EXPUNGE responses are discarded.
  guarded([&] { run("EXPUNGE"); });
}

void ImapClient::copy(const std::vector<std::uint32_t>& numbers, std::string_view folder) {
  if (numbers.empty()) return;
  guarded([&] { run("COPY", {{imapSequenceSet(numbers)}, {std::string(folder), true}}); });
}

void ImapClient::create(std::string_view folder) {
  guarded([&] { run("CREATE", {{std::string(folder), true}}); });
}

void ImapClient::rename(std::string_view from, std::string_view to) {
  guarded([&] { run("RENAME", {{std::string(from), true}, {std::string(to), true}}); });
}

void ImapClient::remove(std::string_view folder) {
  guarded([&] { run("DELETE", {{std::string(folder), true}}); });
}

void ImapClient::logout() {
  if (!connection_) return;
  // A BYE arriving before the tagged OK is just another untagged response. Any NetError is
  // swallowed, so disconnect always runs.
  try {
    run("LOGOUT");
  } catch (const NetError&) {
  }
  disconnect();
}

void ImapClient::disconnect() {
  // The reader holds a reference to *connection_, so it goes first.
  reader_.reset();
  connection_.reset();
}

}  // namespace plumeroc::net
