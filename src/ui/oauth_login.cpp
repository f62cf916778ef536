/*
 * Builds the login-method chooser: a password-or-OAuth2 combo, a combo of the providers loaded
 * from the data folder, a sign-in button and a status label, kept in step by update(). signIn()
 * creates an authorization request and hands its URL to browser_. The token service's sign-in then
 * runs on waiter_, which posts finished() back to the widget. finished() joins the thread, drops
 * the request and refreshes the controls. While request_ is set the controls are locked, so only
 * one sign-in runs at a time.
 */
#include "ui/oauth_login.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QUrl>
#include <chrono>
#include <stdexcept>

#include "oauth/token_service.h"
#include "ui/qt_text.h"
#include "ui/settings_texts.h"

namespace plumeroc::ui {
namespace {

// Time for the user to sign in and agree in the browser.
constexpr std::chrono::minutes kBrowserWait{10};

}  // namespace

OAuthLogin::OAuthLogin(std::string dataDir, std::function<std::string()> user, QWidget* parent)
    : QWidget(parent),
      dataDir_(std::move(dataDir)),
      user_(std::move(user)),
      providers_(oauth::loadProviders(dataDir_)),
      browser_([](const std::string& url) { QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url))); }) {
  setObjectName("oauthLogin");
  method_ = new QComboBox(this);
  method_->setObjectName("loginMethod");
  method_->addItem(qs(texts::kLoginPassword));
  method_->addItem(qs(texts::kLoginOAuth2));
  provider_ = new QComboBox(this);
  provider_->setObjectName("loginProvider");
  for (const auto& p : providers_) provider_->addItem(qs(p.name));
  signIn_ = new QPushButton(qs(texts::kSignIn), this);
  signIn_->setObjectName("loginSignIn");
  status_ = new QLabel(this);
  status_->setObjectName("loginStatus");
  status_->setWordWrap(true);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(qs(texts::kLoginMethod), this), 0, 0);
  grid->addWidget(method_, 0, 1);
  grid->addWidget(new QLabel(qs(texts::kLoginProvider), this), 1, 0);
  grid->addWidget(provider_, 1, 1);
  grid->addWidget(signIn_, 2, 0);
  grid->addWidget(status_, 2, 1);
  connect(method_, &QComboBox::currentIndexChanged, this, [this] { update(); });
  connect(provider_, &QComboBox::currentIndexChanged, this, [this] { update(); });
  connect(signIn_, &QPushButton::clicked, this, [this] { signIn(); });
  update();
}

// Cancels the pending request before joining, since the waiter thread is otherwise inside the
// token service's sign-in.
OAuthLogin::~OAuthLogin() {
  if (request_) request_->cancel();
  if (waiter_.joinable()) waiter_.join();
}

std::string OAuthLogin::provider() const {
  const oauth::Provider* p = chosen();
  return p ? p->name : std::string();
}

const oauth::Provider* OAuthLogin::chosen() const {
  // Index 1 of method_ is OAuth2, the order the items were added; provider_'s index maps straight
  // into providers_, which filled it in order, and -1 (no providers) gives null.
  if (method_->currentIndex() != 1 || provider_->currentIndex() < 0) return nullptr;
  return &providers_[static_cast<std::size_t>(provider_->currentIndex())];
}

void OAuthLogin::setProvider(const std::string& name) {
  const oauth::Provider* p = oauth::findProvider(providers_, name);
  // An unknown name leaves the provider combo as it was and falls back to the password method.
  if (p) provider_->setCurrentIndex(static_cast<int>(p - providers_.data()));
  method_->setCurrentIndex(p ? 1 : 0);
  update();
}

bool OAuthLogin::chooseProviderOfHost(std::string_view host) {
  const oauth::Provider* p = oauth::providerOfHost(providers_, host);
  if (p) setProvider(p->name);
  return p;
}

void OAuthLogin::update() {
  const bool oauth = method_->currentIndex() == 1;
  // While a request is pending, nothing can change the method or provider under the waiting
  // thread.
  provider_->setEnabled(oauth && !request_);
  signIn_->setEnabled(oauth && !request_ && provider_->count() > 0);
  method_->setEnabled(!request_);
  // During a sign-in the status keeps the waiting text or the error set elsewhere.
  if (!request_) {
    const oauth::Provider* p = chosen();
    const bool signedIn = p && !user_().empty() && oauth::TokenService::forDataFolder(dataDir_)->signedIn(p->name, user_());
    status_->setText(oauth ? qs(signedIn ? texts::kSignedIn : texts::kNotSignedIn) : QString());
  }
  if (changed_) changed_();
}

void OAuthLogin::signIn() {
  const oauth::Provider* p = chosen();
  if (!p || request_) return;
  const std::string user = user_();
  if (user.empty()) {
    status_->setText(qs(texts::kSignInNeedsUser));
    return;
  }
  try {
    request_ = std::make_unique<oauth::AuthorizationRequest>(*p, user);
  } catch (const std::runtime_error& e) {  // the provider cannot be used, nothing can listen
    status_->setText(qs(e.what()));
    return;
  }
  status_->setText(qs(texts::kSignInWaiting));
  update();
  // update() has already locked the controls when the browser opens.
  browser_(request_->authorizationUrl());
  // The provider and user are copied into the thread; request_ and dataDir_ are reached through
  // this, which the destructor keeps alive by joining.
  waiter_ = std::thread([this, provider = *p, user] {
    std::string error;
    try {
      oauth::TokenService::forDataFolder(dataDir_)->signIn(provider, user, *request_, kBrowserWait);
    } catch (const std::runtime_error& e) {  // the sign-in's refusals, in the program's words
      error = e.what();
    }
    // Queued to this widget: dropped if it is gone meanwhile.
    QMetaObject::invokeMethod(this, [this, error] { finished(error); }, Qt::QueuedConnection);
  });
}

void OAuthLogin::finished(const std::string& error) {
  if (waiter_.joinable()) waiter_.join();
  // Clearing request_ before update() unlocks the controls and recomputes the status; an error
  // then replaces that status.
  request_.reset();
  update();
  if (!error.empty()) status_->setText(qs(error));
}

}  // namespace plumeroc::ui
