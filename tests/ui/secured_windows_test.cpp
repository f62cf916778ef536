// Secured texts and attachments through the windows (offscreen): the key, pass-phrase and reader
// dialogs, and both ways end to end: written in a compose window, queued, then read from the
// reading window on the outbox item, deciphering to what was written.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <sys/stat.h>

#include "compose/outbox_writer.h"
#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "reading/reading_fixture.h"
#include "reading/reading_opener.h"
#include "ui/compose_window.h"
#include "ui/message_view.h"
#include "ui/qt_main_thread.h"
#include "ui/qt_text.h"
#include "ui/reading_window.h"
#include "ui/secured_dialogs.h"
#include "ui/secured_windows.h"
#include "ui_test_support.h"

namespace plumeroc {
namespace {

// Bundles what each secured test needs. Members are built in declaration order, so `store`
// receives the address of an already built `mainThread`. `secured` and `outbox` are declared
// before the services that point at them, so they are destroyed after those services.
struct Secured {
  ui::QtMainThread mainThread;
  reading::testing::ReadingStore store{true, false, &mainThread};
  compose::OutboxWriter outbox;
  ui::SecuredWindows secured;
  std::unique_ptr<ui::ComposeServices> composeServices;
  std::unique_ptr<reading::ReadingServices> readingServices;

  Secured() {
    // The store is started first, because both service bundles below take `*store.app`.
    store.start();
    // Only the app is given to the compose services; their other three members stay empty.
    composeServices = std::make_unique<ui::ComposeServices>(ui::ComposeServices{*store.app, {}, {}, {}});
    // The reading services reach the secured windows and the outbox writer by address, and
    // `store.ui` by reference; both service bundles live on the heap and are kept by this struct.
    readingServices = std::make_unique<reading::ReadingServices>(
        reading::ReadingServices{*store.app, store.ui, nullptr, &secured, &outbox, {}, {}});
  }
  // Runs any deferred deletions still posted, such as those of windows the test closed, while the
  // store and services still exist to be used by them.
  ~Secured() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Each call makes a new window on the heap, shown and addressed to one recipient with the
  // subject "Secret". The pointer is not kept here; the window's end is left to the test.
  ui::ComposeWindow* compose() {
    auto* w = new ui::ComposeWindow(*composeServices);
    w->show();
    w->setRecipients("bob@exemple.fr");
    w->setSubject("Secret");
    return w;
  }
  // Queues the window's message and opens the outbox item in a reading window.
  ui::ReadingWindow* queueAndRead(ui::ComposeWindow* w) {
    // Each step that fails returns null instead of failing here, so the caller's `QVERIFY(r)` is
    // where the test stops.
    if (!w->queueMessage()) return nullptr;
    const auto items = engine::listOutboxItems(store.data());
    // Exactly one queued item is expected; none, or one left from before, gives null.
    if (items.size() != 1) return nullptr;
    if (reading::openOutboxItem(*readingServices, items[0], ui::readingWindowFactory()) != reading::OpenOutcome::Opened)
      return nullptr;
    // `openOutboxItem` reports only an outcome. The window is therefore found as the first visible
    // `ReadingWindow` among the top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* r = dynamic_cast<ui::ReadingWindow*>(top); r && r->isVisible()) return r;
    return nullptr;
  }
};

// Every file under root whose bytes hold needle.
QStringList filesHolding(const std::string& root, const std::string& needle) {
  QStringList found;
  // Recurses through every entry under root; directories and other non-regular entries are
  // skipped.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // A file that cannot be read gives an empty result and is passed over, so it never counts as
    // holding the needle.
    const auto bytes = platform::readFile(entry.path().string());
    if (bytes && bytes->find(needle) != std::string::npos) found << QString::fromStdString(entry.path().string());
  }
  return found;
}

// Answers the next pass-phrase dialog; then arms what follows it (with the dialog to pass over).
void answerPassPhrase(const QString& passPhrase, QWidget* except = nullptr, std::function<void(QWidget*)> then = {}) {
  // The handler runs later, after this function has returned. For that reason it captures copies
  // of the pass phrase and of `then`, not references to them.
  testing::onNextModal([passPhrase, then](QWidget* modal) {
    auto* dialog = dynamic_cast<ui::PassPhraseDialog*>(modal);
    QVERIFY(dialog);
    // `then` runs before the phrase is typed. Any handler it arms for a following modal is
    // therefore in place before Return confirms this dialog and the next window opens.
    if (then) then(dialog);
    dialog->field()->setText(passPhrase);
    QTest::keyClick(dialog->field(), Qt::Key_Return);  // Enter confirms
  }, except);
}

// Chooses an entry of the reading window's attachment menu on row 0, as the right click opens it;
// enabled: the texts of the entries that were enabled.
void chooseFromAttachmentMenu(ui::ReadingWindow* r, const QString& text, QStringList& enabled) {
  // The menu acts on the selected row, so row 0 is made current before the menu is asked for.
  r->attachmentList()->setCurrentRow(0);
  // A polling timer drives the menu, because the menu may run its own event loop once the signal
  // below is emitted. Every 10 ms it looks for an active popup.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, text, &enabled] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Until a popup is active, a tick does nothing and the timer keeps running.
    if (!menu) return;
    // Stopped and released at the first popup, so exactly one menu is handled.
    timer->stop();
    timer->deleteLater();
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions()) {
      // Every enabled entry is recorded, whether or not it is chosen, so tests can check what was
      // offered.
      if (a->isEnabled()) enabled << a->text();
      if (a->text() == text) chosen = a;
    }
    // The menu is closed before the action fires, so whatever the action opens runs with no popup
    // still active. A text that matches no entry just closes the menu.
    menu->close();
    if (chosen) chosen->trigger();
  });
  timer->start();
  // Emitting the signal directly stands in for a right click at (4, 4) inside the list.
  emit r->attachmentList()->customContextMenuRequested(QPoint(4, 4));
}

}  // namespace

