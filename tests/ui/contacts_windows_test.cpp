// The address book, agenda and customer-service windows over a real core, opened from the main
// window's entries: their commands, questions and messages, and what they change in the core and
// in the files.
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include "contacts/contact_file.h"
#include "core_fixture.h"
#include "engine/outbox_item.h"
#include "ui/address_book_window.h"
#include "ui/agenda_window.h"
#include "ui/compose_window.h"
#include "ui/customer_service_window.h"
#include "ui/message_commands_ui.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_text.h"
#include "ui/search_window.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

// Looks up the menu by object name in the menu bar, then the action whose text equals the caption
// converted with ui::qs. Returns null when either is missing, and callers check for that.
QAction* entry(ui::MainWindow& window, const char* menu, std::string_view caption) {
  auto* m = window.menuBar()->findChild<QMenu*>(menu);
  if (!m) return nullptr;
  for (QAction* a : m->actions())
    if (a->text() == ui::qs(caption)) return a;
  return nullptr;
}

// Answers Yes only to the next modal, and only if it is a message box; any other modal is left
// open.
void answerNextBoxYes() {
  testing::onNextModal([](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) box->done(QMessageBox::Yes);
  });
}

// QTest::keyClicks takes ASCII only: the key event of a typed letter.
void typeLetter(QWidget* widget, const QString& letter) {
  // Key code 0 with the letter as the event's text, sent as a press and then a release, so any
  // character reaches the widget the way a keyboard would deliver it.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, letter);
  QApplication::sendEvent(widget, &release);
}

// Names in the book's stored order, to check that sorting reorders the core's contacts themselves.
std::vector<std::string> names(const contacts::ContactBook& book) {
  std::vector<std::string> out;
  for (const auto& c : book.contacts()) out.push_back(c.name);
  return out;
}

}  // namespace

