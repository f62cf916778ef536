// webconsole: the web console served headless on the core, as the window serves it, until
// SIGINT or SIGTERM (or the console's own closing command).
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>

#include "app/transfer_operations.h"
#include "cli/cli_command.h"
#include "cli/server_operation.h"
#include "cli/stderr_ui.h"
#include "platform/main_thread.h"
#include "text/cp1252.h"
#include "webconsole/web_console.h"

namespace plumeroc::cli {
namespace {

// Only the signal handler sets this, and nothing clears it. The serving loop reads it on every
// pass.
std::atomic<bool> interrupted{false};

void onSignal(int) { interrupted = true; }

// "logs,contacts,agenda,check,download,read,write" in any order, or "all".
webconsole::ConsoleSettings::Functions functionsOf(const std::string& list) {
  static constexpr std::string_view kNames[] = {"logs", "contacts", "agenda", "check", "download", "read", "write"};
  webconsole::ConsoleSettings::Functions functions{};
  std::size_t start = 0;
  // Using <= lets the segment after the last comma be read. For "logs,agenda" the names are "logs"
  // (comma at 4) and then "agenda" (find gives npos, clamped to 11); start then becomes 12 and the
  // loop ends. Empty names from ",," or a trailing comma are skipped, so an empty list leaves
  // every function off.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    bool known = name == "all";
    if (known) functions.fill(true);
    for (std::size_t i = 0; i < webconsole::kFunctionCount; ++i)
      if (name == kNames[i]) functions[i] = known = true;
    if (!known && !name.empty()) throw UsageError("unknown function " + name);
    start = comma + 1;
  }
  return functions;
}

void serve(CliContext& ctx, const Arguments& args) {
  webconsole::ConsoleSettings settings;
  bool passwordFromStdin = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read the value as an option. An option given
    // last, with nothing after it, is a usage error.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
      return args[++i];
    };
    if (a == "--port") {
      const std::string& port = value();
      try {
        // std::stoi reads leading digits, so "8080x" gives 8080. No digits, or a number too big
        // for an int, throws, and that becomes the usage error.
        settings.port = std::stoi(port);
      } catch (const std::exception&) {
        throw UsageError("--port takes a number");
      }
      if (settings.port <= 0 || settings.port > 65535) throw UsageError("--port takes 1..65535");
    } else if (a == "--login") {
      settings.login = value();
    } else if (a == "--password-stdin") {
      passwordFromStdin = true;
    } else if (a == "--http") {
      settings.plainHttp = true;
    } else if (a == "--functions") {
      settings.functions = functionsOf(value());
    } else {
      throw UsageError("unknown argument " + a);
    }
  }
  // Reads one line from standard input and drops a trailing CR left by CR LF input. Without
  // --password-stdin, the password keeps the settings' default.
  if (passwordFromStdin) {
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    settings.password = text::utf8ToCp1252(line);
  }

  platform::HeadlessMainThread mainThread;
  StderrUi ui;
  app::Application application(ctx.paths, ctx.files.keys, mainThread, ui);
  application.create();
  application.show();
  bool closing = false;
  {
    // The operations and the console live in this block, so they are destroyed before
    // application.close() runs.
    app::TransferOperations operations(application, mainThread, ui, alwaysOnline());
    webconsole::WebConsole console(application, [&] { closing = true; });
    console.settings() = settings;
    // Every time the log notifies, its front entry is printed to standard error.
    const int logObserver = console.requestLog().subscribe([&] {
      printLine(std::cerr, console.requestLog().entries().front());
    });
    // The handlers are installed before switching on. A signal that arrives during startup then
    // ends the loop on its first check.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // On failure, the log's front entry becomes the error text.
    if (!console.switchOn()) throw CliError(console.requestLog().entries().front());
    printLine(ctx.out, console.address());
    if (!settings.plainHttp) printLine(ctx.out, console.certificateFingerprint());
    // Flushing makes the address and fingerprint visible to a reader of the output before serving
    // starts.
    ctx.out.flush();

    // Starting at now makes the first pass tick at once. Adding 500 ms to the schedule, not to the
    // current time, lets a late pass catch up over the passes that follow.
    auto nextTick = std::chrono::steady_clock::now();
    while (!closing && !interrupted) {
      mainThread.runFor(std::chrono::milliseconds(100));
      // The main window's 500 ms tick: the queued tasks start once the engine is idle.
      if (std::chrono::steady_clock::now() >= nextTick) {
        operations.onConnectionTimer();
        operations.reap();
        nextTick += std::chrono::milliseconds(500);
      }
    }
    // Switching off happens before unsubscribing, so entries logged during switch-off are still
    // printed. runPending then runs the tasks queued during shutdown while the console and
    // operations still exist.
    console.switchOff();
    console.requestLog().unsubscribe(logObserver);
    mainThread.runPending();
  }
  application.close();
}

}  // namespace

std::vector<Command> webconsoleCommands() {
  // The name, the usage line, the description, and serve as the handler.
  return {{"webconsole", "--port P --login L --password-stdin [--http] [--functions LIST]",
           "serves the web console (HTTPS with the data folder's certificate, or plain HTTP) until interrupted; "
           "prints its address and the certificate's fingerprint; LIST: all or logs,contacts,agenda,check,"
           "download,read,write (default logs,agenda,write)",
           serve}};
}

}  // namespace plumeroc::cli