class SecuredWindowsTest : public QObject {
  Q_OBJECT

 public:
  // `QTEST_MAIN` calls `initMain` before it creates the application object, so the message views
  // are prepared before any widget exists.
  static void initMain() { ui::prepareMessageViews(); }

 private slots:
  void theDialogsAsTheyOpen() {
    ui::KeyDialog key;
    QCOMPARE(key.windowTitle(), QStringLiteral("Cl\u00e9"));
    // The key field opens already filled, with 31 characters.
    QCOMPARE(key.keyField()->text().size(), 31);
    QCOMPARE(key.textArea()->toPlainText(), QStringLiteral("Entrez ici le texte \u00e0 s\u00e9""curiser !"));
    QCOMPARE(key.confirmButton()->text(), QStringLiteral("Activer le cryptage !"));
    key.show();
    testing::saveShot(&key, QStringLiteral("key-dialog"));
    // Return in the key field alone accepts the dialog.
    QTest::keyClick(key.keyField(), Qt::Key_Return);
    QCOMPARE(key.result(), int(QDialog::Accepted));

    // The pass-phrase field keeps its last confirmed value.
    {
      // The scope destroys `first` before `second` is built, so the value `second` shows can only
      // come from the confirmed earlier dialog.
      ui::PassPhraseDialog first;
      QCOMPARE(first.windowTitle(), QStringLiteral("Entrez la cl\u00e9 pour d\u00e9""crypter !"));
      first.field()->setText(QStringLiteral("m\u00e9moire"));
      first.show();
      testing::saveShot(&first, QStringLiteral("pass-phrase-dialog"));
      first.confirmButton()->click();
    }
    ui::PassPhraseDialog second;
    QCOMPARE(second.field()->text(), QStringLiteral("m\u00e9moire"));
    // Cleared and confirmed, so that, by the rule above, later pass-phrase dialogs do not start
    // with this test's value.
    second.field()->clear();
    second.confirmButton()->click();

    // The reader is given raw Latin-1 bytes with CRLF line ends; only its title is checked here.
    ui::SecuredTextReader reader("Ultra s\xE9""curis\xE9 par Plumeroc :\r\n----\r\nBonjour");
    QCOMPARE(reader.windowTitle(), QStringLiteral("Lecture du message super s\u00e9""curis\u00e9"));
    reader.show();
    testing::saveShot(&reader, QStringLiteral("secured-text-reader"));
  }

