// connections / connect / disconnect: the dial-up connection of the settings, through the same
// manager as the program (NetworkManager's connections).
#include <algorithm>
#include <chrono>

#include "app/activity_log.h"
#include "app/dial_up_manager.h"
#include "cli/cli_command.h"
#include "platform/network_manager_dial_up.h"
#include "platform/main_thread.h"

namespace plumeroc::cli {
namespace {

// A dial ends within NetworkManager's own limit; this one only guards against a silent system.
constexpr auto kDialLimit = std::chrono::seconds(120);

// Members are built in declaration order. configuration, log, mainThread and network therefore all
// exist before manager, which is constructed from them. Reordering the fields would hand the
// manager objects not yet built.
struct DialUpSession {
  explicit DialUpSession(CliContext& ctx)
      : configuration(loadEditableConfiguration(ctx)),
        log(ctx.paths.programDir),
        manager(log, mainThread, network, configuration.settings) {}
  config::Configuration configuration;
  app::ActivityLog log;
  platform::HeadlessMainThread mainThread;
  platform::NetworkManagerDialUp network;
  app::DialUpManager manager;
};

void connections(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("connections takes no argument");
  DialUpSession session(ctx);
  const std::vector<std::string> names = session.manager.connections();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The stored setting is an index into the list the manager returns, and the matching line gets
    // a third column "*". A setting outside the list marks no line.
    const bool chosen = static_cast<int>(i) == session.configuration.settings.dialUpConnection;
    printLine(ctx.out, std::to_string(i) + "\t" + printableColumn(names[i]) + (chosen ? "\t*" : ""));
  }
}

void connect(CliContext& ctx, const Arguments& args) {
  if (args.size() > 1) throw UsageError("connect takes at most one NAME");
  DialUpSession session(ctx);
  // Without NAME, the stored choice is used and is not checked against the list. A NAME given on
  // the command line must be one of the listed connections.
  std::string name = args.empty() ? session.manager.chosenConnection() : args[0];
  if (name.empty()) throw CliError("Aucune connexion choisie (plumeroc-cli connections les donne)");
  if (!args.empty()) {
    const auto names = session.manager.connections();
    if (std::find(names.begin(), names.end(), name) == names.end()) throw CliError("Connexion inconnue : " + name);
  }
  // Every status the dial goes through, as the status bar shows it.
  session.log.subscribe([&](app::ActivityLog::Change change) {
    if (change == app::ActivityLog::Change::StatusText) printLine(ctx.out, session.log.statusText());
  });
  // The status subscription is in place before the dial starts, so the first statuses are printed
  // too.
  session.manager.connectTo(name);
  const auto limit = std::chrono::steady_clock::now() + kDialLimit;
  // The main thread's queue runs in 200 ms slices while the outcome is Dialling, which lets the
  // manager's posted steps advance. The loop stops when the outcome changes or kDialLimit passes.
  // Any outcome other than Connected, including one still Dialling, is an error.
  while (session.manager.outcome() == app::DialUpManager::Outcome::Dialling && std::chrono::steady_clock::now() < limit)
    session.mainThread.runFor(std::chrono::milliseconds(200));
  if (session.manager.outcome() != app::DialUpManager::Outcome::Connected) throw CliError("Connexion impossible : " + name);
}

void disconnect(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("disconnect takes no argument");
  DialUpSession session(ctx);
  if (session.manager.chosenConnection().empty()) throw CliError("Aucune connexion choisie (plumeroc-cli connections les donne)");
  session.manager.disconnect();
  // Prints the status text the log holds once the disconnect call has returned.
  printLine(ctx.out, session.log.statusText());
}

}  // namespace

std::vector<Command> dialUpCommands() {
  return {
      {"connections", "", "lists the system's network connections (NetworkManager); * marks the chosen one", connections},
      {"connect", "[NAME]", "brings up the chosen connection, or NAME, with the stored user name and password",
       connect},
      {"disconnect", "", "takes the chosen connection down", disconnect},
  };
}

}  // namespace plumeroc::cli
