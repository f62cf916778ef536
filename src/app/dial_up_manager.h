#pragma once
// The dial-up connection of the automatic work: the chosen connection brought up before an
// automatic check or sending when the settings ask for it, the waiting operation started once it
// is up, a silent dial tried again every 5 seconds, the connection the program brought up taken
// down when no operation runs any more, and the user's own connect and disconnect. Every state
// of a dial shows in the status panel. Everything here runs on the main thread; the network's
// reports are posted to it.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/activity_log.h"
#include "config/settings.h"
#include "platform/dial_up.h"
#include "platform/main_thread.h"

namespace plumeroc::app {

class DialUpManager {
 public:
  enum class Pending { Check, Sending };
  // How the last dial ended, if it has.
  enum class Outcome { Dialling, Connected, Failed };
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kTimeout{5000};
  static constexpr std::size_t kMaxConnections = 16;

  // settings: the chosen connection (its index in the list), user name and password, read at
  // every dial.
  DialUpManager(ActivityLog& log, platform::MainThread& mainThread, platform::DialUpNetwork& network,
                const config::Settings& settings, Clock clock = std::chrono::steady_clock::now);
  ~DialUpManager();
  DialUpManager(const DialUpManager&) = delete;
  DialUpManager& operator=(const DialUpManager&) = delete;

  // Starts the operation that waited for the connection.
  void setPendingStarter(std::function<void(Pending)> starter) { startPending_ = std::move(starter); }

  // The settings' connection list (at most 16 names); empty when the system cannot list them.
  std::vector<std::string> connections();
  // The chosen connection's name; empty when the index names none.
  std::string chosenConnection();

  // Before an automatic operation, offline: the chosen connection is brought up for it.
  void dialAutomatically(Pending pending);
  // Brings the chosen connection up with the stored user name and password (nothing when none is chosen).
  void connect();
  // Brings the named connection up with the stored user name and password.
  void connectTo(const std::string& name);
  // Takes the chosen connection down.
  void disconnect();
  // The user's command: connected is whether the machine is online now.
  void toggleByUser(bool connected);
  // A state reported by the network (runs on the main thread).
  void onState(int state, const std::string& error);
  // Every 500 ms: the time-out of a silent dial, and the hang-up once no operation runs.
  void onTick(bool operationsRunning);

  bool dialledByProgram() const { return dialledByProgram_; }
  bool waitingForState() const { return deadline_.has_value(); }
  Outcome outcome() const { return outcome_; }

 private:

  ActivityLog& log_;
  platform::MainThread& mainThread_;
  platform::DialUpNetwork& network_;
  const config::Settings& settings_;
  Clock clock_;
  std::function<void(Pending)> startPending_;
  Pending pending_ = Pending::Check;
  bool automatic_ = false;
  bool dialledByProgram_ = false;
  Outcome outcome_ = Outcome::Dialling;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  // Reports posted after the manager is gone find it expired.
  std::shared_ptr<DialUpManager*> self_;
};

}  // namespace plumeroc::app
