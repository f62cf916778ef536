// The setup from an address in the windows: the account dialog and the configuration wizard look
// the servers up on a thread of their own (the window keeps running) and fill their fields from
// a document served by a local HTTPS server.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "core_fixture.h"
#include "support/list_server.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "ui/account_dialog.h"
#include "ui/configuration_wizard.h"
#include "ui/qt_text.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

constexpr std::string_view kDocument = R"(<clientConfig version="1.1"><emailProvider id="example.test">
  <incomingServer type="imap"><hostname>imap.example.test</hostname><port>993</port>
    <socketType>SSL</socketType><username>%EMAILADDRESS%</username>
    <authentication>OAuth2</authentication></incomingServer>
  <outgoingServer type="smtp"><hostname>smtp.example.test</hostname><port>465</port>
    <socketType>SSL</socketType><username>%EMAILLOCALPART%</username>
    <authentication>password-cleartext</authentication></outgoingServer>
</emailProvider></clientConfig>)";

// A missing child ends the whole run through `qFatal`, with the name in the message, instead of
// crashing later on a null pointer.
template <class T>
T* child(QWidget* window, const char* name) {
  T* found = window->findChild<T*>(name);
  if (!found) qFatal("no %s", name);
  return found;
}

void click(QWidget* window, const char* button) {
  QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// The document's server, with the lookups sent there; `host` names the server as the lookups
// reach it ("127.0.0.1" is not the certificate's name).
struct DocumentServer {
  // Writes the document at mail/config-v1.1.xml in a temporary folder and serves that folder. The
  // lookup host is then mapped to `host` and the server's port, for example
  // "autoconfig.example.test:443=localhost:4433" for port 4433. The server's certificate is set as
  // the authority to verify against.
  explicit DocumentServer(const char* host = "localhost", std::string_view document = kDocument) {
    testing::writeBytes(dir.file("mail/config-v1.1.xml"), document);
    server.emplace(dir.path(), true);
    hosts.emplace("PLUMEROC_DISCOVERY_HOSTS",
                  "autoconfig.example.test:443=" + std::string(host) + ":" + std::to_string(server->port()));
    ca.emplace("PLUMEROC_DISCOVERY_CA", server->certFile());
  }
  // Destroyed in reverse order: the two variables are reset, then the server is destroyed, and
  // only then is the folder it served removed.
  testing::TempDir dir;
  std::optional<testing::ListServer> server;
  std::optional<testing::ScopedVariable> hosts;
  std::optional<testing::ScopedVariable> ca;
};

// Types the address and asks; returns once the search ended, having seen the window run
// while it searched.
void find(QWidget* window, const char* address) {
  child<QLineEdit>(window, "discoveryAddress")->setText(address);
  auto* button = child<QPushButton>(window, "discoveryFind");
  QTest::mouseClick(button, Qt::LeftButton);
  // The button is disabled right after the click, which shows the click returned while the search
  // was still running. The wait then allows up to 20 s for it to come back.
  QVERIFY(!button->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
}

QString status(QWidget* window) { return child<QLabel>(window, "discoveryStatus")->text(); }

}  // namespace

class ServerDiscoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void theAccountDialogFillsTheFoundIncomingServer() {
    DocumentServer document;
    config::AccountList accounts;
    ui::AccountDialog dialog(accounts, std::nullopt, {});
    dialog.show();
    find(&dialog, "jean@example.test");
    // Every field checked here comes from the incoming server of the document; the user is
    // `%EMAILADDRESS%` filled with the typed address.
    QCOMPARE(child<QComboBox>(&dialog, "accountServer")->currentText(), "imap.example.test");
    QVERIFY(child<QRadioButton>(&dialog, "accountImap")->isChecked());
    QCOMPARE(child<QLineEdit>(&dialog, "accountPort")->text(), "993");
    QCOMPARE(child<QLineEdit>(&dialog, "accountUser")->text(), "jean@example.test");
    QVERIFY(child<QCheckBox>(&dialog, "accountSsl")->isChecked());
    // The provider is not named by the document: the user is told to choose it.
    QVERIFY2(status(&dialog).contains("OAuth2"), qPrintable(status(&dialog)));

    child<QLineEdit>(&dialog, "accountPassword")->setText("x");
    click(&dialog, "accountApply");
    QCOMPARE(int(accounts.size()), 1);
    QCOMPARE(accounts[0].displayFields(), (std::vector<std::string>{"imap.example.test", "993", "jean@example.test", "*",
                                                                      "Non", "Sans-Nom", "IMAP", "Oui", "Oui"}));
    // The document names OAuth2 but no provider, so none is stored.
    QVERIFY(accounts[0].oauthProvider.empty());

    // A changed account keeps its server: no search offered there.
    ui::AccountDialog modify(accounts, 0, {});
    QVERIFY(!modify.findChild<QWidget*>("serverDiscovery"));
  }

  void anOAuth2ServerOfAKnownProviderChoosesItsSignIn() {
    std::string document(kDocument);
    // Only the first occurrence, the incoming host, is replaced; the outgoing host stays as it
    // was.
    document.replace(document.find("imap.example.test"), std::string_view("imap.example.test").size(), "imap.gmail.com");
    DocumentServer server("localhost", document);
    testing::TempDir data;
    config::AccountList accounts;
    ui::AccountDialog dialog(accounts, std::nullopt, {}, nullptr, data.path());
    dialog.show();
    find(&dialog, "jean@example.test");
    QCOMPARE(child<QComboBox>(&dialog, "accountServer")->currentText(), "imap.gmail.com");
    // The shipped providers name that server: OAuth2 at Google is chosen, nothing left to tell.
    QVERIFY2(!status(&dialog).contains("OAuth2"), qPrintable(status(&dialog)));
    // With an OAuth2 provider chosen, the password field is disabled.
    QVERIFY(!child<QLineEdit>(&dialog, "accountPassword")->isEnabled());
    click(&dialog, "accountApply");
    QCOMPARE(int(accounts.size()), 1);
    QCOMPARE(accounts[0].oauthProvider, "Google");
  }

  void aCertificateThatDoesNotVerifyFindsNothing() {
    DocumentServer document("127.0.0.1");
    config::AccountList accounts;
    ui::AccountDialog dialog(accounts, std::nullopt, {});
    dialog.show();
    // Filled beforehand, to show that a failed search overwrites neither the server nor the SSL
    // box.
    child<QComboBox>(&dialog, "accountServer")->setEditText("pop.exemple.fr");
    find(&dialog, "jean@example.test");
    QCOMPARE(status(&dialog), QString::fromUtf8("Aucun serveur trouvé pour jean@example.test"));
    QCOMPARE(child<QComboBox>(&dialog, "accountServer")->currentText(), "pop.exemple.fr");
    QVERIFY(!child<QCheckBox>(&dialog, "accountSsl")->isChecked());
  }

  void theWizardFillsTheReceivingAndSendingPages() {
    DocumentServer document;
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    const std::size_t before = f.core->config().configuration().accounts.size();
    bool ran = false;
    // Runs inside the wizard's modal loop, opened below by `openConfigurationWizard`; `ran` shows
    // whether the handler ran through to its end.
    testing::onNextModal([&](QWidget* modal) {
      auto* wizard = dynamic_cast<ui::ConfigurationWizard*>(modal);
      QVERIFY(wizard);
      child<QCheckBox>(wizard, "task1")->click();
      child<QCheckBox>(wizard, "task2")->click();
      click(wizard, "wizardStart");
      QCOMPARE(wizard->page(), ui::ConfigurationWizard::ReceivingServerPage);
      find(wizard, "jean@example.test");
      QCOMPARE(child<QComboBox>(wizard, "receivingServer")->currentText(), "imap.example.test");
      QVERIFY(child<QCheckBox>(wizard, "imapBox")->isChecked());
      QCOMPARE(child<QLineEdit>(wizard, "receivingPort")->text(), "993");
      click(wizard, "receivingNext");
      QCOMPARE(child<QLineEdit>(wizard, "receivingUser")->text(), "jean@example.test");
      child<QLineEdit>(wizard, "receivingPassword")->setText("secret");
      click(wizard, "receivingEnd");

      QCOMPARE(wizard->page(), ui::ConfigurationWizard::SendingServerPage);
      QCOMPARE(child<QComboBox>(wizard, "sendingServer")->currentText(), "smtp.example.test");
      QCOMPARE(child<QLineEdit>(wizard, "sendingPort")->text(), "465");
      click(wizard, "sendingNext");
      QCOMPARE(child<QComboBox>(wizard, "authenticationMode")->currentIndex(), 1);
      // "jean" is `%EMAILLOCALPART%` of the address searched on the receiving page, carried over
      // to the sending page.
      QCOMPARE(child<QLineEdit>(wizard, "sendingUser")->text(), "jean");
      ran = true;
      // The settings window follows the wizard.
      testing::onNextModal([](QWidget* settings) { settings->close(); }, wizard);
      wizard->close();
    });
    f.window->openConfigurationWizard(false);
    QVERIFY(ran);
    const config::Configuration& c = f.core->config().configuration();
    // Exactly one account is added, and the sending settings are saved from the wizard's sending
    // page.
    QCOMPARE(c.accounts.size(), before + 1);
    QCOMPARE(ui::qs(c.accounts.back().server), "imap.example.test");
    QVERIFY(c.accounts.back().isImap());
    QVERIFY(c.accounts.back().secure);
    QCOMPARE(ui::qs(c.settings.smtpServer), "smtp.example.test");
    QCOMPARE(c.settings.smtpPort, 465);
    QVERIFY(c.settings.smtpSsl);
  }
};

QTEST_MAIN(ServerDiscoveryTest)
#include "server_discovery_test.moc"
