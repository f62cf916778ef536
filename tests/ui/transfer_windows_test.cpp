// The windows that follow the server operations: the password and download dialogs with their
// count-down, the junk assistant, the tasks window, the information tab's transfers; the server
// listing's and the outbox list's menus, the log report, the agenda alert and the default mail
// client of the settings window.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QtTest>
#include <cstdlib>

#include "core_fixture.h"
#include "filtering/antispam_lists.h"
#include "platform/date_text.h"
#include "ui/junk_assistant.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_text.h"
#include "ui/rule_wizard.h"
#include "ui/settings_window.h"
#include "ui/transfer_dialogs.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

// Reports a connection on every call, so the transfer operations always see the computer as
// online.
class Online final : public platform::Connectivity {
 public:
  bool online() override { return true; }
};

// The core and its window with the server operations the program gives them.
struct TransferFixture {
  // Order matters: the store is prepared and the core started before the operations are built on
  // it, and they are registered with the core and watched by the window before any test runs;
  // outboxItem gives the outbox one message.
  explicit TransferFixture(bool outboxItem = false) {
    f.prepareStore(outboxItem);
    f.startAndLoad();
    ops = std::make_unique<app::TransferOperations>(*f.core, f.mainThread, f.callbacks, online);
    f.core->transfers().setServerOperations(ops.get());
    f.window->watchTransfers(*ops);
    // Routes the callbacks' junk-assistant request to the main window, which is how
    // showJunkAssistant on the callbacks reaches the window's assistant.
    f.callbacks.setJunkAssistant([w = f.window.get()] { w->showJunkAssistant(); });
  }
  // Members would die in reverse order, ops before f and its window; instead the core is unhooked
  // from the operations and the window destroyed while ops still exists, then ops goes.
  ~TransferFixture() {
    f.core->transfers().setServerOperations(nullptr);
    f.window.reset();
    ops.reset();
  }
  testing::CoreFixture f;
  Online online;
  // Built in the constructor body, after f and online, since it needs the started core and the
  // connectivity object.
  std::unique_ptr<app::TransferOperations> ops;
};

// Item texts in row order, for comparing whole lists.
QStringList entries(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

ui::MessageListView* viewOf(ui::MainWindow& w, const app::ListModel& list) { return w.listView(list); }

}  // namespace

class TransferWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Enter in the field accepts the dialog and the typed text comes back as bytes, with é as 0xE9;
  // a rejected dialog gives nullopt.
  void passwordDialogGivesTheTypedPasswordOrNothing() {
    ui::QtUiCallbacks callbacks;
    testing::onNextModal([](QWidget* modal) {
      auto* dialog = dynamic_cast<ui::PasswordRefusedDialog*>(modal);
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Mot de passe refusé :"));
      dialog->field()->setText(QString::fromUtf8("sécret"));
      QTest::keyClick(dialog->field(), Qt::Key_Return);  // Enter does what the button does
    });
    QCOMPARE(callbacks.askNewPassword("pop.example.org", "bob"), std::optional<std::string>("s\xE9""cret"));
    testing::onNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QCOMPARE(callbacks.askNewPassword("pop.example.org", "bob"), std::nullopt);
  }

  void downloadDialogCountsDownAndAnswersItsPresets() {
    const engine::DownloadQuestion question{"Sujet", "anne@example.org", "01/05/2025 10:00:00"};
    // Left alone, it ends by itself with the presets: kept on the server, never downloaded again.
    ui::DownloadDialog alone(question, nullptr, 5);
    QCOMPARE(alone.button()->text(), "Continuer (10)");
    QStringList captions;
    connect(&alone, &QDialog::finished, [&] { captions << "closed"; });
    QTimer watch;
    // Polls every millisecond and appends the caption only when it changed, so captions holds each
    // step of the count-down once.
    connect(&watch, &QTimer::timeout, [&] {
      if (captions.isEmpty() || captions.last() != alone.button()->text()) captions << alone.button()->text();
    });
    watch.start(1);
    // exec returns Accepted once the count reaches 0, without any input.
    QCOMPARE(alone.exec(), int(QDialog::Accepted));
    QCOMPARE(alone.secondsLeft(), 0);
    QVERIFY(captions.contains("Continuer (1)"));
    const engine::DownloadAnswer presets = alone.answer();
    QVERIFY(!presets.deleteFromServer);
    QVERIFY(presets.neverDownloadAgain);
    QVERIFY(!presets.sameForOthers);

    // The user's choices, by the button.
    ui::DownloadDialog chosen(question, nullptr, 60000);
    chosen.deleteYes()->setChecked(true);
    chosen.neverNo()->setChecked(true);
    chosen.sameForOthers()->setChecked(true);
    // Queued for when exec's event loop runs, since exec blocks until the dialog ends; the click
    // answers with the options ticked above.
    QTimer::singleShot(0, chosen.button(), [&] { chosen.button()->click(); });
    chosen.exec();
    const engine::DownloadAnswer answer = chosen.answer();
    QVERIFY(answer.deleteFromServer);
    QVERIFY(!answer.neverDownloadAgain);
    QVERIFY(answer.sameForOthers);
    QCOMPARE(chosen.secondsLeft(), 10);
  }

  void junkAssistantEndsByItsCountDown() {
    // delay picks the count-down, 2 giving 15 seconds and 1 giving 5; automatic sets
    // spamAssistantDeletes, and only then does the end of the count-down run the button's action,
    // which here whitelists both unticked senders.
    struct Case {
      int delay;
      bool automatic;
      QString banner;
      std::vector<std::string> whitened;  // the button's action ran
    } const cases[] = {
        {2, false, QString::fromUtf8("Vous avez 15 secondes."), {}},
        {1, true, QString::fromUtf8("Vous avez 5 secondes."), {"spam@example.org", "ami@example.org"}},
    };
    for (const auto& c : cases) {
      TransferFixture t;
      t.f.core->config().configuration().settings.spamAssistantDelay = c.delay;
      t.f.core->config().configuration().settings.spamAssistantDeletes = c.automatic;
      auto& junk = t.ops->models().junk;
      junk.append({"pop.example.org", 1, {"bob", "Promo", "spam@example.org", "01/05/2025 10:00:00", "1", "120"}});
      junk.append({"pop.example.org", 1, {"bob", "Amis", "ami@example.org", "01/05/2025 11:00:00", "2", "300"}});
      t.f.window->countdownTickMs = 5;  // a second lasts 5 ms here
      bool paused = false;
      QStringList banners;
      // Runs when the assistant opens: checks its texts and the default tick, unticks both rows,
      // then records the banner every millisecond until the count-down ends.
      t.f.window->junkAssistantObserver = [&](ui::JunkAssistant& assistant) {
        QCOMPARE(assistant.windowTitle(), QString::fromUtf8("Mail(s) poubelle(s) détécté(s)"));
        QCOMPARE(assistant.banner()->text(), c.banner);
        QCOMPARE(assistant.list()->headerItem()->text(2), "Objet : ");
        QCOMPARE(assistant.list()->topLevelItem(1)->checkState(0), Qt::Checked);
        // The user unticks both rows (nothing goes to a server); closing the window does nothing.
        assistant.list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        assistant.list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        auto* watch = new QTimer(&assistant);
        connect(watch, &QTimer::timeout, [&assistant, &banners] { banners << assistant.banner()->text(); });
        watch->start(1);
        // Once the assistant's loop runs, notes that the check timer is stopped while it is up,
        // then tries to close it, which must leave it visible during the count-down.
        QTimer::singleShot(0, &assistant, [&assistant, &paused, &t] {
          paused = !t.f.window->checkTimer().isActive();
          assistant.close();
          QVERIFY(assistant.isVisible());
        });
      };
      t.f.callbacks.showJunkAssistant();
      QVERIFY(paused);
      QVERIFY(t.f.window->checkTimer().isActive());  // running again after
      // The last second has its own banner wording.
      QVERIFY(banners.contains(QString::fromUtf8("Attention il vous reste 1 seconde(s) !")));
      QCOMPARE(t.f.core->userData().antispam().whitelist.items(), c.whitened);
      // The deleting flag is not left set once the assistant is gone.
      QVERIFY(!t.f.core->transfers().flags().deleting);
    }
  }

  void junkAssistantWithoutCountDownWaitsForItsButton() {
    TransferFixture t;
    // Delay 4 gives no count-down, so the assistant stays until its button is clicked.
    t.f.core->config().configuration().settings.spamAssistantDelay = 4;
    t.ops->models().junk.append({"pop.example.org", 1, {"bob", "Promo", "spam@example.org", "d", "1", "120"}});
    // A check marked as running is what refuses the deletion below.
    t.f.core->transfers().flags().checking = true;
    testing::SeenBox seen;
    t.f.window->junkAssistantObserver = [&](ui::JunkAssistant& assistant) {
      QCOMPARE(assistant.banner()->text(), "Vous avez tout votre temps.");
      QVERIFY(!assistant.countingDown());
      testing::recordNextBox(seen, &assistant);
      QTimer::singleShot(0, assistant.button(), [&assistant] { assistant.button()->click(); });
    };
    t.f.window->showJunkAssistant();
    // The one ticked row cannot go while a check runs: said so.
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, "Erreur");
    QCOMPARE(seen.text, QString::fromUtf8("Impossible de supprimer les spams une autre opération est en cours !"));
  }

  void tasksWindowFollowsTheQueue() {
    TransferFixture t;
    ui::PendingTasksWindow* tasks = t.f.window->tasksWindow();
    QVERIFY(tasks && !tasks->isVisible());
    // With a retrieval marked as running, check() does not start and joins the queue, which shows
    // the tasks window with that entry.
    t.f.core->transfers().flags().retrieving = true;
    t.ops->check();
    QVERIFY(tasks->isVisible());
    QCOMPARE(tasks->windowTitle(), QString::fromUtf8("Taches à éffectuer"));
    QCOMPARE(tasks->label()->text(), QString::fromUtf8("Récupération en cours"));
    QCOMPARE(entries(tasks->list()), QStringList({QString::fromUtf8("Vérification des messages")}));
    // A task that cannot run (no such account) leaves the queue; the empty queue closes the window.
    t.f.core->transfers().tasks() = {"R\xE9""cup\xE9ration des messages 9"};
    t.f.core->transfers().flags().retrieving = false;
    t.f.window->connectionTick();
    QVERIFY(!tasks->isVisible());
    QCOMPARE(tasks->list()->count(), 0);
  }

  void informationTabShowsTheTransfers() {
    TransferFixture t;
    // Fills the reception model as a transfer would; the tick below copies it into the information
    // tab.
    auto& reception = t.ops->models().reception;
    reception.counter = "2048 / 4096";
    reception.speed = "12 Ko/sec";
    reception.received = 2048;
    reception.size = 4096;
    t.f.core->transfers().flags().retrieving = true;
    t.f.window->connectionTick();
    QWidget* info = nullptr;
    for (int i = 0; i < t.f.window->tabs()->count(); ++i)
      if (t.f.window->tabs()->tabText(i) == "Informations et aide") info = t.f.window->tabs()->widget(i);
    QVERIFY(info);
    QStringList labels;
    for (QLabel* label : info->findChildren<QLabel*>()) labels << label->text();
    QVERIFY(labels.contains("2048 / 4096"));
    QVERIFY(labels.contains("12 Ko/sec"));
    auto* gauge = info->findChild<QProgressBar*>("receptionGauge");
    // 2048 of 4096 bytes shows as 2 of 4, so the gauge counts in a coarser unit than bytes.
    QCOMPARE(gauge->value(), 2);
    QCOMPARE(gauge->maximum(), 4);
    QCheckBox* receiving = nullptr;
    for (QCheckBox* box : info->findChildren<QCheckBox*>())
      if (box->text() == QString::fromUtf8("Réception des messages sur le serveur")) receiving = box;
    QVERIFY(receiving && receiving->isChecked());
    // The individual stop clears the transfer's labels.
    t.f.core->transfers().stopOperation(app::Operation::Retrieve);
    t.f.window->connectionTick();
    labels.clear();
    for (QLabel* label : info->findChildren<QLabel*>()) labels << label->text();
    QVERIFY(!labels.contains("2048 / 4096"));
    QVERIFY(!receiving->isChecked());
  }

  void serverListingMenuBlocksTitlesAndSenders() {
    TransferFixture t;
    auto& listing = t.f.core->presentation().tabs().serverListing();
    listing.append({"", 0, {"pop.example.org", "bob", "Promo", "vente@spam.example", "01/05/2025 10:00:00", "1", "120", "3"}});
    ui::MessageListView* view = viewOf(*t.f.window, listing);
    QVERIFY(view);
    // Nothing selected: the blocking entries wait for a row.
    bool enabled = true;
    // With enabled passed, chooseInNextMenu records whether the entry is enabled; with no row
    // selected it must be disabled.
    testing::chooseInNextMenu("Bloquer ce titre", &enabled);
    emit view->customContextMenuRequested(QPoint(1, 1));
    QVERIFY(!enabled);
    view->selectRow(0);
    testing::SeenBox seen;
    testing::recordNextBox(seen);
    testing::chooseInNextMenu("Bloquer cet expediteur");
    emit view->customContextMenuRequested(QPoint(1, 1));
    // QTRY_VERIFY keeps processing events until the box has appeared, as the menu action may run
    // after the emit returns.
    QTRY_VERIFY(seen.seen);
    QCOMPARE(seen.caption, "Spam");
    QCOMPARE(seen.text, QString::fromUtf8("Expediteur bloqué :  vente@spam.example"));
    filtering::AntispamLists saved;
    // Read back from the data directory to show the blocked sender was saved, not just added in
    // memory.
    filtering::loadAntispamLists(t.f.data(), saved);
    QCOMPARE(saved.blockedSenders.items(), std::vector<std::string>{"vente@spam.example"});
    // The rule wizard opens on the selected rows' subjects and senders.
    testing::chooseInNextMenu(QString::fromUtf8("&Bloquer avec l'assistant d'instauration de règles"));
    emit view->customContextMenuRequested(QPoint(1, 1));
    ui::RuleWizard* wizard = nullptr;
    // Waits until the wizard exists as a child of the main window.
    QTRY_VERIFY((wizard = t.f.window->findChild<ui::RuleWizard*>()) != nullptr);
    QCOMPARE(entries(wizard->findChild<QWidget*>("ruleWizardTitles")->findChild<QListWidget*>()), QStringList{"Promo"});
    QCOMPARE(entries(wizard->findChild<QWidget*>("ruleWizardSenders")->findChild<QListWidget*>()),
             QStringList{"vente@spam.example"});
    wizard->close();
  }

  void outboxListReadsDeletesAndSends() {
    // The outbox fixture holds one message, BOITEENVOI/o.mail.
    TransferFixture t(true);
    auto& outbox = t.f.core->presentation().tabs().outbox();
    QCOMPARE(outbox.size(), std::size_t{1});
    ui::MessageListView* view = viewOf(*t.f.window, outbox);
    QVERIFY(view);
    std::string opened;
    // Captures the path a double click asks to open instead of opening a window.
    t.f.window->messageWindows.openOutbox = [&opened](const std::string& path) { opened = path; };
    view->selectRow(0);
    emit view->doubleClicked(view->model()->index(0, 0));
    QCOMPARE(opened, t.f.data("BOITEENVOI/o.mail"));
    // Sending runs: the deletion is refused.
    t.f.core->transfers().flags().sending = true;
    testing::SeenBox seen;
    testing::recordNextBox(seen);
    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, "Attention.");
    QVERIFY(platform::fileExists(t.f.data("BOITEENVOI/o.mail")));
    // "&Envoyer le mail sélectionné" while sending: said in the log.
    testing::chooseInNextMenu(QString::fromUtf8("&Envoyer le mail sélectionné"));
    emit view->customContextMenuRequested(QPoint(1, 1));
    QCOMPARE(ui::qs(t.f.core->log().statusText()), QString::fromUtf8("La procédure d'envoi s'éffectue déjà"));
    // Asked, and yes.
    t.f.core->transfers().flags().sending = false;
    testing::onNextModal([](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QCOMPARE(box->windowTitle(), "Supprimer ...");
      box->done(QMessageBox::Yes);
    });
    testing::chooseInNextMenu("&Supprimer (Ne pas envoyer)");
    emit view->customContextMenuRequested(QPoint(1, 1));
    // Both the message file and its o.pack file are removed and the outbox list empties.
    QTRY_VERIFY(!platform::fileExists(t.f.data("BOITEENVOI/o.mail")));
    QVERIFY(!platform::fileExists(t.f.data("BOITEENVOI/o.pack")));
    QCOMPARE(outbox.size(), std::size_t{0});
  }

  void logReportWritesToTheSupport() {
    TransferFixture t;
    app::OutsideRequest request;
    t.f.window->messageWindows.compose = [&request](const app::OutsideRequest& r) { request = r; };
    QAction* report = nullptr;
    // Searches every menu of the menu bar for the report entry by its text.
    for (QAction* menu : t.f.window->menuBar()->actions())
      for (QAction* entry : menu->menu()->actions())
        if (entry->text() == QString::fromUtf8("Créer un rapport d'erreur ( log simple )")) report = entry;
    QVERIFY(report);
    // main creates a PlumerocApplication, so the cast holds and the support address can be set on
    // it.
    static_cast<ui::PlumerocApplication*>(QCoreApplication::instance())->setSupportAddress("aide@plumeroc.org");
    // Log du and a space, then the first ten characters of today's date text, the day part, which
    // the report's subject must start with.
    const std::string before = "Log du " + platform::dateText(std::time(nullptr)).substr(0, 10);
    report->trigger();
    QCOMPARE(request.kind, app::OutsideRequest::Kind::WriteTo);
    QCOMPARE(request.to, std::string("aide@plumeroc.org"));
    // 26 characters: the 7 of Log du with its two spaces, then 19 of date and time text, as in
    // 01/05/2025 10:00:00.
    QVERIFY2(request.subject.starts_with(before) && request.subject.size() == 7 + 19, request.subject.c_str());
  }

  void agendaAlertShowsTodaysNote() {
    TransferFixture t;
    const std::string today = platform::shortDateText(std::time(nullptr));
    // One note dated today, with a CRLF between its two text lines.
    t.f.core->userData().agenda() = {{today, "R\xE9union", "Salle 2\r\n14 h"}};
    t.f.window->show();
    QVERIFY(t.f.window->agendaTimer().isActive());
    // Showing the window starts the agenda check every 20 seconds.
    QCOMPARE(t.f.window->agendaTimer().interval(), 20000);
    // Called directly instead of waiting for the timer.
    t.f.window->agendaTick();
    ui::AgendaAlertWindow& alert = t.f.window->agendaAlert();
    QVERIFY(alert.isVisible());
    QCOMPARE(alert.windowTitle(), QString::fromUtf8("Réunion"));
    // The note's CRLF shows as a single newline.
    QCOMPARE(alert.textField()->toPlainText(), "Salle 2\n14 h");
    // After an alert the next check comes only after 30 minutes.
    QCOMPARE(t.f.window->agendaTimer().interval(), 1800000);
    alert.dismissButton()->click();
    QVERIFY(!alert.isVisible());
    // Dismissing removes the note from memory and from calendar.dat.
    QVERIFY(t.f.core->userData().agenda().empty());
    QCOMPARE(contacts::loadCalendar(t.f.data("calendar.dat")), contacts::NoteList{});
  }

  void settingsMakePlumerocTheDefaultMailClient() {
    testing::TempDir dir;
    // The desktop file and mimeapps.list go under these two directories inside the temporary
    // directory; both variables are unset at the end.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.file("data")));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.file("config")));
    config::Configuration configuration;
    const config::ConfigFiles files{dir.path(), "jean", config::ScrambleKeys::defaults()};
    ui::SettingsWindow settings(configuration, files, "jean", {});
    auto* button = settings.findChild<QPushButton*>("defaultMailClient");
    QVERIFY(button);
    QCOMPARE(button->text(), QString::fromUtf8("Utiliser Plumeroc par défaut"));
    testing::SeenBox seen;
    testing::recordNextBox(seen);
    button->click();
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, "Information !");
    QCOMPARE(seen.text, QString::fromUtf8("Plumeroc est maintenant votre client mail par défaut."));
    // The application's desktop file is installed and registered as the handler of mailto links.
    QVERIFY(platform::fileExists(dir.file("data/applications/plumeroc.desktop")));
    QVERIFY(platform::readFile(dir.file("config/mimeapps.list"))->find("x-scheme-handler/mailto=plumeroc.desktop") !=
            std::string::npos);
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
  }

  // Last: it changes the application's style.
  void reduceStartAndTooltipDelay() {
    TransferFixture t;
    ui::MainWindow& w = *t.f.window;
    // Starting reduced keeps the window hidden at first.
    w.startReduced();
    QVERIFY(!w.isVisible());
    // Half a second later the window goes to the tray (minimised where there is none).
    QTRY_VERIFY_WITH_TIMEOUT(w.inTray() || w.isMinimized(), 3000);

    // The style's current wake-up delay, which mode 0 must leave as it is.
    const int before = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    t.f.core->config().configuration().settings.toolTipMode = 0;  // other values leave the delay alone
    w.applyToolTipDelay();
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), before);
    // Mode 3 sets a 10-second delay and mode 1 a 10-millisecond one.
    t.f.core->config().configuration().settings.toolTipMode = 3;
    w.applyToolTipDelay();
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 10000);
    t.f.core->config().configuration().settings.toolTipMode = 1;
    w.applyToolTipDelay();
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 10);
  }
};

// Written by hand so the application object is a PlumerocApplication, which the log report test
// casts QCoreApplication::instance() to.
int main(int argc, char** argv) {
  ui::PlumerocApplication application(argc, argv);
  TransferWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "transfer_windows_test.moc"
