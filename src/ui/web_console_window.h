#pragma once
// "Gérer Plumeroc du monde entier !": the web console's settings (login, functions, port, plain
// HTTP), its switch, the address list and the request log. The console itself (webconsole/) lives
// as long as this window, which the main window keeps for the whole run.
#include <QWidget>
#include <functional>
#include <memory>

#include "app/application.h"
#include "webconsole/web_console.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace plumeroc::ui {

class WebConsoleWindow final : public QWidget {
 public:
  // shutDown: what the console's closing command does.
  WebConsoleWindow(app::Application& core, std::function<void()> shutDown, QWidget* parent = nullptr);
  ~WebConsoleWindow() override;

  webconsole::WebConsole& console() { return console_; }
  // "Activer le WebServer" clicked (or set by a test).
  void setServerOn(bool on);

  QCheckBox* serverBox() const { return serverOn_; }
  QListWidget* addressList() const { return addresses_; }
  QListWidget* requestLog() const { return log_; }
  QLabel* fingerprintLabel() const { return fingerprint_; }

 private:
  void refreshAddresses();

  webconsole::WebConsole console_;
  QLineEdit* login_;
  QLineEdit* password_;
  QCheckBox* functions_[webconsole::kFunctionCount];
  QSpinBox* port_;
  QCheckBox* plainHttp_;
  QCheckBox* serverOn_;
  QPushButton* test_;
  QLabel* fingerprint_;
  QListWidget* addresses_;
  QListWidget* log_;
  int logSubscription_ = 0;
};

}  // namespace plumeroc::ui
