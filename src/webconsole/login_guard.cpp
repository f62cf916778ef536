/*
 * Compares secrets in constant time, throttles repeated login failures per peer, and keeps the
 * sessions, each id with its own token. The guard and the session table each lock their own mutex,
 * so connection threads can call them at the same time.
 */
#include "webconsole/login_guard.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>

namespace plumeroc::webconsole {

bool sameSecret(std::string_view given, std::string_view expected) {
  // Digests of equal length, so neither the length nor the first difference shows in the time.
  unsigned char a[SHA256_DIGEST_LENGTH], b[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(given.data()), given.size(), a);
  SHA256(reinterpret_cast<const unsigned char*>(expected.data()), expected.size(), b);
  return CRYPTO_memcmp(a, b, sizeof a) == 0 && given.size() == expected.size();
}

long LoginGuard::waitFor(const std::string& peer, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(peer);
  if (found == peers_.end() || found->second.next <= now) return 0;
  // Rounds up, so 1.2 s still to wait is reported as 2.
  return static_cast<long>(std::chrono::ceil<std::chrono::seconds>(found->second.next - now).count());
}

int LoginGuard::failed(const std::string& peer, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Record& record = peers_[peer];
  ++record.failures;
  if (record.failures >= kFreeFailures) {
    // The delay doubles with each failure past the free ones: 1 s at the first delayed failure,
    // then 2 s, 4 s and so on. It stops growing after 9 doublings (512 s) and is capped by
    // kMaxDelay.
    const int doublings = std::min(record.failures - kFreeFailures, 9);
    record.next = now + std::min<std::chrono::seconds>(std::chrono::seconds(1L << doublings), kMaxDelay);
  }
  return record.failures;
}

void LoginGuard::succeeded(const std::string& peer) {
  std::lock_guard lock(mutex_);
  peers_.erase(peer);
}

SessionTokens::Session SessionTokens::session(std::string_view cookieId, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Idle sessions are purged on every call, so an expired cookie falls through to a new session.
  std::erase_if(sessions_, [&](const auto& entry) { return now - entry.second.lastUse > kIdle; });
  if (const auto found = sessions_.find(cookieId); found != sessions_.end()) {
    found->second.lastUse = now;
    return {found->first, found->second.token, false};
  }
  // An unknown cookie gets a new id and token, and created is set so the caller sends the new
  // cookie.
  Session fresh{randomToken(), randomToken(), true};
  sessions_.emplace(fresh.id, Entry{fresh.token, now});
  return fresh;
}

std::string randomToken() {
  unsigned char bytes[16];
  // 16 random bytes give 32 lowercase hexadecimal characters. A failure of the generator throws
  // rather than returning a weak token.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("RAND_bytes");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

}  // namespace plumeroc::webconsole