  void aSecuredTextGoesFromTheComposeWindowToTheReader() {
    Secured s;
    ui::ComposeWindow* w = s.compose();
    const QString secret = QStringLiteral("Rendez-vous \u00e0 midi sous l'horloge");
    testing::SeenBox written;
    // Handles the key dialog opened by the `securedText` action. It fills the key and the plain
    // text, arms a recording of the box that follows, and confirms.
    testing::onNextModal([&](QWidget* modal) {
      auto* key = dynamic_cast<ui::KeyDialog*>(modal);
      QVERIFY(key);
      key->keyField()->setText(QStringLiteral("cl\u00e9 du jour"));
      key->textArea()->setPlainText(secret);
      testing::recordNextBox(written, key);
      key->confirmButton()->click();
    });
    // Matched by object name; every action with that name is triggered.
    for (QAction* a : w->findChildren<QAction*>())
      if (a->objectName() == QLatin1String("securedText")) a->trigger();
    QCOMPARE(written.text, QStringLiteral("Texte encrypt\u00e9 !"));
    QCOMPARE(w->attachmentPaths().size(), std::size_t{1});
    QVERIFY(w->attachmentPaths()[0].ends_with("/Texte-S\xE9""curis\xE9.mds"));
    // The plain text is nowhere on the disk.
    QCOMPARE(filesHolding(s.store.dir.path(), "sous l'horloge"), QStringList());
    // Keeps the path up to and including its last slash. For example, "/d/tmp/Texte.mds" gives
    // "/d/tmp/", the folder that must disappear once the window is queued.
    const std::string folder = w->attachmentPaths()[0].substr(0, w->attachmentPaths()[0].rfind('/') + 1);

    // The reading window asks, then the reader shows the whole text; the wrong pass phrase first.
    testing::SeenBox invalid;
    QString shown;
    // A chain of three handlers. The "Coding" question is answered Yes. Before that click, the
    // wrong pass phrase is armed for the next dialog, passing over the box. That pass-phrase
    // handler in turn arms a recording of the refusal box.
    testing::onNextModal([&](QWidget* question) {
      auto* box = qobject_cast<QMessageBox*>(question);
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QStringLiteral("Coding"));
      answerPassPhrase(QStringLiteral("faux"), box, [&](QWidget* dialog) { testing::recordNextBox(invalid, dialog); });
      box->button(QMessageBox::Yes)->click();
    });
    // Opening the reading window is what raises the question handled above.
    ui::ReadingWindow* r = s.queueAndRead(w);
    QVERIFY(r);
    QTRY_VERIFY_WITH_TIMEOUT(invalid.seen, 20000);
    QCOMPARE(invalid.caption, QStringLiteral("Invalide !"));
    QCOMPARE(invalid.text, QStringLiteral("Mot de passe invalide !"));
    // The queued window took its folder of enciphered copies with it.
    QTRY_VERIFY(!platform::directoryExists(folder));

