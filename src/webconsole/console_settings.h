#pragma once
// The web console's settings: they live for the run only (nothing is saved), each start begins
// with these defaults.
#include <array>
#include <cstddef>
#include <string>

namespace plumeroc::webconsole {

enum class ConsoleFunction : std::size_t { Logs, AddressBook, Agenda, Checking, Downloading, Reading, Writing };
inline constexpr std::size_t kFunctionCount = 7;

// An unprivileged port that no common service uses, so the console starts without root.
inline constexpr int kDefaultPort = 8054;

struct ConsoleSettings {
  std::string login;     // cp1252
  std::string password;  // cp1252
  using Functions = std::array<bool, kFunctionCount>;
  Functions functions{true, false, true, false, false, false, true};
  int port = kDefaultPort;
  bool plainHttp = false;  // HTTPS unless the user chooses plain HTTP

  bool on(ConsoleFunction f) const { return functions[static_cast<std::size_t>(f)]; }
  void set(ConsoleFunction f, bool value) { functions[static_cast<std::size_t>(f)] = value; }
};

}  // namespace plumeroc::webconsole
