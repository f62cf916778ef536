#pragma once
// The web console as the window and the command line drive it: its settings, the address list,
// the request log, and the server switched on and off. Lives on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "webconsole/console_commands.h"
#include "webconsole/console_server.h"
#include "webconsole/console_settings.h"
#include "webconsole/request_log.h"

namespace plumeroc::webconsole {

class WebConsole {
 public:
  // shutDown: what the console's closing command does (after its answer has gone).
  WebConsole(app::Application& app, std::function<void()> shutDown);
  ~WebConsole();
  WebConsole(const WebConsole&) = delete;
  WebConsole& operator=(const WebConsole&) = delete;

  // The functions are read at each request; the login is handed to the server when it changes.
  ConsoleSettings& settings() { return settings_; }
  void credentialsChanged();

  // "Activer le WebServer" ticked: false, with the reason in the request log, when the login or
  // the password is empty, the certificate cannot be made or the port cannot be bound.
  bool switchOn();
  void switchOff();
  bool running() const { return server_.running(); }

  const std::vector<std::string>& addresses() const { return addresses_; }
  RequestLog& requestLog() { return log_; }
  // The data folder's certificate fingerprint ("" when it cannot be made).
  std::string certificateFingerprint();
  // "https://" or "http://", the first address and the port.
  std::string address() const;

 private:
  ConsoleResponse handle(const ConsoleRequest& request);

  app::Application& app_;
  std::function<void()> shutDown_;
  ConsoleSettings settings_;
  RequestLog log_;
  std::vector<std::string> addresses_;
  ConsoleCommands commands_;
  ConsoleServer server_;
  bool plainHttpRunning_ = false;
};

}  // namespace plumeroc::webconsole
