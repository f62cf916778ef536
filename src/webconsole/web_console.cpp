/*
 * Ties the console together on the main thread: settings, request log and address list feed
 * ConsoleCommands, which answers the requests that ConsoleServer receives. switchOn refreshes the
 * addresses, checks the login, prepares the certificate when HTTPS is chosen and starts the
 * server, logging a refusal. switchOff and the destructor stop the server. A shutdown command from
 * a request is posted to the main thread.
 */
#include "webconsole/web_console.h"

#include "webconsole/console_certificate.h"
#include "webconsole/machine_facts.h"
#include "webconsole/webconsole_texts.h"

namespace plumeroc::webconsole {

// commands_ is built from settings_, log_ and addresses_, which are declared before it, and
// server_ is declared last, so all of them exist before a callback can run.
WebConsole::WebConsole(app::Application& app, std::function<void()> shutDown)
    : app_(app),
      shutDown_(std::move(shutDown)),
      commands_(app, settings_, log_, addresses_),
      server_(
          app.mainThread(), [this](const ConsoleRequest& request) { return handle(request); },
          [this](const std::string& line) { log_.add(line); }) {}

// The server is stopped first, since its callbacks capture this and use commands_ and log_.
WebConsole::~WebConsole() { server_.stop(); }

void WebConsole::credentialsChanged() { server_.setCredentials(settings_.login, settings_.password); }

bool WebConsole::switchOn() {
  addresses_ = localAddresses();
  if (settings_.login.empty() || settings_.password.empty()) {
    log_.add(texts::kCredentialsMissing);
    return false;
  }
  ConsoleServer::Options options{settings_.port, !settings_.plainHttp, {}, {}, settings_.login, settings_.password};
  std::optional<std::string> refusal;
  // kind names the step that failed: a throw from ensureCertificate keeps "ECertificateError",
  // while anything from start reports "EBindError".
  std::string kind = "ECertificateError";
  try {
    if (options.https) {
      const auto certificate = ensureCertificate(app_.paths().dataDir);
      options.certificatePath = certificate.certificatePath;
      options.keyPath = certificate.keyPath;
    }
    kind = "EBindError";
    refusal = server_.start(options);
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  if (refusal) {
    log_.add(fillIn(texts::kActivationFailed, {kind, *refusal}));
    return false;
  }
  // Set only after a successful start, so address() shows the scheme actually in use.
  plainHttpRunning_ = settings_.plainHttp;
  app_.log().logAndShow(texts::kActivated);
  if (plainHttpRunning_) log_.add(texts::kPlainHttpChosen);
  // front() cannot fail, because localAddresses always ends with 127.0.0.1.
  log_.add(fillIn(texts::kWaiting, {addresses_.front(), std::to_string(settings_.port)}));
  return true;
}

void WebConsole::switchOff() {
  // The addresses are refreshed even when the server is not running.
  addresses_ = localAddresses();
  if (!server_.running()) return;
  server_.stop();
  app_.log().logAndShow(texts::kDeactivated);
  log_.add(texts::kListeningEnded);
}

std::string WebConsole::certificateFingerprint() {
  try {
    return ensureCertificate(app_.paths().dataDir).fingerprint;
  } catch (const std::exception&) {
    return {};
  }
}

std::string WebConsole::address() const {
  return std::string(plainHttpRunning_ ? "http://" : "https://") +
         (addresses_.empty() ? std::string("127.0.0.1") : addresses_.front()) + ":" + std::to_string(settings_.port);
}

ConsoleResponse WebConsole::handle(const ConsoleRequest& request) {
  ConsoleResponse response = commands_.handle(request);
  // Posted rather than called, so the shutdown runs on the main thread after this answer has been
  // returned.
  if (response.shutDown && shutDown_) app_.mainThread().post(shutDown_);
  return response;
}

}  // namespace plumeroc::webconsole
