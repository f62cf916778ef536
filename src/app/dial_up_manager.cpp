/*
 * Drives dial-up connections and maps each reported dial state to a status text. A dial's reports
 * come from the network on another thread and are posted to the main thread, where onState handles
 * them through a weak pointer to the manager. Each report sets a 5-second deadline that onTick
 * checks, dialling again when no report came in time. An automatic dial remembers the waiting
 * operation and starts it on Connected, and onTick hangs up a connection the program made once no
 * operation runs. A user's own connect clears the automatic flag, so it neither starts an
 * operation nor gets hung up.
 */
#include "app/dial_up_manager.h"

#include <array>

#include "app/dial_up_texts.h"
#include "app/transfer_texts.h"

namespace plumeroc::app {

// States 0 to 23 index the first table (22 and 23 give an empty text), 4096 to 4099 the second, so
// 4097 gives "Retry Authentication"; any other unnamed state is shown by its number.
std::string texts::dialStateText(int state) {
  static constexpr std::array<std::string_view, 24> kFirst = {
      "Opening Port", "Port Opened", "Connecting Device", "Device Connected", "All Devices Connected",
      "Starting Authentication", "Authentication Notify", "Authentication Retry", "Callback Requested",
      "Change Password Requested", "Projection Phase Started", "Link Speed Calculation",
      "Authentication Acknowledged", "Reauthentication Started", "Authenticated", "Preparation For Callback",
      "Waiting For Modem Reset", "Waiting For Callback", "Projected", "Start Authentication",
      "Callback Complete", "Logon Network", "", ""};
  static constexpr std::array<std::string_view, 4> kInteractive = {"Interactive", "Retry Authentication",
                                                                   "Callback Set By Caller", "Password Expired"};
  if (state >= 0 && state < static_cast<int>(kFirst.size())) return std::string(kFirst[static_cast<std::size_t>(state)]);
  if (state >= 4096 && state < 4096 + static_cast<int>(kInteractive.size()))
    return std::string(kInteractive[static_cast<std::size_t>(state - 4096)]);
  if (state == platform::kDialConnected) return "Connected";
  if (state == platform::kDialDisconnected) return "Disconnected";
  return "Connection state #" + std::to_string(state);
}

DialUpManager::DialUpManager(ActivityLog& log, platform::MainThread& mainThread, platform::DialUpNetwork& network,
                             const config::Settings& settings, Clock clock)
    : log_(log),
      mainThread_(mainThread),
      network_(network),
      settings_(settings),
      clock_(std::move(clock)),
      self_(std::make_shared<DialUpManager*>(this)) {}

// Nulls the pointer as well, so a report that locked the weak pointer is still turned away.
DialUpManager::~DialUpManager() { *self_ = nullptr; }

std::vector<std::string> DialUpManager::connections() {
  // A system that cannot list connections gives an empty list; more than 16 names are cut to the
  // first 16.
  std::vector<std::string> names = network_.connectionNames().value_or(std::vector<std::string>{});
  if (names.size() > kMaxConnections) names.resize(kMaxConnections);
  return names;
}

std::string DialUpManager::chosenConnection() {
  const int index = settings_.dialUpConnection;
  const std::vector<std::string> names = connections();
  // A negative or too large index gives an empty name, and connect then does nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
  return names[static_cast<std::size_t>(index)];
}

void DialUpManager::connectTo(const std::string& name) {
  // An active connection is not dialled again; it counts as Connected at once and no state reports
  // follow.
  if (network_.isActive(name)) {
    outcome_ = Outcome::Connected;
    log_.setStatusText(texts::kAlreadyConnected);
    return;
  }
  outcome_ = Outcome::Dialling;
  std::weak_ptr<DialUpManager*> weak = self_;
  platform::MainThread& mainThread = mainThread_;
  const bool started =
      network_.dial(name, settings_.dialUpUser, settings_.dialUpPassword, [weak, &mainThread](int state, std::string error) {
        mainThread.post([weak, state, error = std::move(error)] {
          if (const auto self = weak.lock(); self && *self) (*self)->onState(state, error);
        });
      });
  // A dial that cannot start sets no deadline, so onTick never retries it.
  if (!started) outcome_ = Outcome::Failed;
  log_.setStatusText(started ? texts::kCallingRemote : texts::kDialImpossible);
}

void DialUpManager::connect() {
  const std::string name = chosenConnection();
  if (!name.empty()) connectTo(name);
}

void DialUpManager::disconnect() {
  log_.setStatusText(texts::kHangingUp);
  const std::string name = chosenConnection();
  if (!name.empty() && network_.isActive(name)) network_.hangUp(name);
}

void DialUpManager::dialAutomatically(Pending pending) {
  const std::string name = chosenConnection();
  // An active connection is hung up first, so the automatic operation always follows a fresh dial.
  if (!name.empty() && network_.isActive(name)) network_.hangUp(name);
  pending_ = pending;
  log_.logAndShow(texts::kDialing);
  // Set before connect so the Connected report starts the pending operation.
  automatic_ = true;
  connect();
}

void DialUpManager::toggleByUser(bool connected) {
  if (connected) {
    disconnect();
    log_.logOnly(texts::kUserDisconnects);
    log_.logAndShow(texts::kClosingDialUp);
    return;
  }
  log_.logOnly(texts::kUserConnects);
  log_.logAndShow(texts::kOpeningDialUp);
  automatic_ = false;
  connect();
}

void DialUpManager::onState(int state, const std::string& error) {
  // Each report pushes the deadline 5 s ahead: a report at 10 s sets 15 s, and only a silence of 5
  // s times out.
  deadline_ = clock_() + kTimeout;
  log_.setStatusText(texts::dialStateText(state));
  if (state == platform::kDialConnected) {
    deadline_.reset();
    outcome_ = Outcome::Connected;
    log_.setStatusText(texts::kConnectedToInternet);
    // A user connection stops here: the program did not dial it and does not hang it up.
    if (!automatic_) return;
    dialledByProgram_ = true;
    log_.logAndShow(texts::kConnectionOk);
    if (pending_ == Pending::Sending) log_.logAndShow(texts::kAutoDialSending);
    if (startPending_) startPending_(pending_);
  } else if (state == platform::kDialDisconnected) {
    // Kept in the log too: the status panel shows it only until the next line.
    if (!error.empty()) log_.logAndShow(error);
    deadline_.reset();
    outcome_ = Outcome::Failed;
    log_.setStatusText(texts::kDisconnectedFromInternet);
  }
}

void DialUpManager::onTick(bool operationsRunning) {
  // Re-armed before connect: if the dial never starts, no further report arrives and the next
  // retry comes 5 s later.
  if (deadline_ && clock_() >= *deadline_) {
    log_.logAndShow(texts::kDialTimeout);
    deadline_ = clock_() + kTimeout;
    connect();
  }
  // Clearing the flag first makes the hang-up happen only once per automatic connection.
  if (!operationsRunning && dialledByProgram_) {
    dialledByProgram_ = false;
    log_.logAndShow(texts::kConnectionEnd);
    disconnect();
  }
}

}  // namespace plumeroc::app
