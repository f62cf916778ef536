#pragma once
// The connection side's defences: the credentials compared in constant time, failed logins
// throttled per peer address, and the sessions with their token for the requests that change
// something. Used by the connection threads, so it locks itself; it holds no core state.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::webconsole {

// Equal, in a time that does not depend on where the texts differ.
bool sameSecret(std::string_view given, std::string_view expected);

class LoginGuard {
 public:
  using Clock = std::chrono::steady_clock;
  // After this many failures in a row a peer waits before its next try, the wait doubling with
  // each further failure from one second up to kMaxDelay.
  static constexpr int kFreeFailures = 5;
  static constexpr std::chrono::seconds kMaxDelay{300};

  // The seconds the peer must still wait (0 when it may try now).
  long waitFor(const std::string& peer, Clock::time_point now = Clock::now());
  // A failed try; returns the failures in a row.
  int failed(const std::string& peer, Clock::time_point now = Clock::now());
  void succeeded(const std::string& peer);

 private:
  struct Record {
    int failures = 0;
    Clock::time_point next{};
  };
  std::mutex mutex_;
  std::map<std::string, Record> peers_;
};

// Sessions by a random cookie, each with its random token; a session unused for 20 minutes ends.
class SessionTokens {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::minutes kIdle{20};

  struct Session {
    std::string id;
    std::string token;
    bool created = false;  // new: the answer sets its cookie
  };
  // The session of the cookie value, or a new one when it is unknown or ended.
  Session session(std::string_view cookieId, Clock::time_point now = Clock::now());

 private:
  struct Entry {
    std::string token;
    Clock::time_point lastUse;
  };
  std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> sessions_;
};

// 32 hexadecimal digits of the system's random bytes.
std::string randomToken();

}  // namespace plumeroc::webconsole
