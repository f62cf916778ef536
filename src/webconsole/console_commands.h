#pragma once
// One request of the console, handled on the main thread: its log lines, the command table
// (which page, which action) and the actions on the core (a contact added, a note set or deleted,
// a check or a download started, a mail queued and sent, the program closed).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "webconsole/console_settings.h"
#include "webconsole/request_log.h"

namespace plumeroc::webconsole {

struct ConsoleRequest {
  std::string method;    // "GET", "POST", "HEAD"
  std::string document;  // "/adr.ovt"
  std::string query;     // raw, without "?"
  std::string body;      // raw form body
  std::string peer;
  int peerPort = 0;
  std::string token;        // the session's token, for the pages' forms
  bool tokenGiven = false;  // the request carried it (its query's "jeton")
};

struct ConsoleResponse {
  int status = 200;
  std::string body;        // cp1252
  bool sandboxed = false;  // a message's own HTML: served so that it cannot script the console
  bool shutDown = false;   // close the program once answered
  // When set, builds the body in place of body, on the connection thread: it holds what it reads
  // (never the core), so that large pages are not built on the main thread.
  std::function<std::string()> render = {};
};

class CatalogSnapshot;

class ConsoleCommands {
 public:
  ConsoleCommands(app::Application& app, const ConsoleSettings& settings, RequestLog& log,
                  const std::vector<std::string>& addresses);
  ~ConsoleCommands();
  ConsoleCommands(const ConsoleCommands&) = delete;
  ConsoleCommands& operator=(const ConsoleCommands&) = delete;

  ConsoleResponse handle(const ConsoleRequest& request);

 private:
  ConsoleResponse refused(const ConsoleRequest& request);
  // The catalogue as it stands, copied at the first request since it last changed.
  std::shared_ptr<const CatalogSnapshot> catalogSnapshot();
  void addContact(const std::string& body);
  void setNote(const std::string& body);
  void deleteNote(const std::string& body);
  std::string sendMail(const std::string& body);
  void saveContacts();
  void saveAgenda();

  app::Application& app_;
  const ConsoleSettings& settings_;
  RequestLog& log_;
  const std::vector<std::string>& addresses_;
  std::shared_ptr<const CatalogSnapshot> snapshot_;
  int catalogObserver_ = 0;
};

}  // namespace plumeroc::webconsole
