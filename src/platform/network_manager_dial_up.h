#pragma once
// NetworkManager's connections over the system bus (sd-bus): the connection profiles listed by
// their names, one activated and its active connection's state followed to "activated" or
// "deactivated", one deactivated. The password goes to NetworkManager through a secret agent that
// lives only as long as the dial and answers only for the connection being dialled. Where the
// system bus or NetworkManager's name on it is missing, every call goes to nmcli instead.
#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "platform/dial_up.h"

namespace plumeroc::platform {

// The text of the reason NetworkManager gives for an active connection's state (cp1252).
std::string activationReasonText(unsigned reason);

class NetworkManagerDialUp final : public DialUpNetwork {
 public:
  NetworkManagerDialUp() = default;
  ~NetworkManagerDialUp() override;
  NetworkManagerDialUp(const NetworkManagerDialUp&) = delete;
  NetworkManagerDialUp& operator=(const NetworkManagerDialUp&) = delete;

  std::optional<std::vector<std::string>> connectionNames() override;
  bool isActive(std::string_view name) override;
  // NetworkManager's own activation time-out applies; the dial stops waiting after 90 seconds
  // whatever happens.
  bool dial(const std::string& name, const std::string& user, const std::string& password,
            StateReport report) override;
  void hangUp(const std::string& name) override;

 private:
  NmcliDialUp nmcli_;
  std::thread dialing_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
};

}  // namespace plumeroc::platform
