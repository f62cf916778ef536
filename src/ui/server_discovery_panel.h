#pragma once
// An address field and "Trouver les serveurs…": the search from an address runs on a thread of
// its own, its steps shown under the field, so that the window never freezes; what it found goes
// to the window that holds the panel.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <thread>

#include "discovery/server_discovery.h"

namespace plumeroc::ui {

class ServerDiscoveryPanel final : public QWidget {
 public:
  // `found` runs on the main thread with the servers of a search that found any.
  ServerDiscoveryPanel(std::function<void(const discovery::Discovery&)> found, QWidget* parent);
  // Stops a running search and waits for its thread.
  ~ServerDiscoveryPanel() override;
  ServerDiscoveryPanel(const ServerDiscoveryPanel&) = delete;
  ServerDiscoveryPanel& operator=(const ServerDiscoveryPanel&) = delete;

  QLineEdit* address() const { return address_; }
  // A line under the field (the window's own remark on what it took).
  void tell(std::string_view cp1252);

 private:
  void start();
  void finish(const discovery::Discovery& found, const std::string& error);
  void stop();

  std::function<void(const discovery::Discovery&)> found_;
  QLineEdit* address_;
  QPushButton* button_;
  QLabel* status_;
  std::shared_ptr<net::CancelSignal> cancel_;
  std::thread thread_;
};

}  // namespace plumeroc::ui
