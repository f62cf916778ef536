#pragma once
// One request of the console, handled on the main thread: its log lines, the command table
// (which page, which action) and the actions on the core (a contact added, a note set or deleted,
// a check or a download started, a mail queued and sent, the program closed).
#include <functional>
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
};

class ConsoleCommands {
 public:
  ConsoleCommands(app::Application& app, const ConsoleSettings& settings, RequestLog& log,
                  const std::vector<std::string>& addresses)
      : app_(app), settings_(settings), log_(log), addresses_(addresses) {}

  ConsoleResponse handle(const ConsoleRequest& request);

 private:
  ConsoleResponse refused(const ConsoleRequest& request);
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
};

}  // namespace plumeroc::webconsole
