/*
 * Builds the window that edits the web console's settings and switches its server. Each widget
 * change is written straight into the settings of the console this window owns. The function boxes
 * and the port are filled from the settings before their signals are connected, so their initial
 * values are not written back. The server box drives setServerOn, which asks the console to start
 * or stop, shows the real outcome, locks the port and the protocol while the server listens, and
 * refreshes the address list. The request-log list is fed by a subscription taken in the
 * constructor and dropped in the destructor.
 */
#include "ui/web_console_window.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "webconsole/webconsole_texts.h"

namespace plumeroc::ui {

namespace texts = webconsole::texts;

// Qt::Window makes this a top-level window even when it has a parent. console_ is built in the
// initializer list, so settings() is ready for the widgets below.
WebConsoleWindow::WebConsoleWindow(app::Application& core, std::function<void()> shutDown, QWidget* parent)
    : QWidget(parent, Qt::Window), console_(core, std::move(shutDown)) {
  setObjectName("webConsoleWindow");
  setWindowTitle(qs(texts::kWindowTitle));
  auto* layout = new QVBoxLayout(this);
  auto& settings = console_.settings();

  auto* authentication = new QGroupBox(qs(texts::kAuthenticationFrame), this);
  auto* authenticationLayout = new QHBoxLayout(authentication);
  login_ = new QLineEdit(authentication);
  login_->setObjectName("login");
  password_ = new QLineEdit(authentication);
  password_->setObjectName("password");
  password_->setEchoMode(QLineEdit::Password);
  authenticationLayout->addWidget(new QLabel(qs(texts::kLoginCaption), authentication));
  authenticationLayout->addWidget(login_);
  authenticationLayout->addWidget(new QLabel(qs(texts::kPasswordCaption), authentication));
  authenticationLayout->addWidget(password_);
  layout->addWidget(authentication);
  // An edit to either field writes both the login and the password back and then notifies the
  // console, so the two values stay in step.
  const auto credentials = [this] {
    console_.settings().login = cp(login_->text());
    console_.settings().password = cp(password_->text());
    console_.credentialsChanged();
  };
  connect(login_, &QLineEdit::textChanged, this, credentials);
  connect(password_, &QLineEdit::textChanged, this, credentials);

  auto* functions = new QGroupBox(qs(texts::kFunctionsFrame), this);
  auto* functionsLayout = new QVBoxLayout(functions);
  for (std::size_t i = 0; i < webconsole::kFunctionCount; ++i) {
    functions_[i] = new QCheckBox(qs(texts::kFunctionCaptions[i]), functions);
    functions_[i]->setChecked(settings.functions[i]);
    // Read at each request: a change takes effect at once.
    connect(functions_[i], &QCheckBox::toggled, this, [this, i](bool on) { console_.settings().functions[i] = on; });
    functionsLayout->addWidget(functions_[i]);
  }
  layout->addWidget(functions);

  auto* server = new QGroupBox(qs(texts::kPortFrame), this);
  auto* serverLayout = new QVBoxLayout(server);
  auto* portRow = new QHBoxLayout;
  port_ = new QSpinBox(server);
  port_->setObjectName("port");
  // 1 to 65535 is the valid TCP port range, so 0 cannot be entered.
  port_->setRange(1, 65535);
  port_->setValue(settings.port);
  connect(port_, &QSpinBox::valueChanged, this, [this](int port) { console_.settings().port = port; });
  portRow->addWidget(new QLabel(qs(texts::kPortCaption), server));
  portRow->addWidget(port_);
  plainHttp_ = new QCheckBox(qs(texts::kPlainHttp), server);
  plainHttp_->setObjectName("plainHttp");
  connect(plainHttp_, &QCheckBox::toggled, this, [this](bool plain) { console_.settings().plainHttp = plain; });
  portRow->addWidget(plainHttp_);
  serverLayout->addLayout(portRow);
  auto* switchRow = new QHBoxLayout;
  serverOn_ = new QCheckBox(qs(texts::kServerOn), server);
  serverOn_->setObjectName("serverOn");
  // clicked is emitted only for user interaction, not for setChecked, so setServerOn setting the
  // box does not call itself again.
  connect(serverOn_, &QCheckBox::clicked, this, [this](bool on) { setServerOn(on); });
  test_ = new QPushButton(qs(texts::kTestButton), server);
  connect(test_, &QPushButton::clicked, this, [this] {
    // The test button does nothing while the server is off.
    if (console_.running()) QDesktopServices::openUrl(QUrl(qs(console_.address())));
  });
  switchRow->addWidget(serverOn_);
  switchRow->addWidget(test_);
  serverLayout->addLayout(switchRow);
  fingerprint_ = new QLabel(server);
  fingerprint_->setObjectName("fingerprint");
  // The fingerprint is selectable so that it can be copied.
  fingerprint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fingerprint_->setWordWrap(true);
  serverLayout->addWidget(fingerprint_);
  layout->addWidget(server);

  auto* log = new QGroupBox(qs(texts::kLogFrame), this);
  auto* logLayout = new QVBoxLayout(log);
  addresses_ = new QListWidget(log);
  addresses_->setObjectName("addresses");
  addresses_->setMaximumHeight(80);
  log_ = new QListWidget(log);
  log_->setObjectName("requestLog");
  logLayout->addWidget(addresses_);
  logLayout->addWidget(log_);
  // A stretch of 1 gives the log group the height left over by the other groups.
  layout->addWidget(log, 1);
  // Each notification copies the front entry of the request log into row 0 of the list. The
  // returned id is kept for the destructor.
  logSubscription_ = console_.requestLog().subscribe([this] {
    log_->insertItem(0, qs(console_.requestLog().entries().front()));
  });
  resize(560, 640);
}

// Unsubscribing stops the callback, which uses this window's widgets, from running after they are
// gone.
WebConsoleWindow::~WebConsoleWindow() { console_.requestLog().unsubscribe(logSubscription_); }

void WebConsoleWindow::setServerOn(bool on) {
  if (on) {
    // A failed start turns on to false, so the box, the enabled fields and the fingerprint all
    // show the server as off.
    if (!console_.switchOn()) on = false;
  } else {
    console_.switchOff();
  }
  // Blocks the box's signals while it is set to the actual state.
  const QSignalBlocker blocker(serverOn_);
  serverOn_->setChecked(on);
  // The port and the protocol hold while the server listens.
  port_->setEnabled(!on);
  plainHttp_->setEnabled(!on);
  // The fingerprint is shown only while the server listens over the encrypted protocol; otherwise
  // the label is cleared.
  fingerprint_->setText(on && !console_.settings().plainHttp
                            ? qs(std::string(texts::kFingerprintCaption) + console_.certificateFingerprint())
                            : QString());
  refreshAddresses();
}

// The list is rebuilt from scratch each time the server is switched.
void WebConsoleWindow::refreshAddresses() {
  addresses_->clear();
  for (const auto& address : console_.addresses()) addresses_->addItem(qs(address));
}

}  // namespace plumeroc::ui
