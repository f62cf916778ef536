/*
 * Keeps the trusted-certificates file as raw lines, so load and save carry lines that are not
 * entries through unchanged. trusts and entries parse every line again on each call, and add
 * appends one normalised line. Fingerprints are only ever compared in normalised form.
 */
#include "net/trusted_certificates.h"

#include <algorithm>
#include <optional>

#include "platform/file_io.h"
#include "text/case.h"
#include "text/lines.h"

namespace plumeroc::net {
namespace {

constexpr std::size_t kMaxFileBytes = 1 << 20;

// The fingerprint is the text after the last blank or tab, and the host:port is the trimmed text
// before it; a line with no blank, no host or a fingerprint that does not normalise is no entry.
std::optional<TrustedCertificate> parseLine(std::string_view line) {
  const auto blank = line.find_last_of(" \t");
  if (blank == std::string_view::npos) return std::nullopt;
  auto hostPort = line.substr(0, blank);
  while (!hostPort.empty() && (hostPort.back() == ' ' || hostPort.back() == '\t')) hostPort.remove_suffix(1);
  while (!hostPort.empty() && (hostPort.front() == ' ' || hostPort.front() == '\t')) hostPort.remove_prefix(1);
  std::string fingerprint = normaliseFingerprint(line.substr(blank + 1));
  if (hostPort.empty() || fingerprint.empty()) return std::nullopt;
  return TrustedCertificate{std::string(hostPort), std::move(fingerprint)};
}

}  // namespace

// Colons and spaces are skipped, a–f upper-cased and any other character refused; the 64 digits
// then become 32 pairs, e.g. "ab:cd…" into "AB:CD:…", 95 characters in all.
std::string normaliseFingerprint(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c == ':' || c == ' ') continue;
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return {};
    digits += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (digits.size() != 64) return {};
  std::string out;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    if (i > 0) out += ':';
    out.append(digits, i, 2);
  }
  return out;
}

std::string hostPortText(std::string_view host, unsigned port) {
  // Any ':' marks IPv6: "::1" with 993 gives "[::1]:993".
  const bool ipv6 = host.find(':') != std::string_view::npos;
  return (ipv6 ? "[" + std::string(host) + "]" : std::string(host)) + ":" + std::to_string(port);
}

TrustedCertificates TrustedCertificates::load(std::string_view path) {
  TrustedCertificates list;
  if (const auto content = platform::readFile(path, kMaxFileBytes)) {
    list.lines_ = text::splitLines(*content);
    while (!list.lines_.empty() && list.lines_.back().empty()) list.lines_.pop_back();
  }
  return list;
}

void TrustedCertificates::save(std::string_view path) const {
  platform::writeFileAtomically(path, text::joinLines(lines_));
}

bool TrustedCertificates::trusts(std::string_view hostPort, std::string_view fingerprint) const {
  const std::string wanted = normaliseFingerprint(fingerprint);
  if (wanted.empty()) return false;
  return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
    const auto entry = parseLine(line);
    return entry && entry->fingerprint == wanted && text::equalsIgnoreCase(entry->hostPort, hostPort);
  });
}

void TrustedCertificates::add(std::string_view hostPort, std::string_view fingerprint) {
  // Checked through trusts, so the same fingerprint written in another case or with other
  // separators adds no duplicate line.
  if (trusts(hostPort, fingerprint)) return;
  lines_.push_back(std::string(hostPort) + " " + normaliseFingerprint(fingerprint));
}

std::vector<TrustedCertificate> TrustedCertificates::entries() const {
  std::vector<TrustedCertificate> out;
  for (const auto& line : lines_)
    if (auto entry = parseLine(line)) out.push_back(std::move(*entry));
  return out;
}

}  // namespace plumeroc::net
