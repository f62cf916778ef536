// The account dialog's OAuth2 login against the fake authorization server: the choice, the
// provider's server, "Se connecter…" with the test as the browser while the window keeps
// answering, and the account it adds.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cstdlib>
#include <future>
#include <memory>

#include "oauth/providers.h"
#include "oauth/support/fake_authorization.h"
#include "oauth/token_store.h"
#include "support/temp_dir.h"
#include "ui/account_dialog.h"
#include "ui/oauth_login.h"
#include "ui/qt_text.h"
#include "ui/settings_texts.h"

using namespace plumeroc;

namespace {

// The widget has no meta-object of its own: found by its name.
ui::OAuthLogin* loginOf(QWidget& dialog) {
  // OAuthLogin has no meta-object of its own, so neither findChild<OAuthLogin*> nor qobject_cast
  // can find it. The lookup goes by object name, and the cast relies on the "oauthLogin" widget
  // being an OAuthLogin.
  return static_cast<ui::OAuthLogin*>(dialog.findChild<QWidget*>("oauthLogin"));
}

}  // namespace

class OAuthLoginTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // No desktop session: the tokens go to the data folder's file.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    // One fake server serves every test and lives until cleanupTestCase.
    server_ = std::make_unique<testing::FakeAuthorization>();
    // The program trusts the test's authority as the system's (it loads those once a process).
    setenv("SSL_CERT_FILE", server_->certFile().c_str(), 1);
  }
  void cleanupTestCase() { server_.reset(); }

  void anOAuth2AccountSignsInFromTheDialog() {
    testing::FakeAuthorization& server = *server_;
    testing::TempDir dir;
    // The providers file written into the data folder adds the "Essai" provider that points at the
    // fake server.
    testing::writeBytes(dir.file(oauth::kProvidersFile), server.providersFile());
    config::AccountList accounts;
    // std::nullopt opens the dialog for a new account; later an index opens an existing one for
    // modification.
    ui::AccountDialog dialog(accounts, std::nullopt, {}, nullptr, dir.path());
    auto* method = dialog.findChild<QComboBox*>("loginMethod");
    auto* provider = dialog.findChild<QComboBox*>("loginProvider");
    auto* password = dialog.findChild<QLineEdit*>("accountPassword");
    QVERIFY(method && provider && password);
    QCOMPARE(method->itemText(0), ui::qs(ui::texts::kLoginPassword));
    QCOMPARE(method->itemText(1), ui::qs(ui::texts::kLoginOAuth2));
    QVERIFY(provider->findText("Google") >= 0 && provider->findText("Microsoft") >= 0);
    QVERIFY(password->isEnabled());

    dialog.findChild<QRadioButton*>("accountImap")->setChecked(true);
    method->setCurrentIndex(1);
    // Choosing the provider fills in its server, port and SSL and disables the password, as the
    // next checks show.
    provider->setCurrentIndex(provider->findText("Essai"));
    QVERIFY(!password->isEnabled());
    QCOMPARE(dialog.findChild<QComboBox*>("accountServer")->currentText(), QString("127.0.0.1"));
    QCOMPARE(dialog.findChild<QLineEdit*>("accountPort")->text(), QString("993"));
    QVERIFY(dialog.findChild<QCheckBox*>("accountSsl")->isChecked());

    auto* login = loginOf(dialog);
    auto* status = dialog.findChild<QLabel*>("loginStatus");
    auto* signIn = dialog.findChild<QPushButton*>("loginSignIn");
    // Without an address there is nobody to sign in.
    signIn->click();
    QCOMPARE(status->text(), ui::qs(ui::texts::kSignInNeedsUser));

    dialog.findChild<QLineEdit*>("accountUser")->setText("jeanne@essai.example");
    std::future<std::string> browser;
    // The browser is replaced by a call to server.browse on another thread, so the dialog's event
    // loop stays free to take the redirect. The future is kept outside the hook so that get() can
    // join the thread later.
    login->setBrowser([&](const std::string& url) {
      browser = std::async(std::launch::async, [&server, url] { return server.browse(url); });
    });
    signIn->click();
    QCOMPARE(status->text(), ui::qs(ui::texts::kSignInWaiting));
    QVERIFY(!signIn->isEnabled());
    // The window's event loop runs while the browser answers.
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), ui::qs(ui::texts::kSignedIn), 20000);
    // get() waits for the browse thread and returns the page it ended on.
    QVERIFY(browser.get().find("Vous pouvez fermer cette page") != std::string::npos);
    QVERIFY(signIn->isEnabled());
    // The token is kept in the file store under provider and user.
    QVERIFY(oauth::fileTokenStore(dir.path())->load("Essai", "jeanne@essai.example"));

    dialog.findChild<QPushButton*>("accountApply")->click();
    // The applied account keeps the provider and server with an empty password.
    QCOMPARE(accounts.size(), std::size_t{1});
    QCOMPARE(accounts[0].oauthProvider, std::string("Essai"));
    QCOMPARE(accounts[0].password, std::string());
    QCOMPARE(accounts[0].server, std::string("127.0.0.1"));

    // Modifying it shows its provider; the password login is one choice away.
    ui::AccountDialog modify(accounts, 0, {}, nullptr, dir.path());
    QCOMPARE(modify.findChild<QComboBox*>("loginMethod")->currentIndex(), 1);
    QCOMPARE(modify.findChild<QComboBox*>("loginProvider")->currentText(), QString("Essai"));
    QCOMPARE(modify.findChild<QLabel*>("loginStatus")->text(), ui::qs(ui::texts::kSignedIn));
    modify.findChild<QComboBox*>("loginMethod")->setCurrentIndex(0);
    modify.findChild<QPushButton*>("accountApply")->click();
    // Switching back to password login and applying clears the stored provider.
    QCOMPARE(accounts[0].oauthProvider, std::string());
  }

  void aRefusalInTheBrowserIsShownAndNothingIsKept() {
    testing::FakeAuthorization& server = *server_;
    testing::TempDir dir;
    testing::writeBytes(dir.file(oauth::kProvidersFile), server.providersFile());
    config::AccountList accounts;
    ui::AccountDialog dialog(accounts, std::nullopt, {}, nullptr, dir.path());
    dialog.findChild<QComboBox*>("loginMethod")->setCurrentIndex(1);
    auto* provider = dialog.findChild<QComboBox*>("loginProvider");
    provider->setCurrentIndex(provider->findText("Essai"));
    dialog.findChild<QLineEdit*>("accountUser")->setText("paul@essai.example");
    std::future<std::string> browser;
    loginOf(dialog)->setBrowser([&](const std::string& url) {
      // browse is called with true; the test then expects the refusal status and no stored token.
      browser = std::async(std::launch::async, [&server, url] { return server.browse(url, true); });
    });
    dialog.findChild<QPushButton*>("loginSignIn")->click();
    auto* status = dialog.findChild<QLabel*>("loginStatus");
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QString::fromUtf8("Le fournisseur a refusé")), 20000);
    // Joins the browse thread before the dialog and the temporary folder are destroyed.
    browser.get();
    QVERIFY(!oauth::fileTokenStore(dir.path())->load("Essai", "paul@essai.example"));
  }

 private:
  std::unique_ptr<testing::FakeAuthorization> server_;
};

QTEST_MAIN(OAuthLoginTest)
#include "oauth_login_test.moc"
