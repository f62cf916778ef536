// The anti-spam windows over a real core: the anti-spam window (lists, settings, the spam tab
// following the engine at once, the list download against a local HTTPS server), the rule
// wizard's three paths from the lists, and the spam tab's recovery into a folder.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

#include "app/app_fixture.h"
#include "app/spam_recovery.h"
#include "config/configuration.h"
#include "core_fixture.h"
#include "filtering/antispam_lists.h"
#include "support/list_server.h"
#include "ui/antispam_window.h"
#include "ui/plumeroc_application.h"
#include "ui/rule_wizard.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

// The texts of the list's items in row order, so a whole list can be compared at once.
QStringList entries(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// The visible page's widget of that name.
template <class T>
T* onPage(QDialog& window, const char* name) {
  // Several widgets may carry the same name; the visible one is taken, or nullptr when none is
  // shown.
  for (T* w : window.findChildren<T*>(name))
    if (w->isVisible()) return w;
  return nullptr;
}

// Radio buttons are found by caption, again only among the visible ones.
QRadioButton* radio(QWidget& window, const QString& text) {
  for (auto* r : window.findChildren<QRadioButton*>())
    if (r->text() == text && r->isVisible()) return r;
  return nullptr;
}

void click(QDialog& window, const char* name) {
  auto* button = onPage<QPushButton>(window, name);
  // QVERIFY2 returns only from this helper, so a missing button fails the test while the caller
  // keeps running.
  QVERIFY2(button, name);
  button->click();
}

std::vector<std::string> savedTitles(const testing::CoreFixture& f) {
  filtering::AntispamLists saved;
  // The lists are read back from the data folder, so the result shows what was saved rather than
  // what is held in memory.
  filtering::loadAntispamLists(f.data(), saved);
  return saved.blockedTitles.items();
}

}  // namespace

class AntispamWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void antispamWindowKeepsTheListsAndSettingsAndTheTabFollowsAtOnce() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    ui::MainWindow& w = *f.window;
    w.show();
    // There is no spam tab at the start; the window's settings must add it when the window closes.
    QVERIFY(!f.core->presentation().tabs().hasSpamTab());
    // The window is opened through the menu action, as a user would open it, and then found as a
    // child of the main window.
    w.findChild<QAction*>("openAntispam")->trigger();
    auto* window = w.findChild<ui::AntispamWindow*>();
    QVERIFY(window);
    // The expected title ends in a space and is compared exactly as it stands.
    QCOMPARE(window->windowTitle(), "Anti - Spam ");
    testing::saveShot(window, "antispam_welcome");

    // Blocked senders: "&Ajouter" puts the text on top, a blank one adds nothing, Delete removes.
    click(*window, "antispamNext");
    QCOMPARE(window->page(), ui::AntispamWindow::Page::Senders);
    QCOMPARE(window->findChild<QPushButton*>("antispamQuit")->text(), "&Accepter la configuration");
    auto* entry = onPage<QLineEdit>(*window, "spamEntry");
    auto* list = onPage<QListWidget>(*window, "spamEntries");
    // The blank entry checks that whitespace-only text is ignored; each add goes to the top, so
    // the order comes out reversed.
    for (const char* typed : {"casino", "   ", "viagra"}) {
      entry->setText(typed);
      click(*window, "spamAdd");
    }
    QCOMPARE(entries(list), (QStringList{"viagra", "casino"}));
    QVERIFY(entry->text().isEmpty());
    // Row 1 is "casino", the first entry added.
    list->item(1)->setSelected(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(entries(list), QStringList{"viagra"});
    testing::saveShot(window, "antispam_senders");
    click(*window, "backToMenu");

    // The settings: the engine on, the moderate mode (which turns automatic retrieval off).
    f.core->config().configuration().settings.autoRetrieve = true;
    radio(*window, "Configuration de l'outil Anti-Spam")->setChecked(true);
    click(*window, "antispamNext");
    QCOMPARE(window->page(), ui::AntispamWindow::Page::Settings);
    for (auto* box : window->findChildren<QCheckBox*>())
      if (box->isVisible() && box->text().startsWith("Activer le filtrage")) box->click();
    // recordNextBox captures the message box that the next step raises, and QTRY_VERIFY then waits
    // for it.
    testing::SeenBox seen;
    testing::recordNextBox(seen);
    onPage<QRadioButton>(*window, "spamModerate")->click();
    QTRY_VERIFY(seen.seen);
    QCOMPARE(seen.text, QString::fromUtf8("Attention : L'option Pro du panneau de configuration a été désactivée !"));
    QVERIFY(!f.core->config().configuration().settings.autoRetrieve);
    testing::saveShot(window, "antispam_settings");

    // Closing saves both and the spam tab is there at once.
    click(*window, "antispamQuit");
    QVERIFY(!window->isVisible());
    filtering::AntispamLists saved;
    filtering::loadAntispamLists(f.data(), saved);
    QCOMPARE(saved.blockedSenders.items(), std::vector<std::string>{"viagra"});
    config::Configuration reloaded;
    config::loadConfiguration(f.files(), reloaded);
    QVERIFY(reloaded.settings.spamFiltering);
    // Moderate mode is expected to save spamDeleteWithoutAsking as false.
    QVERIFY(!reloaded.settings.spamDeleteWithoutAsking);
    // The spam tab is expected as the fifth tab, at index 4.
    QCOMPARE(w.tabs()->widget(4)->objectName(), "ANTISPAM");

    // And off again from the same window: the tab goes.
    w.findChild<QAction*>("openAntispam")->trigger();
    // The action may show a new window or the old one again, so the visible AntispamWindow is
    // searched for until it appears.
    QTRY_VERIFY((window = [&] {
      for (auto* open : w.findChildren<ui::AntispamWindow*>())
        if (open->isVisible()) return open;
      return static_cast<ui::AntispamWindow*>(nullptr);
    }()) != nullptr);
    window->showPage(ui::AntispamWindow::Page::Settings);
    // Clicking the same checkbox again turns filtering off; closing the window then removes the
    // tab.
    for (auto* box : window->findChildren<QCheckBox*>())
      if (box->isVisible() && box->text().startsWith("Activer le filtrage")) box->click();
    window->close();
    QVERIFY(!f.core->presentation().tabs().hasSpamTab());
    QVERIFY(w.tabs()->widget(4)->objectName() != "ANTISPAM");
  }

  void listDownloadMergesFromALocalServerAndRefusesAnOversizeList() {
    testing::TempDir served;
    // The served files are a sender list and a title list with one line each, an empty text list,
    // and in big/ a sender list one byte over the limit.
    testing::writeBytes(served.file("mail.spam"), "casino@x.org\r\n");
    testing::writeBytes(served.file("titre.spam"), "Gagnez\r\n");
    testing::writeBytes(served.file("texte.spam"), "");
    testing::writeBytes(served.file("big/mail.spam"), std::string(app::kMaxSpamListBytes + 1, 'a'));
    // true serves over HTTPS; the window trusts the server's fresh certificate through caFile.
    testing::ListServer server(served.path(), true);
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    net::ConnectionOptions connection;
    connection.caFile = server.certFile();
    ui::AntispamWindow window(*f.core, connection);
    window.show();
    window.showPage(ui::AntispamWindow::Page::Update);
    auto* base = onPage<QComboBox>(window, "spamUpdateBase");
    // The window offers two built-in base addresses, and both use HTTPS.
    QCOMPARE(base->count(), 2);
    for (int i = 0; i < base->count(); ++i) QVERIFY(base->itemText(i).startsWith("https://"));
    auto* button = onPage<QPushButton>(window, "spamUpdateButton");
    auto* log = onPage<QListWidget>(window, "spamUpdateLog");

    // First the oversized list: the download must fail, say so in the log and leave the senders
    // empty.
    base->setEditText(QString::fromStdString(server.base() + "big/"));
    button->click();
    // The button stays disabled while the download runs and is enabled again when it ends.
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
    QVERIFY(log->item(0)->text().startsWith(QString::fromUtf8("Mise à jour impossible : ")));
    QVERIFY(f.core->userData().antispam().blockedSenders.empty());

    // Then the normal folder: the downloaded senders reach the user data and the titles are saved
    // to disk.
    base->setEditText(QString::fromStdString(server.base()));
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled() && !window.updating(), 20000);
    QVERIFY2(log->item(0)->text().startsWith("Spam M.A.J le "), qPrintable(log->item(0)->text()));
    QCOMPARE(f.core->userData().antispam().blockedSenders.items(), std::vector<std::string>{"casino@x.org"});
    QCOMPARE(savedTitles(f), std::vector<std::string>{"Gagnez"});
    QVERIFY(f.core->log().lines().size() > 0);
    testing::saveShot(&window, "antispam_update");
    window.close();
  }

  void ruleWizardThreePathsFromTheLists() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    ui::MainWindow& w = *f.window;
    // From an account list's menu: the selected row's subject and sender.
    const app::Tab* tab = f.core->presentation().tabs().tabOfFolder("popRexampleRorgbob");
    ui::MessageListView* view = w.listView(*tab->list);
    QVERIFY(view);
    view->selectRow(0);
    // chooseInNextMenu picks this entry in the context menu that the next signal opens, and that
    // choice launches the wizard.
    testing::chooseInNextMenu(QString::fromUtf8("&Bloquer avec l'assistant d'instauration de règles ( spam )"));
    emit view->customContextMenuRequested(QPoint(1, 1));
    ui::RuleWizard* wizard = nullptr;
    QTRY_VERIFY((wizard = w.findChild<ui::RuleWizard*>()) != nullptr);
    QCOMPARE(wizard->windowTitle(), QString::fromUtf8("Assistant d'instauration de régles pour l'Anti-Spam"));
    testing::saveShot(wizard, "rule_wizard_choice");
    // Column 3 of the selected row holds the subject, which is reused below as one of the titles.
    const QString subject = QString::fromStdString(std::string(tab->list->cell(0, 3)));
    wizard->close();

    // 1. The words of every title, ticked; the unticked one stays out.
    QPointer<ui::RuleWizard> words = ui::showRuleWizard(*f.core, {{"Gagnez, vite gratuit", "vite"}, {}}, &w);
    click(*words, "ruleWizardNext");
    QCOMPARE(words->page(), ui::RuleWizard::Page::Words);
    auto* wordList = onPage<QListWidget>(*words, "ruleWizardWords");
    QCOMPARE(entries(wordList), (QStringList{"Gagnez", "vite", "gratuit"}));
    wordList->item(1)->setCheckState(Qt::Unchecked);
    testing::saveShot(words, "rule_wizard_words");
    click(*words, "ruleWizardAddWords");
    // Adding the words closes and deletes the wizard, which the QPointer then shows as null.
    QTRY_VERIFY(!words);
    QCOMPARE(savedTitles(f), (std::vector<std::string>{"Gagnez", "gratuit"}));

    // 2. The titles: one edited, then all integrated.
    auto* titles = ui::showRuleWizard(*f.core, {{subject.toStdString(), "Promo"}, {}}, &w);
    radio(*titles, QString::fromUtf8("Modifier les titres sélectionnés"))->setChecked(true);
    click(*titles, "ruleWizardNext");
    QCOMPARE(titles->page(), ui::RuleWizard::Page::Titles);
    auto* titleList = onPage<QListWidget>(*titles, "ruleWizardEntries");
    // A real mouse click selects the second title and fills the edit field with it.
    QTest::mouseClick(titleList->viewport(), Qt::LeftButton, {}, titleList->visualItemRect(titleList->item(1)).center());
    auto* field = onPage<QLineEdit>(*titles, "ruleWizardField");
    QCOMPARE(field->text(), "Promo");
    field->setText("Promo du jour");
    click(*titles, "ruleWizardModify");
    QCOMPARE(entries(titleList), (QStringList{subject, "Promo du jour"}));
    testing::saveShot(titles, "rule_wizard_titles");
    click(*titles, "ruleWizardIntegrate");
    // The integrated titles are added after the words saved by the first path.
    QCOMPARE(savedTitles(f), (std::vector<std::string>{"Gagnez", "gratuit", subject.toStdString(), "Promo du jour"}));

    // 3. The senders: leaving without integrating adds nothing; integrating adds them.
    for (const bool integrate : {false, true}) {
      auto* senders = ui::showRuleWizard(*f.core, {{}, {"Vente <vente@promo.example>"}}, &w);
      radio(*senders, QString::fromUtf8("Modifier les expediteurs sélectionnés"))->setChecked(true);
      click(*senders, "ruleWizardNext");
      QCOMPARE(senders->page(), ui::RuleWizard::Page::Senders);
      click(*senders, integrate ? "ruleWizardIntegrate" : "ruleWizardQuit");
      filtering::AntispamLists saved;
      filtering::loadAntispamLists(f.data(), saved);
      QCOMPARE(saved.blockedSenders.size(), integrate ? std::size_t{1} : std::size_t{0});
    }
  }

  void spamTabRecoversIntoTheChosenFolder() {
    testing::CoreFixture f;
    f.prepareStore();
    // A stored spam message in SPAM/ for the recovery to move.
    app::testing::writeContainer(f.data("SPAM/s.pvlx"),
                                 {.identifier = "9", .from = "Vente <vente@promo.example>", .subject = "Promo"});
    f.startAndLoad();
    ui::MainWindow& w = *f.window;
    f.core->config().configuration().settings.spamFiltering = true;
    // Applying the setting fills the spam list from SPAM/, which gives the first of the two rows.
    app::applySpamFiltering(*f.core);
    app::ListModel& spam = f.core->presentation().tabs().spamList();
    // A second row with no stored file behind it, used for the failure case.
    spam.append({"pop.example.org", -1, {"x@y.z", "bob", "Bombe", "01/12/2026 08:00:00", "Impossible de r\xE9""cup\xE9rer", "Aucun"}});
    ui::MessageListView* view = w.listView(spam);
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 2);

    // The check's spam has no message to recover.
    view->selectRow(1);
    testing::SeenBox seen;
    testing::recordNextBox(seen);
    testing::chooseInNextMenu(QString::fromUtf8("Récupérer les mails séléctionnés"));
    emit view->customContextMenuRequested(QPoint(1, 1));
    QTRY_VERIFY(seen.seen);
    // The refusal arrives as a message box captioned "Impossible".
    QCOMPARE(seen.caption, "Impossible");

    view->selectRow(0);
    bool recovered = false;
    // onNextModal runs this against the next modal dialog: it picks the first target, asks for
    // whitelisting and starts the recovery.
    testing::onNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QDialog*>(modal);
      QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Récupération"));
      QVERIFY(dialog->findChild<QGroupBox*>()->title() == QString::fromUtf8("Intégrer 1 messages SPAM"));
      auto* targets = dialog->findChild<QListWidget*>("recoveryTargets");
      QCOMPARE(targets->item(0)->text(), "Travail");
      targets->setCurrentRow(0);
      dialog->findChild<QCheckBox*>("recoveryWhitelist")->setChecked(true);
      testing::saveShot(dialog, "spam_recovery");
      dialog->findChild<QPushButton*>("recoveryButton")->click();
      recovered = true;
    });
    testing::chooseInNextMenu(QString::fromUtf8("Récupérer les mails séléctionnés"));
    emit view->customContextMenuRequested(QPoint(1, 1));
    QTRY_VERIFY(recovered);
    // The file's arrival and the folder's new row are waited for, because they do not happen at
    // once after the click.
    QTRY_VERIFY_WITH_TIMEOUT(platform::fileExists(f.data("travail/s.pvlx")), 10000);
    const app::ListModel& folder = *f.core->presentation().tabs().tabOfFolder("travail")->list;
    QTRY_COMPARE(folder.size(), std::size_t{2});
    // Afterwards the file has left SPAM/, its spam row is gone, the catalogue knows the new path,
    // and the sender's bare address is whitelisted.
    QVERIFY(!platform::fileExists(f.data("SPAM/s.pvlx")));
    QCOMPARE(spam.size(), std::size_t{1});
    QVERIFY(f.core->storedMail().catalog().contains(f.data("travail/s.pvlx")));
    QCOMPARE(f.core->userData().antispam().whitelist.items(), std::vector<std::string>{"vente@promo.example"});
  }
};

int main(int argc, char** argv) {
  // The application object must exist before qExec runs the test slots, which create widgets.
  ui::PlumerocApplication application(argc, argv);
  AntispamWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "antispam_windows_test.moc"