    // "Lire le texte sécurisé" on the row, with the right pass phrase.
    QCOMPARE(r->attachmentList()->count(), 1);
    // A second nesting for the right phrase. Its dialog arms the reader handler, passing over the
    // pass-phrase dialog itself, so the reader is the modal caught.
    answerPassPhrase(QStringLiteral("cl\u00e9 du jour"), r, [&](QWidget* dialog) {
      testing::onNextModal([&](QWidget* modal) {
        auto* reader = dynamic_cast<ui::SecuredTextReader*>(modal);
        QVERIFY(reader);
        shown = reader->textArea()->toPlainText();
        reader->accept();
      }, dialog);
    });
    QStringList enabled;
    chooseFromAttachmentMenu(r, QStringLiteral("Lire le texte s\u00e9""curis\u00e9"), enabled);
    // A non-empty text means the reader opened and was read before it was accepted.
    QTRY_VERIFY(!shown.isEmpty());
    QVERIFY2(!enabled.contains(QStringLiteral("D\u00e9""crypter la pi\u00e8""ce jointe s\u00e9""curis\u00e9""e")),
             qPrintable(enabled.join('|')));
    // The expected text has a rule of 40 dashes, not the header's own dashes, and every line ends
    // in "\n", including the last.
    QCOMPARE(shown, QStringLiteral("Ultra s\u00e9""curis\u00e9 par Plumeroc :\n") + QString(40, QLatin1Char('-')) +
                        QStringLiteral("\n") + secret + QStringLiteral("\n"));
    r->close();
  }

  void aChosenFileIsEncipheredAndAnEmptyOneRefused() {
    Secured s;
    ui::ComposeWindow* w = s.compose();
    QAction* encipher = nullptr;
    for (QAction* a : w->findChildren<QAction*>())
      if (a->objectName() == QLatin1String("encipherFile")) encipher = a;
    QVERIFY(encipher);
    QCOMPARE(encipher->text(), QStringLiteral("Ajouter un fichier \u00e0 crypter !"));
    // Arms the file-dialog handler, passing over the compose window, and then triggers the action.
    // `then` runs before the file is selected and accepted, so its handler is ready for what the
    // acceptance opens.
    const auto choose = [&](const std::string& path, std::function<void(QWidget*)> then) {
      testing::onNextModal([path, then](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        then(dialog);
        dialog->selectFile(ui::qs(path));
        static_cast<QDialog*>(dialog)->accept();
      }, w);
      encipher->trigger();
    };
    const std::string empty = s.store.dir.path() + "vide.txt";
    // A file of zero bytes; enciphering it is expected to be refused with an error box.
    testing::writeBytes(empty, "");
    testing::SeenBox refused;
    choose(empty, [&](QWidget* dialog) { testing::recordNextBox(refused, dialog); });
    QCOMPARE(refused.caption, QStringLiteral("Erreur !"));
    // The message names the chosen path and keeps its wording exactly as the window writes it.
    QCOMPARE(refused.text, ui::qs("Ce fichier n'existe pas " + empty + " ou comporte 0 octeit !"));

    const std::string notes = s.store.dir.path() + "notes.txt";
    testing::writeBytes(notes, "notes de r\xE9union");
    // Here the handler arms the pass-phrase answer, passing over the file dialog, so the phrase
    // goes to the dialog opened after the file is chosen.
    choose(notes, [&](QWidget* dialog) { answerPassPhrase(QStringLiteral("cl\u00e9"), dialog); });
    QCOMPARE(w->attachmentPaths().size(), std::size_t{1});
    const std::string secured = w->attachmentPaths()[0];
    QVERIFY(secured.ends_with("/notes.txt.mdf"));
    // A fragment of the plain content must not appear in the enciphered copy.
    QVERIFY(platform::readFile(secured)->find("union") == std::string::npos);
    w->closeWithoutAsking();
    // Runs the closed window's deferred deletion, after which its enciphered copy is expected to
    // be gone from the disk.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!platform::fileExists(secured));
  }

  void aSecuredAttachmentDeciphersToTheSameBytes() {
    Secured s;
    const std::string source = s.store.dir.path() + "plan.bin";
    std::string bytes;
    // 70000 bytes, each the low eight bits of i × 7919. For example, i = 1 gives 7919 = 30 × 256 +
    // 239, so the byte is 239; i = 0 gives 0.
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>((i * 7919) & 0xFF);
    testing::writeBytes(source, bytes);

    // Dropped, with "Ajouter comme pièce jointe cryptée".
    ui::ComposeWindow* w = s.compose();
    // The drop opens a choice dialog. Row 1 is chosen, the pass phrase is armed past that dialog,
    // and "add" confirms it.
    testing::onNextModal([&](QWidget* modal) {
      auto* choice = modal->findChild<QListWidget*>("choices");
      QVERIFY(choice);
      choice->setCurrentRow(1);
      answerPassPhrase(QStringLiteral("s\u00e9same"), modal);
      modal->findChild<QPushButton*>("add")->click();
    });
    w->dropFile(source);
    QCOMPARE(w->attachmentPaths().size(), std::size_t{1});
    QVERIFY(w->attachmentPaths()[0].ends_with("/plan.bin.mdf"));
    // A configuration saved meanwhile (it empties "temp/") leaves the enciphered copy.
    QVERIFY(s.store.app->saveConfiguration());

    ui::ReadingWindow* r = s.queueAndRead(w);
    QVERIFY(r);
    // Both waits allow up to 20 s: first for the attachment row, then for the session's extraction
    // to finish.
    QTRY_COMPARE_WITH_TIMEOUT(r->attachmentList()->count(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(r->session().extractionFinished(), 20000);

    // "Décrypter la pièce jointe sécurisée": where to, then the pass phrase.
    const std::string target = s.store.dir.path() + "plan-clair.bin";
    QString title, proposed;
    // The title and the proposed file name are read before the target replaces the selection, so
    // they show what the dialog offered.
    testing::onNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      title = dialog->windowTitle();
      proposed = dialog->selectedFiles().value(0);
      answerPassPhrase(QStringLiteral("s\u00e9same"), dialog);
      dialog->selectFile(ui::qs(target));
      static_cast<QDialog*>(dialog)->accept();
    }, r);
    QStringList enabled;
    chooseFromAttachmentMenu(r, QStringLiteral("D\u00e9""crypter la pi\u00e8""ce jointe s\u00e9""curis\u00e9""e"), enabled);
    QTRY_VERIFY(platform::fileExists(target));
    QVERIFY(!enabled.contains(QStringLiteral("Lire le texte s\u00e9""curis\u00e9")));
    QVERIFY2(title.startsWith(QStringLiteral("Enregistrement de plan.bin.mdf")), qPrintable(title));
    QVERIFY2(proposed.endsWith(QStringLiteral("/plan.bin")), qPrintable(proposed));
    QCOMPARE(*platform::readFile(target), bytes);
    // The deciphered file must be readable and writable by its owner only: mode bits 0600.
    struct stat st {};
    QCOMPARE(::stat(target.c_str(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    r->close();
  }
};

}  // namespace plumeroc

QTEST_MAIN(plumeroc::SecuredWindowsTest)
#include "secured_windows_test.moc"