// Each slot opens a window through its main-window entry and checks both the widgets and the
// core's data. The files are read back after close, which is when these windows write.
class ContactsWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void theAddressBookAddsChangesSortsDeletesAndWrites() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    std::string composedTo;
    // Writing to contacts calls this hook, which only records the recipients instead of opening a
    // compose window.
    f.window->messageWindows.compose = [&](const app::OutsideRequest& r) { composedTo = r.to; };
    ui::ComposeServices services{*f.core, {}, {}, {}};
    ui::ComposeWindow compose(services);
    // The compose window's completer follows the core's contacts: 0 here, then 1 and 2 as contacts
    // are added, and 1 after the deletion.
    QCOMPARE(compose.recipientCompleter()->model()->rowCount(), 0);

    QAction* open = entry(*f.window, "toolsMenu", "&Carnet d'adresses");
    QVERIFY(open);
    open->trigger();
    auto* book = &f.window->addressBook();
    QVERIFY(book && book->isVisible());
    QCOMPARE(book->windowTitle(), QStringLiteral("Carnet d'adresses"));
    testing::saveShot(book, "address_book_start");
    // next() moves from page 0 to the list page 1. addContact opens the edit page 2, where a
    // refused accept stays.
    book->next();
    QCOMPARE(book->pages()->currentIndex(), 1);

    // Refusals: the message, and nothing added.
    const struct {
      const char* name;
      const char* email;
      const char* said;
    } refused[] = {{"", "jean@x.fr", "Impossible d'ajouter"},
                   {"Jean", "jean@xfr", "E-mail INVALIDE doit contenir un point"},
                   {"Jean", "jean.x.fr", "E-mail INVALIDE doit contenir un point"}};
    for (const auto& r : refused) {
      book->addContact();
      book->field(0)->setText(r.name);
      book->field(1)->setText(r.email);
      testing::SeenBox seen;
      testing::recordNextBox(seen);
      // Each refused accept shows a Warning box captioned "Erreur", keeps page 2 and adds nothing.
      book->accept();
      QVERIFY(seen.seen);
      QCOMPARE(seen.caption, QStringLiteral("Erreur"));
      QVERIFY2(seen.text.startsWith(QString::fromUtf8(r.said)), qPrintable(seen.text));
      QCOMPARE(seen.icon, QMessageBox::Warning);
      QCOMPARE(book->pages()->currentIndex(), 2);
    }
    QVERIFY(f.core->userData().contacts().empty());

    // "é" cannot be typed into the e-mail field, "É" can.
    book->addContact();
    QCOMPARE(book->editFrame()->title(), QStringLiteral("Informations - Ajouter un contact"));
    testing::SeenBox accent;
    testing::recordNextBox(accent);
    // The lower-case é raises the "Accents interdits" box, while the upper-case É is inserted.
    typeLetter(book->field(1), QString::fromUtf8("é"));
    QVERIFY(accent.seen);
    QCOMPARE(accent.text, QStringLiteral("Accents interdits"));
    QCOMPARE(accent.caption, QStringLiteral("Attention"));
    typeLetter(book->field(1), QString::fromUtf8("É"));
    QCOMPARE(book->field(1)->text(), QString::fromUtf8("É"));

    // An empty group becomes "Général"; the compose window's completion follows at once.
    book->field(0)->setText("Jean");
    book->field(1)->setText("jean@x.fr");
    testing::saveShot(book, "address_book_edit");
    book->accept();
    QCOMPARE(book->pages()->currentIndex(), 1);
    // An empty group is stored as "Général", in the program's cp1252 text.
    QCOMPARE(f.core->userData().contacts()[0].group, std::string("G\xE9n\xE9ral"));
    QCOMPARE(compose.recipientCompleter()->model()->rowCount(), 1);
    book->addContact();
    book->field(0)->setText("Anne");
    book->field(1)->setText("anne@x.fr");
    book->groupField()->setEditText("Clients");
    book->accept();
    QCOMPARE(book->list()->topLevelItemCount(), 2);
    QCOMPARE(compose.recipientCompleter()->model()->rowCount(), 2);

    // A click on a header sorts descending first, then ascending.
    book->sortByColumn(0);
    QCOMPARE(names(f.core->userData().contacts()), (std::vector<std::string>{"Jean", "Anne"}));
    QCOMPARE(f.core->log().statusText(), std::string("Colonnes rang\xE9""es"));
    book->sortByColumn(0);
    QCOMPARE(names(f.core->userData().contacts()), (std::vector<std::string>{"Anne", "Jean"}));
    QCOMPARE(book->list()->topLevelItem(0)->text(0), QStringLiteral("Anne"));

    // Change: the selected row takes the fields.
    book->list()->setCurrentItem(book->list()->topLevelItem(0));
    // changeContact fills the fields from the selected row. accept then replaces that contact, so
    // the count stays 2.
    book->changeContact();
    QCOMPARE(book->field(0)->text(), QStringLiteral("Anne"));
    QCOMPARE(book->groupField()->currentText(), QStringLiteral("Clients"));
    book->field(5)->setText("0102");
    book->accept();
    QCOMPARE(f.core->userData().contacts()[0].telephone, std::string("0102"));
    QCOMPARE(f.core->userData().contacts().size(), std::size_t{2});

    // Write to the selected contacts, in list order.
    book->list()->selectAll();
    book->writeToSelected();
    // Recipients are written as "\"name\"<address>", joined by commas without spaces, in the
    // list's sorted order.
    QCOMPARE(composedTo, std::string("\"Anne\"<anne@x.fr>,\"Jean\"<jean@x.fr>"));
    testing::saveShot(book, "address_book_list");

    // Close: carnadr.dat in the sorted order.
    book->close();
    contacts::ContactBook saved;
    QVERIFY(contacts::loadContactFile(f.data("carnadr.dat"), saved));
    QCOMPARE(names(saved), (std::vector<std::string>{"Anne", "Jean"}));

    // Delete, after the question.
    book->open();
    book->next();
    book->list()->setCurrentItem(book->list()->topLevelItem(1));
    testing::SeenBox no;
    testing::recordNextBox(no);
    // This first question is only recorded, not answered Yes, so both contacts remain. The Delete
    // key below repeats it with Yes queued.
    book->deleteSelected();
    QVERIFY(no.seen);
    QCOMPARE(no.caption, QStringLiteral("Confirmation !"));
    QCOMPARE(f.core->userData().contacts().size(), std::size_t{2});
    answerNextBoxYes();
    QTest::keyClick(book->list(), Qt::Key_Delete);
    QCOMPARE(names(f.core->userData().contacts()), (std::vector<std::string>{"Anne"}));
    QCOMPARE(compose.recipientCompleter()->model()->rowCount(), 1);
    book->close();
  }

  void theAgendaCreatesEditsAndRemovesNotes() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    // Set to the after-alert interval so that the check at close shows the window restored
    // kAgendaTimerMs.
    f.window->agendaTimer().setInterval(contacts::kAgendaTimerAfterAlertMs);
    QAction* open = entry(*f.window, "toolsMenu", "&Agenda");
    QVERIFY(open);
    open->trigger();
    auto* agenda = &f.window->agendaWindow();
    QVERIFY(agenda && agenda->isVisible());
    QCOMPARE(agenda->windowTitle(), QStringLiteral("Agenda de Plumeroc"));
    // 380 is the height without a note shown; once a note opens, the window is 583 high.
    QCOMPARE(agenda->height(), 380);

    const QDate day(2026, 12, 25);
    agenda->calendar()->setSelectedDate(day);
    testing::SeenBox asked;
    testing::onNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      // Records the question and answers Yes, so the alert is created.
      asked = {box->windowTitle(), box->text(), box->icon(), true};
      box->done(QMessageBox::Yes);
    });
    agenda->createAlert();
    QVERIFY(asked.seen);
    QCOMPARE(asked.text, QStringLiteral("Voulez vous créer une alerte pour le jour : 25/12/2026 ?"));
    QCOMPARE(asked.caption, QStringLiteral("Alerte"));
    auto& notes = f.core->userData().agenda();
    QCOMPARE(notes.size(), std::size_t{1});
    QCOMPARE(notes[0].title, std::string("Titre de l'alerte"));
    // A new note gets a fixed title and a text with the date in dd/MM/yyyy form.
    QCOMPARE(notes[0].text, std::string("Alerte du 25/12/2026"));
    QCOMPARE(agenda->height(), 583);
    QVERIFY(agenda->noteFrame()->isEnabled());
    // A day with a note: no question, nothing changes.
    agenda->createAlert();
    QCOMPARE(notes.size(), std::size_t{1});

    // Typing changes the note at once; the text keeps CR LF.
    QTest::keyClicks(agenda->titleField(), " !");
    QCOMPARE(notes[0].title, std::string("Titre de l'alerte !"));
    agenda->textField()->setPlainText("un\ndeux\ntrois");
    // Line ends typed as "\n" are kept as "\r\n" in the note.
    QCOMPARE(notes[0].text, std::string("un\r\ndeux\r\ntrois"));
    testing::saveShot(agenda, "agenda_note");

    // Another day: the window shrinks; the note's day again: it grows.
    agenda->dateClicked(QDate(2026, 12, 24));
    QCOMPARE(agenda->height(), 380);
    agenda->dateClicked(day);
    QCOMPARE(agenda->height(), 583);
    // Clicking the note's day selects its row, row 0, in the dates list.
    QCOMPARE(agenda->dates()->currentRow(), 0);

    agenda->close();
    QCOMPARE(f.window->agendaTimer().interval(), contacts::kAgendaTimerMs);
    // Closing writes calendar.dat, which reads back equal to the notes in the core.
    QCOMPARE(contacts::loadCalendar(f.data("calendar.dat")), notes);

    // The Delete key removes the selected note and empties the fields.
    agenda->open();
    // Choosing a note moves the calendar to its day. The Delete key then removes it, collapses the
    // window and, on close, writes an empty calendar.
    agenda->noteChosen(0);
    QCOMPARE(agenda->calendar()->selectedDate(), day);
    QTest::keyClick(agenda->dates(), Qt::Key_Delete);
    QVERIFY(notes.empty());
    QVERIFY(agenda->titleField()->text().isEmpty());
    QCOMPARE(agenda->height(), 380);
    agenda->close();
    QVERIFY(contacts::loadCalendar(f.data("calendar.dat")).empty());
  }

  void theCustomerServiceListsMarksAnswersAndMails() {
    testing::CoreFixture f;
    f.prepareStore();
    // The first stored account is marked for customer service before the core starts, so the
    // started core reads it with the mark.
    config::Configuration c;
    config::loadConfiguration(f.files(), c);
    c.accounts[0].customerService = true;
    config::saveConfiguration(f.files(), c);
    f.startAndLoad();
    std::string answered;
    f.window->messageWindows.reply = [&](const std::string& base) { answered = base; };
    auto& book = f.core->userData().contacts();
    // "Clients" and "clients" differ only in case. The mailing below offers two groups and sends
    // to two contacts for " CLIENTS ", so group names match regardless of case and surrounding
    // spaces.
    book.assign({{"Jean", "jean@x.fr", "Clients", "", "", "", ""},
                 {"Paul", "paul@x.fr", "Fournisseurs", "", "", "", ""},
                 {"Anne", "anne@x.fr", "clients", "", "", "", ""}});

    QAction* tool = nullptr;
    // Searches every toolbar for the action by object name; the last match wins.
    for (QToolBar* bar : f.window->findChildren<QToolBar*>())
      for (QAction* a : bar->actions())
        if (a->objectName() == "toolCustomerService") tool = a;
    QVERIFY(tool);
    QVERIFY(entry(*f.window, "messagesMenu", "Gestion du service client\xE8le"));
    tool->trigger();
    auto* service = &f.window->customerService();
    QVERIFY(service && service->isVisible());
    // Only the account marked for the customer service is offered.
    QCOMPARE(service->accounts()->count(), 1);
    QCOMPARE(service->accounts()->itemText(0),
             QStringLiteral("Serveur : pop.example.org et nom d'utilisateur : bob"));
    testing::saveShot(service, "customer_service_start");

    // a and c have no line, b's line is not handled: all three listed.
    service->chooseAccount(0);
    QCOMPARE(service->pages()->currentIndex(), int(ui::CustomerServiceWindow::ListPage));
    QCOMPARE(service->messages()->topLevelItemCount(), 3);
    testing::saveShot(service, "customer_service_list");
    QTreeWidgetItem* b = nullptr;
    for (int i = 0; i < 3; ++i)
      if (service->messages()->topLevelItem(i)->text(5) == "b") b = service->messages()->topLevelItem(i);
    QVERIFY(b);
    QCOMPARE(b->text(1), QStringLiteral("2"));
    service->messages()->setCurrentItem(b);
    service->trackSelected();
    auto* search = f.window->messageCommands().searchWindow();
    QVERIFY(search && search->isVisible());
    QCOMPARE(search->field()->currentText(), QStringLiteral("2"));
    // Marking removes the row and sets the catalogue entry's notification to Never. Listing the
    // account again still shows two rows, so the mark is kept.
    service->markSelected();
    QCOMPARE(service->messages()->topLevelItemCount(), 2);
    const auto marked = f.core->storedMail().catalog().find(f.data("popRexampleRorgbob/b.pvlx"));
    QVERIFY(marked);
    QCOMPARE(marked->notification, store::NotificationState::Never);
    service->chooseAccount(0);
    QCOMPARE(service->messages()->topLevelItemCount(), 2);

    // "&Traiter le message": answered, and the row goes.
    service->messages()->setCurrentItem(service->messages()->topLevelItem(0));
    const QString file = service->messages()->topLevelItem(0)->text(5);
    // handleSelected hands the reply hook the account folder followed by the row's file name
    // converted to cp1252, then drops the row.
    service->handleSelected();
    QCOMPARE(answered, f.data("popRexampleRorgbob/") + ui::cp(file));
    QCOMPARE(service->messages()->topLevelItemCount(), 1);

    // The mailing: the groups offered, one item per contact of the group.
    service->showMailing();
    QCOMPARE(service->groupField()->count(), 2);
    service->groupField()->setEditText(" CLIENTS ");
    service->subjectField()->setText("Offre %nom%");
    service->fromField()->setText("service@x.fr");
    service->bodyField()->setPlainText("Bonjour %NOM%");
    testing::saveShot(service, "customer_service_mailing");
    std::string said;
    service->mailingDone = [&](const std::string& text) { said = text; };
    const std::size_t before = f.core->presentation().tabs().outbox().size();
    // One outbox item is added per contact of the group, two here, and mailingDone receives the
    // count message.
    service->prepareMailing();
    QCOMPARE(said, std::string("2 messages ajout\xE9s dans votre liste d'attente d'envoi !"));
    QCOMPARE(f.core->presentation().tabs().outbox().size(), before + 2);

    // A stop asked while it runs: the run ends at the next contact.
    service->groupField()->setEditText("all");
    service->subjectField()->setText("Relance");
    // The zero-delay timer can fire only when prepareMailing lets the event loop run, so the stop
    // arrives during the run. Fewer than three more items end up in the outbox.
    QTimer::singleShot(0, service, [service] { service->stopMailing(); });
    service->prepareMailing();
    QVERIFY(engine::listOutboxItems(f.data()).size() < before + 2 + 3);
    service->close();
    // Closing returns the window to its start page.
    QCOMPARE(service->pages()->currentIndex(), int(ui::CustomerServiceWindow::StartPage));
  }
};

int main(int argc, char** argv) {
  // The tests run under ui::PlumerocApplication rather than QTest's own application; it is created
  // before the test object and lives until qExec returns.
  ui::PlumerocApplication application(argc, argv);
  ContactsWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "contacts_windows_test.moc"
