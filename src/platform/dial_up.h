#pragma once
// The system's network connections that the program brings up before its automatic work and
// takes down after it: the connection list, a connection brought up with its progress reported,
// one taken down. NetworkManager does it on Linux (over D-Bus, network_manager_dial_up.h, with
// nmcli when its bus service cannot be reached); tests use a fake.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plumeroc::platform {

// The states a dial reports (the numbering of the dial-up states the settings were made for).
inline constexpr int kDialConnectingDevice = 2;
inline constexpr int kDialConnected = 8192;
inline constexpr int kDialDisconnected = 8193;

class DialUpNetwork {
 public:
  // A dial's state and, for a disconnection, the system's error text (cp1252). Called on any thread.
  using StateReport = std::function<void(int state, std::string error)>;

  virtual ~DialUpNetwork() = default;
  // The connections' names in the system's order (cp1252); nothing when they cannot be listed.
  virtual std::optional<std::vector<std::string>> connectionNames() = 0;
  // Whether the named connection is up.
  virtual bool isActive(std::string_view name) = 0;
  // Starts bringing the connection up; false when it cannot even start. Every state afterwards
  // goes to report, the last one kDialConnected or kDialDisconnected.
  virtual bool dial(const std::string& name, const std::string& user, const std::string& password,
                    StateReport report) = 0;
  virtual void hangUp(const std::string& name) = 0;
};

// The names of "nmcli -t -f NAME connection show" (terse output: ':' and '\' escaped by '\').
std::vector<std::string> nmcliConnectionNames(std::string_view output);

// NetworkManager through nmcli, for a machine where its D-Bus service cannot be reached. A dial runs on a thread of its own and reports "connecting"
// every second while NetworkManager works, so that a silent dial is told from a slow one. The
// password reaches nmcli through a file only the user reads (never its command line), removed
// when the dial ends. The user name is the connection profile's own: nmcli takes none.
class NmcliDialUp final : public DialUpNetwork {
 public:
  NmcliDialUp() = default;
  ~NmcliDialUp() override;
  NmcliDialUp(const NmcliDialUp&) = delete;
  NmcliDialUp& operator=(const NmcliDialUp&) = delete;

  std::optional<std::vector<std::string>> connectionNames() override;
  bool isActive(std::string_view name) override;
  bool dial(const std::string& name, const std::string& user, const std::string& password,
            StateReport report) override;
  void hangUp(const std::string& name) override;

 private:
  std::thread dialing_;
  std::atomic<bool> running_{false};
  std::atomic<int> child_{-1};
};

}  // namespace plumeroc::platform
