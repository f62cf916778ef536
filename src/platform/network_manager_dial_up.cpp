/*
 * Talks to NetworkManager over the system bus with sd-bus: it lists profile names, tells whether
 * one is active, deactivates one, and dials one on a background thread. Each public call opens its
 * own bus through openNetworkManager() and goes to nmcli_ when that gives nothing. A dial finds
 * the profile path by name, subscribes to StateChanged and registers a secret agent when there is
 * a password. It then calls ActivateConnection and pumps the bus until the active connection
 * reports activated or deactivated, stopping_ is set, or 90 seconds pass. Names cross the bus in
 * UTF-8 and reach callers in cp1252.
 */
#include "platform/network_manager_dial_up.h"

#include <systemd/sd-bus.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/dial_up_texts.h"
#include "text/cp1252.h"

namespace plumeroc::platform {
namespace {

constexpr const char* kService = "org.freedesktop.NetworkManager";
constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";
constexpr const char* kManager = "org.freedesktop.NetworkManager";
constexpr const char* kSettingsPath = "/org/freedesktop/NetworkManager/Settings";
constexpr const char* kSettings = "org.freedesktop.NetworkManager.Settings";
constexpr const char* kSettingsConnection = "org.freedesktop.NetworkManager.Settings.Connection";
constexpr const char* kActive = "org.freedesktop.NetworkManager.Connection.Active";
constexpr const char* kAgentPath = "/org/freedesktop/NetworkManager/SecretAgent";
constexpr const char* kAgent = "org.freedesktop.NetworkManager.SecretAgent";

// NetworkManager's states of an active connection.
constexpr unsigned kActivated = 2;
constexpr unsigned kDeactivated = 4;

// Caps the profiles that profiles() reads; from the seventeenth path on, the list is cut off.
constexpr std::size_t kMaxConnections = 16;
constexpr auto kProgressEvery = std::chrono::seconds(1);
constexpr auto kActivationLimit = std::chrono::seconds(90);
// 200 ms between checks, so the dial loop notices stopping_ and its time limits without a message
// arriving.
constexpr std::uint64_t kWaitSliceMicroseconds = 200'000;

struct BusClose {
  // Flushes queued outgoing messages before closing, so a last call such as DeactivateConnection
  // still leaves.
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusClose>;
struct MessageUnref {
  void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;
struct SlotUnref {
  void operator()(sd_bus_slot* s) const { sd_bus_slot_unref(s); }
};
using Slot = std::unique_ptr<sd_bus_slot, SlotUnref>;

// Frees the error on every exit path; text() is empty when the bus gave no message.
struct Error {
  sd_bus_error value = SD_BUS_ERROR_NULL;
  ~Error() { sd_bus_error_free(&value); }
  std::string text() const { return value.message ? text::utf8ToCp1252(value.message) : std::string(); }
};

// The system bus when NetworkManager is on it; nothing sends the caller to nmcli.
Bus openNetworkManager() {
  sd_bus* raw = nullptr;
  if (sd_bus_open_system(&raw) < 0) return {};
  Bus bus(raw);
  Error error;
  sd_bus_message* reply = nullptr;
  // The system bus opens even without NetworkManager, so the bus daemon is asked whether the
  // service name has an owner; a false answer sends the caller to nmcli.
  if (sd_bus_call_method(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", &error.value, &reply, "s", kService) < 0)
    return {};
  Message owned(reply);
  int hasOwner = 0;
  if (sd_bus_message_read(reply, "b", &hasOwner) < 0 || !hasOwner) return {};
  return bus;
}

std::vector<std::string> readPaths(sd_bus_message* m) {
  std::vector<std::string> paths;
  // A reply that does not start with an array of object paths gives an empty list; reading stops
  // when read returns 0 at the array's end.
  if (sd_bus_message_enter_container(m, 'a', "o") < 0) return paths;
  const char* path = nullptr;
  while (sd_bus_message_read(m, "o", &path) > 0) paths.emplace_back(path);
  sd_bus_message_exit_container(m);
  return paths;
}

// The "id" of the "connection" group of a profile's settings (a{sa{sv}}), UTF-8.
std::optional<std::string> connectionId(sd_bus_message* m) {
  std::optional<std::string> id;
  // Each container entered is exited again, so reading stays in step through the nested a{sa{sv}}.
  // Groups other than "connection" and keys other than "id" are skipped whole. A read failure
  // returns whatever id was found so far.
  if (sd_bus_message_enter_container(m, 'a', "{sa{sv}}") < 0) return id;
  while (sd_bus_message_enter_container(m, 'e', "sa{sv}") > 0) {
    const char* group = nullptr;
    if (sd_bus_message_read(m, "s", &group) < 0) return id;
    if (std::string_view(group) != "connection") {
      sd_bus_message_skip(m, "a{sv}");
    } else if (sd_bus_message_enter_container(m, 'a', "{sv}") >= 0) {
      while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        const char* value = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0) return id;
        if (std::string_view(key) == "id" && sd_bus_message_read(m, "v", "s", &value) >= 0)
          id = value;
        else
          sd_bus_message_skip(m, "v");
        sd_bus_message_exit_container(m);
      }
      sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
  }
  return id;
}

// The profiles as (object path, name in UTF-8), in NetworkManager's order; nothing when they
// cannot be listed.
std::optional<std::vector<std::pair<std::string, std::string>>> profiles(sd_bus* bus) {
  Error error;
  sd_bus_message* reply = nullptr;
  if (sd_bus_call_method(bus, kService, kSettingsPath, kSettings, "ListConnections", &error.value, &reply, "") < 0)
    return std::nullopt;
  Message owned(reply);
  std::vector<std::pair<std::string, std::string>> found;
  for (const std::string& path : readPaths(reply)) {
    // Counts kept profiles only, so skipped ones do not use up the cap.
    if (found.size() == kMaxConnections) break;
    Error settingsError;
    sd_bus_message* settings = nullptr;
    // A profile removed meanwhile is left out.
    if (sd_bus_call_method(bus, kService, path.c_str(), kSettingsConnection, "GetSettings", &settingsError.value,
                           &settings, "") < 0)
      continue;
    Message ownedSettings(settings);
    // A profile whose settings carry no connection id is left out.
    if (auto id = connectionId(settings)) found.emplace_back(path, std::move(*id));
  }
  return found;
}

// The active connection of the profile named name (UTF-8); empty when it is not active.
std::string activePathOf(sd_bus* bus, const std::string& name) {
  Error error;
  sd_bus_message* reply = nullptr;
  if (sd_bus_get_property(bus, kService, kManagerPath, kManager, "ActiveConnections", &error.value, &reply, "ao") < 0)
    return {};
  Message owned(reply);
  for (const std::string& path : readPaths(reply)) {
    Error idError;
    char* id = nullptr;
    // Each active connection's Id is compared with the name, and the first match is returned;
    // sd-bus allocates the string, hence std::free.
    if (sd_bus_get_property_string(bus, kService, path.c_str(), kActive, "Id", &idError.value, &id) < 0) continue;
    const bool same = name == id;
    std::free(id);
    if (same) return path;
  }
  return {};
}

// What the dial's thread learns from the bus: the active connection's last state, and the
// password it hands to NetworkManager when asked for the dialled profile's secrets.
struct Dialling {
  // The only profile path the secret agent answers for.
  std::string profilePath;
  // Filters the recorded changes down to the connection this dial started.
  std::string activePath;
  std::string password;  // UTF-8
  // Filled by onStateChanged while sd_bus_process() runs on the dial thread, then read and cleared
  // by the same thread's loop.
  std::vector<std::tuple<std::string, unsigned, unsigned>> changes;  // path, state, reason
};

// The match covers every active connection, so the sender's path is kept with each state; a
// message that does not read as two uint32 is ignored.
int onStateChanged(sd_bus_message* m, void* userdata, sd_bus_error*) {
  unsigned state = 0, reason = 0;
  if (sd_bus_message_read(m, "uu", &state, &reason) >= 0)
    static_cast<Dialling*>(userdata)->changes.emplace_back(sd_bus_message_get_path(m), state, reason);
  return 0;
}

int onGetSecrets(sd_bus_message* m, void* userdata, sd_bus_error* error) {
  const auto* dialling = static_cast<Dialling*>(userdata);
  const char* path = nullptr;
  const char* setting = nullptr;
  // Skips the connection's settings and reads only the profile path and the setting name; the
  // hints and flags that follow stay unread.
  if (sd_bus_message_skip(m, "a{sa{sv}}") < 0 || sd_bus_message_read(m, "os", &path, &setting) < 0)
    return sd_bus_error_set(error, "org.freedesktop.NetworkManager.SecretAgent.Error.InvalidConnection", nullptr);
  // Another profile's secrets are not ours to give.
  if (path != dialling->profilePath)
    return sd_bus_error_set(error, "org.freedesktop.NetworkManager.SecretAgent.Error.NoSecrets", nullptr);
  const char* password = dialling->password.c_str();
  // A "vpn" setting takes its password inside a "secrets" dictionary of strings; any other setting
  // gets a plain "password" string. Either reply holds one group named after the setting.
  if (std::string_view(setting) == "vpn")
    return sd_bus_reply_method_return(m, "a{sa{sv}}", 1, setting, 1, "secrets", "a{ss}", 1, "password", password);
  return sd_bus_reply_method_return(m, "a{sa{sv}}", 1, setting, 1, "password", "s", password);
}

// Cancel, save and delete are accepted with an empty reply, since the agent stores nothing.
int onNothingToDo(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }

const sd_bus_vtable kAgentTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetSecrets", "a{sa{sv}}osasu", "a{sa{sv}}", onGetSecrets, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CancelGetSecrets", "os", "", onNothingToDo, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SaveSecrets", "a{sa{sv}}o", "", onNothingToDo, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DeleteSecrets", "a{sa{sv}}o", "", onNothingToDo, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

}  // namespace

std::string activationReasonText(unsigned reason) {
  // Indexed by NetworkManager's reason number: 0 and 1 both give kReasonUnknown, as does any
  // number from 15 up. For example, 9 gives kReasonNoSecrets, and 4, used below for bus failures,
  // gives kReasonServiceStopped.
  static constexpr std::array<std::string_view, 15> kTexts = {
      texts::kReasonUnknown,         texts::kReasonUnknown,          texts::kReasonUserDisconnected,
      texts::kReasonDeviceDisconnected, texts::kReasonServiceStopped, texts::kReasonIpConfigInvalid,
      texts::kReasonConnectTimeout,  texts::kReasonServiceStartTimeout, texts::kReasonServiceStartFailed,
      texts::kReasonNoSecrets,       texts::kReasonLoginFailed,      texts::kReasonConnectionRemoved,
      texts::kReasonDependencyFailed, texts::kReasonDeviceRealizeFailed, texts::kReasonDeviceRemoved};
  return std::string(reason < kTexts.size() ? kTexts[reason] : texts::kReasonUnknown);
}

NetworkManagerDialUp::~NetworkManagerDialUp() {
  // The dial loop checks stopping_ on each pass, so the join waits at most for the current bus
  // call or wait slice; a dial ended this way reports nothing.
  stopping_ = true;
  if (dialing_.joinable()) dialing_.join();
}

std::optional<std::vector<std::string>> NetworkManagerDialUp::connectionNames() {
  const Bus bus = openNetworkManager();
  if (!bus) return nmcli_.connectionNames();
  const auto found = profiles(bus.get());
  // A listing that fails gives no list at all, which is not the same as an empty one.
  if (!found) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& [path, name] : *found) names.push_back(text::utf8ToCp1252(name));
  return names;
}

bool NetworkManagerDialUp::isActive(std::string_view name) {
  const Bus bus = openNetworkManager();
  if (!bus) return nmcli_.isActive(name);
  return !activePathOf(bus.get(), text::cp1252ToUtf8(name)).empty();
}

void NetworkManagerDialUp::hangUp(const std::string& name) {
  const Bus bus = openNetworkManager();
  if (!bus) return nmcli_.hangUp(name);
  const std::string active = activePathOf(bus.get(), text::cp1252ToUtf8(name));
  if (active.empty()) return;
  Error error;
  // A failed deactivation is not reported.
  sd_bus_call_method(bus.get(), kService, kManagerPath, kManager, "DeactivateConnection", &error.value, nullptr, "o",
                     active.c_str());
}

bool NetworkManagerDialUp::dial(const std::string& name, const std::string& user, const std::string& password,
                                StateReport report) {
  // This bus is opened only to choose between sd-bus and nmcli, and is closed at once.
  if (!openNetworkManager()) return nmcli_.dial(name, user, password, std::move(report));
  // One dial at a time: a dial asked again while one runs is the running one.
  if (running_.exchange(true)) return true;
  // The previous thread has cleared running_ but may still be finishing; joining it frees dialing_
  // for reuse.
  if (dialing_.joinable()) dialing_.join();
  // The name and password are converted to UTF-8 and copied into the thread, so the caller's
  // strings may go away.
  dialing_ = std::thread([this, name = text::cp1252ToUtf8(name), password = text::cp1252ToUtf8(password),
                          report = std::move(report)] {
    // Clears running_ on every exit of the thread, early returns included.
    struct Done {
      std::atomic<bool>& running;
      ~Done() { running = false; }
    } done{running_};
    const auto fail = [&report](std::string why) { report(kDialDisconnected, std::move(why)); };
    report(kDialConnectingDevice, {});
    // The thread opens its own bus rather than sharing one with the other calls.
    const Bus bus = openNetworkManager();
    if (!bus) return fail(activationReasonText(4));
    const auto found = profiles(bus.get());
    Dialling dialling;
    dialling.password = password;
    // When several profiles share the name, the last one listed wins; a listing that failed counts
    // as no profile, giving the unknown-connection report.
    for (const auto& [path, id] : found.value_or(std::vector<std::pair<std::string, std::string>>{}))
      if (id == name) dialling.profilePath = path;
    if (dialling.profilePath.empty()) return fail(std::string(texts::kUnknownConnection) + text::utf8ToCp1252(name));

    // The signals are subscribed to before the activation, so that none is missed.
    sd_bus_slot* raw = nullptr;
    // No object path is given, so StateChanged from every active connection is delivered and
    // sorted out later by activePath.
    if (sd_bus_match_signal(bus.get(), &raw, kService, nullptr, kActive, "StateChanged", onStateChanged, &dialling) < 0)
      return fail(activationReasonText(0));
    // The slots are declared after bus and dialling, so they are released first: the agent and the
    // subscription end with the dial, before the bus closes and while their userdata is still
    // alive.
    const Slot match(raw);
    Slot agent;
    // The agent is set up only for a non-empty password; if the vtable cannot be added, or
    // Register fails, the dial goes on without it.
    if (!password.empty() &&
        sd_bus_add_object_vtable(bus.get(), &raw, kAgentPath, kAgent, kAgentTable, &dialling) >= 0) {
      agent.reset(raw);
      Error error;
      sd_bus_call_method(bus.get(), kService, "/org/freedesktop/NetworkManager/AgentManager",
                         "org.freedesktop.NetworkManager.AgentManager", "Register", &error.value, nullptr, "s",
                         "fr.plumeroc.dialup");
    }
    Error error;
    sd_bus_message* reply = nullptr;
    // "/" for the device and the specific object lets NetworkManager choose them.
    if (sd_bus_call_method(bus.get(), kService, kManagerPath, kManager, "ActivateConnection", &error.value, &reply,
                           "ooo", dialling.profilePath.c_str(), "/", "/") < 0)
      return fail(error.text());
    Message owned(reply);
    const char* active = nullptr;
    // A reply without an object path reports reason 0, kReasonUnknown.
    if (sd_bus_message_read(reply, "o", &active) < 0) return fail(activationReasonText(0));
    dialling.activePath = active;
    // A connection that was up already tells no change.
    Error stateError;
    std::uint32_t activeState = 0;
    if (sd_bus_get_property_trivial(bus.get(), kService, active, kActive, "State", &stateError.value, 'u', &activeState) >= 0 &&
        activeState == kActivated)
      return report(kDialConnected, {});

    const auto start = std::chrono::steady_clock::now();
    auto lastReport = start;
    // sd_bus_process() handles one message per call; a positive result means more may be queued,
    // so the loop goes round again without waiting or checking the limits.
    while (!stopping_) {
      const int processed = sd_bus_process(bus.get(), nullptr);
      if (processed < 0) return fail(activationReasonText(4));
      // Changes of other active connections are skipped; for example, state 4 with reason 9 on the
      // dialled path fails with kReasonNoSecrets.
      for (const auto& [path, state, reason] : dialling.changes) {
        if (path != dialling.activePath) continue;
        if (state == kActivated) return report(kDialConnected, {});
        if (state == kDeactivated) return fail(activationReasonText(reason));
      }
      dialling.changes.clear();
      if (processed > 0) continue;
      const auto now = std::chrono::steady_clock::now();
      // The 90 seconds are counted from the start of the wait loop, not from the start of the
      // dial.
      if (now - start >= kActivationLimit) return fail(std::string(texts::kActivationTooLong));
      if (now - lastReport >= kProgressEvery) {
        report(kDialConnectingDevice, {});
        lastReport = now;
      }
      sd_bus_wait(bus.get(), kWaitSliceMicroseconds);
    }
  });
  // True means a dial thread was started or one was already running, not that the connection is
  // up.
  return true;
}

}  // namespace plumeroc::platform
