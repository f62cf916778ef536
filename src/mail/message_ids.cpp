/*
 * Builds and reads the identifiers of mail headers and the threading between them. messageIdsOf
 * pulls bracketed identifiers out of a value, and joinReferences caps a chain at twenty.
 * newMessageId combines the clock, sixteen random bytes and a domain, and replyThreading derives a
 * reply's fields from its parent's identifier and references.
 */
#include "mail/message_ids.h"

#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <random>

namespace plumeroc::mail {
namespace {

// A header line holds at most 998 characters; an identifier is far shorter in practice.
constexpr std::size_t kMaxIdLength = 250;
// A long thread keeps its first identifier and the latest ones: enough for every reader to find
// the conversation, and the header stays small.
constexpr std::size_t kMaxReferences = 20;

bool isDomain(std::string_view name) {
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.back() == '.' ||
      name.find("..") != std::string_view::npos)
    return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string hostName() {
  std::array<char, 256> buffer{};
  // One byte is held back so the name stays zero-terminated even when gethostname cuts it off.
  if (::gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
  return buffer.data();
}

void fillRandom(std::span<unsigned char> bytes) {
  std::size_t filled = 0;
  // getrandom may fill only part of the request or be interrupted (EINTR), so it is called again
  // until every byte is set.
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      // No getrandom (an old kernel): the standard library's device reads the same source.
      std::random_device device;
      for (; filled < bytes.size(); ++filled) bytes[filled] = static_cast<unsigned char>(device());
    }
  }
}

std::string joinReferences(std::vector<std::string> chain) {
  // Keeps the first identifier and the last 19: of 25, indexes 1 to 5 go and 20 remain.
  if (chain.size() > kMaxReferences)
    chain.erase(chain.begin() + 1, chain.end() - static_cast<std::ptrdiff_t>(kMaxReferences - 1));
  std::string out;
  for (const auto& id : chain) {
    if (!out.empty()) out += ' ';
    out += id;
  }
  return out;
}

}  // namespace

std::vector<std::string> messageIdsOf(std::string_view value) {
  std::vector<std::string> ids;
  std::size_t open = value.find('<');
  while (open != std::string_view::npos) {
    std::size_t end = open + 1;
    bool valid = true;
    // Blanks and control characters mark the identifier invalid, but the scan still goes on to its
    // '>'.
    while (end < value.size() && value[end] != '>' && value[end] != '<') {
      const auto c = static_cast<unsigned char>(value[end]);
      if (c <= 0x20 || c == 0x7F) valid = false;
      ++end;
    }
    if (end >= value.size()) break;
    if (value[end] == '<') {  // an opening bracket without its close: start again from the next one
      open = end;
      continue;
    }
    const std::size_t length = end - open - 1;
    // The brackets are kept: "<a@b> x <c d@e> <f@g>" gives "<a@b>" and "<f@g>"; an empty "<>" and
    // identifiers over 250 characters are dropped.
    if (valid && length > 0 && length <= kMaxIdLength) ids.emplace_back(value.substr(open, length + 2));
    open = value.find('<', end + 1);
  }
  return ids;
}

std::string referencesOf(std::string_view value) { return joinReferences(messageIdsOf(value)); }

std::string formatMessageId(std::string_view senderAddress, std::time_t now, std::span<const unsigned char> random,
                            std::string_view host) {
  constexpr char hex[] = "0123456789abcdef";
  std::string unique = std::to_string(static_cast<long long>(now)) + ".";
  for (const unsigned char b : random) {
    unique += hex[b >> 4];
    unique += hex[b & 15];
  }
  const std::size_t at = senderAddress.rfind('@');
  std::string_view domain = at == std::string_view::npos ? std::string_view{} : senderAddress.substr(at + 1);
  // The domain comes from after the sender's last '@' when it is a plain host name, else from the
  // machine's name, else "localhost".
  if (!isDomain(domain)) domain = isDomain(host) ? host : std::string_view("localhost");
  return "<" + unique + "@" + std::string(domain) + ">";
}

std::string newMessageId(std::string_view senderAddress, std::time_t now) {
  std::array<unsigned char, 16> random{};
  fillRandom(random);
  return formatMessageId(senderAddress, now, random, hostName());
}

ReplyThreading replyThreading(std::string_view messageId, std::string_view references) {
  ReplyThreading threading;
  const auto own = messageIdsOf(messageId);
  if (!own.empty()) threading.inReplyTo = own.front();
  std::vector<std::string> chain = messageIdsOf(references);
  // The parent's identifier ends the chain unless its references already end with it, so it is
  // never listed twice in a row.
  if (!threading.inReplyTo.empty() && (chain.empty() || chain.back() != threading.inReplyTo))
    chain.push_back(threading.inReplyTo);
  threading.references = joinReferences(std::move(chain));
  return threading;
}

}  // namespace plumeroc::mail
