#pragma once
// The login method of an account or of the sending server: the password, or OAuth2 at a provider
// of the providers file, with "Se connecter…", which opens the system browser on the provider's
// page and waits for its answer on a thread of its own, so that the window stays alive.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "oauth/authorization.h"
#include "oauth/providers.h"

namespace plumeroc::ui {

class OAuthLogin final : public QWidget {
 public:
  // dataDir: the data folder (providers file, tokens); user: the address that signs in.
  OAuthLogin(std::string dataDir, std::function<std::string()> user, QWidget* parent = nullptr);
  ~OAuthLogin() override;

  // Empty: the password.
  std::string provider() const;
  void setProvider(const std::string& name);
  // Chooses OAuth2 at the provider whose servers include that host; false when none does.
  bool chooseProviderOfHost(std::string_view host);
  // The provider's entry of the providers file, when OAuth2 is chosen.
  const oauth::Provider* chosen() const;
  // Told when the method or the provider changes.
  void onChange(std::function<void()> changed) { changed_ = std::move(changed); }
  // Where the authorization page opens; the system browser by default.
  void setBrowser(std::function<void(const std::string& url)> open) { browser_ = std::move(open); }

 private:
  void update();
  void signIn();
  void finished(const std::string& error);

  std::string dataDir_;
  std::function<std::string()> user_;
  oauth::ProviderList providers_;
  std::function<void()> changed_;
  std::function<void(const std::string&)> browser_;
  QComboBox* method_;
  QComboBox* provider_;
  QPushButton* signIn_;
  QLabel* status_;
  std::unique_ptr<oauth::AuthorizationRequest> request_;
  std::thread waiter_;
};

}  // namespace plumeroc::ui
