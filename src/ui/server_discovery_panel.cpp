/*
 * Runs a server search on a worker thread, started by the button or by Return, and passes each
 * progress line and the final result back to the GUI thread with queued calls. finish() joins the
 * thread, re-enables the button, and shows either the error or the success line before calling
 * found_. The disabled button keeps a second search from starting while one runs.
 */
#include "ui/server_discovery_panel.h"

#include <QGridLayout>
#include <QMetaObject>

#include "discovery/discovery_texts.h"
#include "ui/discovery_panel_texts.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {

ServerDiscoveryPanel::ServerDiscoveryPanel(std::function<void(const discovery::Discovery&)> found, QWidget* parent)
    : QWidget(parent), found_(std::move(found)) {
  setObjectName("serverDiscovery");
  address_ = new QLineEdit(this);
  address_->setObjectName("discoveryAddress");
  button_ = new QPushButton(qs(texts::kDiscoveryFind), this);
  button_->setObjectName("discoveryFind");
  status_ = new QLabel(this);
  status_->setObjectName("discoveryStatus");
  status_->setWordWrap(true);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(qs(texts::kDiscoveryAddress), this), 0, 0);
  layout->addWidget(address_, 0, 1);
  layout->addWidget(button_, 0, 2);
  layout->addWidget(status_, 1, 0, 1, 3);
  connect(button_, &QPushButton::clicked, this, [this] { start(); });
  connect(address_, &QLineEdit::returnPressed, this, [this] { start(); });
}

ServerDiscoveryPanel::~ServerDiscoveryPanel() { stop(); }

void ServerDiscoveryPanel::stop() {
  // cancel_ is null before the first search. Cancelling asks the running search to end so that the
  // join below can return.
  if (cancel_) cancel_->cancel();
  if (thread_.joinable()) thread_.join();
}

void ServerDiscoveryPanel::tell(std::string_view cp1252) { status_->setText(qs(cp1252)); }

void ServerDiscoveryPanel::start() {
  if (!button_->isEnabled()) return;
  // Joins any earlier thread before thread_ is reassigned, because assigning to a joinable
  // std::thread terminates the program.
  stop();
  button_->setEnabled(false);
  tell(texts::kDiscoverySearching);
  auto options = discovery::discoveryOptionsFromEnvironment();
  cancel_ = options.cancel;
  // The address is read on the GUI thread and captured by value; the worker touches no widget
  // directly.
  thread_ = std::thread([this, options = std::move(options), address = cp(address_->text().trimmed())] {
    discovery::Discovery found;
    std::string error;
    const auto note = [this](std::string_view line) {
      QMetaObject::invokeMethod(this, [this, text = qs(line)] { status_->setText(text); }, Qt::QueuedConnection);
    };
    try {
      found = discovery::discoverServers(address, options, note);
      // A search that returns no servers without throwing is still reported as an error, and the
      // message names the address.
      if (found.servers.empty()) error = std::string(discovery::texts::kNothingFound) + address;
    } catch (const discovery::DiscoveryError& e) {
      error = e.what();
    }
    QMetaObject::invokeMethod(this, [this, found = std::move(found), error] { finish(found, error); },
                              Qt::QueuedConnection);
  });
}

void ServerDiscoveryPanel::finish(const discovery::Discovery& found, const std::string& error) {
  if (thread_.joinable()) thread_.join();
  button_->setEnabled(true);
  if (!error.empty()) {
    tell(error);
    return;
  }
  tell(std::string(texts::kDiscoveryFound) + found.source + std::string(texts::kDiscoveryFoundEnd));
  if (found_) found_(found);
}

}  // namespace plumeroc::ui
