// The HTML editing dialogs (offscreen): the link and table dialogs on both editors of the compose
// window, the stand-alone HTML editor, the choice dialogs for dropped files, the signature dialog
// and the settings' Signatures page with the compose window queueing the signature it wrote.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

#include "config/signatures.h"
#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "reading/reading_fixture.h"
#include "ui/compose_window.h"
#include "ui/drop_choice_dialog.h"
#include "ui/html_editor_window.h"
#include "ui/html_insert_dialogs.h"
#include "ui/qt_main_thread.h"
#include "ui/qt_text.h"
#include "ui/settings_window.h"
#include "ui/signature_dialog.h"
#include "support/temp_dir.h"
#include "ui_test_support.h"

namespace plumeroc {
namespace {

// Holds what a compose window needs to run: a main-thread object, a reading store bound to it, and
// compose services built on the store's application. Members are built in declaration order and
// destroyed in reverse, so the store never outlives the thread object it was given.
struct Composing {
  ui::QtMainThread mainThread;
  // The store takes the address of mainThread, which is why mainThread is declared above it.
  reading::testing::ReadingStore store{true, false, &mainThread};
  std::unique_ptr<ui::ComposeServices> services;

  // The store is started before the services are built, because the services are made from
  // *store.app.
  Composing() {
    store.start();
    services = std::make_unique<ui::ComposeServices>(ui::ComposeServices{*store.app, {}, {}, {}});
  }
  // The destructor body runs before any member is destroyed, so objects queued for deferred
  // deletion are flushed while the store and its thread object still exist.
  ~Composing() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Each call builds a fresh window on the shared services and returns a raw pointer; the tests
  // end each window with closeWithoutAsking rather than deleting it.
  ui::ComposeWindow* open() { return new ui::ComposeWindow(*services); }
};

// Searches every tool bar of the window, in the order findChildren gives, and returns the first
// action whose objectName matches. Callers trigger the result without a null check, so the name
// must exist on some tool bar.
QAction* bandAction(QWidget* window, const char* name) {
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    for (QAction* a : bar->actions())
      if (a->objectName() == QLatin1String(name)) return a;
  return nullptr;
}

// Answers the next link dialog with address, then records the confirmation box.
void answerLink(const QString& address, testing::SeenBox& done) {
  // address is captured by value because answerLink returns before the dialog opens. done is
  // captured by reference, so the caller's SeenBox must live until the dialog has been answered.
  testing::onNextModal([address, &done](QWidget* modal) {
    auto* dialog = dynamic_cast<ui::LinkDialog*>(modal);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Insertion d'un lien"));
    QCOMPARE(dialog->field()->text(), QStringLiteral("http://"));
    testing::saveShot(dialog, QStringLiteral("link-dialog"));
    dialog->field()->setText(address);
    // The recording is armed before the click, because the confirmation box only appears as a
    // result of that click.
    testing::recordNextBox(done, dialog);
    dialog->confirmButton()->click();
  });
}

}  // namespace

class HtmlDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void linksAreMadeAndRemovedInTheVisualEditor() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->show();
    QTextEdit* editor = w->visualEditor();
    editor->setPlainText(QStringLiteral("voir ici"));
    QTextCursor cursor = editor->textCursor();
    // In "voir ici", 'v' is at position 0 and the space at 4, so anchoring at 5 and moving to 8
    // with KeepAnchor selects exactly "ici".
    cursor.setPosition(5);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    testing::SeenBox done;
    answerLink(QStringLiteral("http://www.exemple.fr"), done);
    // The dialog is modal, so the handler armed by answerLink runs inside trigger(), and done is
    // already filled when trigger() returns.
    bandAction(w, "insertLink")->trigger();
    QVERIFY(done.seen);
    QCOMPARE(done.caption, QStringLiteral("Insertion d'un lien !"));
    QCOMPARE(done.text, QStringLiteral("Lien : http://www.exemple.fr activ\u00e9 !"));
    QVERIFY2(editor->toHtml().contains(QStringLiteral("<a href=\"http://www.exemple.fr\">")), qPrintable(editor->toHtml()));

    // A blank address removes the link at the cursor and still says so.
    cursor.setPosition(6);
    // cursor is a local copy, so setPosition(6) without KeepAnchor collapses it between "i" and
    // "c" of the linked word. A blank address at a cursor with no selection must therefore still
    // find and remove the surrounding link.
    editor->setTextCursor(cursor);
    // Resetting done clears seen, so the next check cannot pass on the box recorded for the first
    // link.
    done = {};
    answerLink(QString(), done);
    bandAction(w, "insertLink")->trigger();
    QVERIFY(done.seen);
    QVERIFY2(!editor->toHtml().contains(QStringLiteral("<a href")), qPrintable(editor->toHtml()));
    // Only the anchor formatting goes; the text is unchanged.
    QCOMPARE(editor->toPlainText(), QStringLiteral("voir ici"));

    // "Desactiver le lien" does the same without the dialog.
    done = {};
    // The cursor is still collapsed at 6, and a new link is set there so that removeLink has
    // something to take away.
    answerLink(QStringLiteral("http://b.fr"), done);
    bandAction(w, "insertLink")->trigger();
    QVERIFY(editor->toHtml().contains(QStringLiteral("href=\"http://b.fr\"")));
    // No modal handler is armed before this trigger, which matches removeLink working without the
    // dialog.
    bandAction(w, "removeLink")->trigger();
    QVERIFY(!editor->toHtml().contains(QStringLiteral("href")));
    w->closeWithoutAsking();
  }

  void theTableDialogKeepsItsChoicesAndFillsEitherEditor() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->show();
    testing::onNextModal([](QWidget* modal) {
      auto* dialog = dynamic_cast<ui::TableDialog*>(modal);
      QVERIFY(dialog);
      testing::saveShot(dialog, QStringLiteral("table-dialog"));
      // Letters are not taken in the number fields.
      QTest::keyClicks(dialog->columnsField(), QStringLiteral("a4b"));
      // The result "24" from typing "a4b" shows the field already held "2": both letters are
      // rejected and only the 4 is added.
      QCOMPARE(dialog->columnsField()->text(), QStringLiteral("24"));
      dialog->columnsField()->setText(QStringLiteral("3"));
      dialog->rowsField()->setText(QStringLiteral("1"));
      // The second dialog below expects currentText "Rouge" for this index, and the visual
      // editor's HTML must then contain #ff0000.
      dialog->fillBox()->setCurrentIndex(3);  // "Rouge"
      dialog->confirmButton()->click();
    });
    bandAction(w, "insertTable")->trigger();
    const QString html = w->visualEditor()->toHtml();
    // Three columns by one row give three cells.
    QCOMPARE(html.count(QStringLiteral("<td")), 3);
    // The visual editor's HTML is matched case-insensitively, while the source editor below is
    // compared exactly against the upper-case "#FF0000".
    QVERIFY2(html.contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive), qPrintable(html));

    // The source editor receives the table's HTML as written; the dialog opens on the last choices.
    w->toggleSourceEditor();
    // The source editor is emptied, so the exact comparison further down sees only the inserted
    // table.
    w->sourceEditor()->setText(QString());
    // The second dialog must open on the previous run's values (3 columns, "Rouge") and is
    // confirmed unchanged, so its output uses those values.
    testing::onNextModal([](QWidget* modal) {
      auto* dialog = dynamic_cast<ui::TableDialog*>(modal);
      QVERIFY(dialog);
      QCOMPARE(dialog->columnsField()->text(), QStringLiteral("3"));
      QCOMPARE(dialog->fillBox()->currentText(), QStringLiteral("Rouge"));
      dialog->confirmButton()->click();
    });
    // The action is found in the source editor's menu by its visible caption and triggered for
    // each match.
    for (QAction* a : w->sourceMenu()->actions())
      if (a->text() == QStringLiteral("Ins\u00e9rer un tableau")) a->trigger();
    // With 3 columns, 1 row and "Rouge", the expected output has one TR with three TD cells, each
    // with bgColor "#FF0000" and &nbsp;, plus the fixed width, border, border colour and default
    // caption.
    QCOMPARE(w->sourceEditor()->text(),
             QStringLiteral("<TABLE width=50% border=\"1\" bordercolor=\"#000000\"><CAPTION>Titre du tableau</CAPTION>"
                            "<TR><TD bgColor=\"#FF0000\">&nbsp;</TD><TD bgColor=\"#FF0000\">&nbsp;</TD>"
                            "<TD bgColor=\"#FF0000\">&nbsp;</TD></TR></TABLE>"));
    w->closeWithoutAsking();
  }

  // The first window lives in its own block and is destroyed before the second is built. The
  // document shown by the second window therefore outlives any single window.
  void theHtmlEditorKeepsItsDocumentAndFinishesIt() {
    {
      ui::HtmlEditorWindow editor;
      QCOMPARE(editor.windowTitle(), QStringLiteral("Editer du HTML"));
      editor.editor()->setHtml(QStringLiteral("<p><b>Sign\u00e9</b></p>"));
      editor.show();
      testing::saveShot(&editor, QStringLiteral("html-editor"));
      // finishedHtml writes accented letters as entities, so "é" is expected as "&eacute;".
      const std::string finished = editor.finishedHtml();
      QVERIFY2(finished.find("Sign&eacute;") != std::string::npos, finished.c_str());
    }
    // The next opening shows the last document.
    ui::HtmlEditorWindow again;
    // This window is built empty, yet it opens on the document the destroyed window held.
    QVERIFY(again.editor()->toPlainText().contains(QStringLiteral("Sign\u00e9")));
  }

  // Each case gives the dialog's image flag, the window title expected for it and the exact list
  // of choices. A plain file offers two choices, and an image offers the same two plus two more.
  void droppedFilesAskWhatToDo() {
    const struct {
      bool image;
      QString caption;
      QStringList choices;
    } cases[] = {
        {false, QStringLiteral("Ins\u00e9rer une pi\u00e8""ce jointe !"),
         {QStringLiteral("Ajouter simplement comme pi\u00e8""ce jointe"), QStringLiteral("Ajouter comme pi\u00e8""ce jointe crypt\u00e9""e")}},
        {true, QStringLiteral("Ins\u00e9rer un fichier image !"),
         {QStringLiteral("Ajouter simplement comme pi\u00e8""ce jointe"), QStringLiteral("Ajouter comme pi\u00e8""ce jointe crypt\u00e9""e"),
          QStringLiteral("Ins\u00e9rer l'image dans le message"), QStringLiteral("Utiliser comme arri\u00e8re plan")}},
    };
    for (const auto& expected : cases) {
      // The file name passed to the dialog becomes the text of its title label.
      ui::DropChoiceDialog dialog(expected.image, "plan.png");
      QCOMPARE(dialog.windowTitle(), expected.caption);
      QCOMPARE(dialog.title()->text(), QStringLiteral("plan.png"));
      QStringList shown;
      // The choices are read back in list order, so the comparison also checks their order.
      for (int i = 0; i < dialog.choices()->count(); ++i) shown << dialog.choices()->item(i)->text();
      QCOMPARE(shown, expected.choices);
      if (expected.image) {
        dialog.show();
        testing::saveShot(&dialog, QStringLiteral("image-choice-dialog"));
      }
      // Row 1 is "Ajouter comme pièce jointe cryptée" in both cases, which is why the same
      // Choice::AttachEnciphered is expected for either flag.
      dialog.choices()->setCurrentRow(1);
      dialog.addButton()->click();
      QCOMPARE(dialog.choice(), std::optional(ui::DropChoiceDialog::Choice::AttachEnciphered));
    }
  }

  void anImageDroppedGoesIntoTheMessageOrBehindIt() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->show();
    // The image is written into the store's own directory; the name comes from appending
    // "fond.png" straight to dir.path().
    const std::string image = c.store.dir.path() + "fond.png";
    // A 4×4 RGB32 image is enough to be a real image file; QImage::save picks the PNG format from
    // the suffix.
    QImage(4, 4, QImage::Format_RGB32).save(ui::qs(image));
    // The lambda arms a handler that picks the given row and presses "add" on the choice dialog,
    // found by object names. It then drops the file, which runs that dialog modally.
    const auto drop = [&](int row) {
      testing::onNextModal([row](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("Ins\u00e9rer un fichier image !"));
        modal->findChild<QListWidget*>("choices")->setCurrentRow(row);
        modal->findChild<QPushButton*>("add")->click();
      });
      w->dropFile(image);
    };
    // Inserting the image in the message also attaches the file: its full path appears in
    // attachmentPaths, and an <img> tag appears in the HTML.
    drop(2);  // "Insérer l'image dans le message"
    QCOMPARE(w->attachmentPaths(), std::vector<std::string>{image});
    QVERIFY(w->visualEditor()->toHtml().contains(QStringLiteral("<img src=")));
    testing::SeenBox chosen;
    // The confirmation shown after choosing the background is recorded from inside the choice
    // dialog's handler, before "add" is pressed.
    testing::onNextModal([&chosen](QWidget* modal) {
      modal->findChild<QListWidget*>("choices")->setCurrentRow(3);  // "Utiliser comme arrière plan"
      testing::recordNextBox(chosen, modal);
      modal->findChild<QPushButton*>("add")->click();
    });
    w->dropFile(image);
    // The background keeps only the file name, not the path under the store's directory.
    QCOMPARE(w->backgroundImage(), std::string("fond.png"));
    QVERIFY(chosen.seen);
    QCOMPARE(chosen.text, QStringLiteral("Arri\u00e8re plan s\u00e9l\u00e9""ctionn\u00e9 : fond.png"));
    w->closeWithoutAsking();
  }

  void aNotificationTextIsWrittenInTheHtmlEditor() {
    testing::TempDir dir;
    config::Configuration configuration;
    // The settings window is given its own temporary directory and a fresh configuration, so only
    // this click can change it.
    ui::SettingsWindow settings(configuration, {dir.path(), "jean", config::ScrambleKeys::defaults()}, "jean", {});
    settings.show();
    testing::onNextModal([](QWidget* modal) {
      auto* window = dynamic_cast<ui::HtmlEditorWindow*>(modal);
      QVERIFY(window);
      window->editor()->setHtml(QStringLiteral("<p>Re\u00e7u le %date%</p>"));
      // The HTML editor is just closed, with no confirm button, and its document is still taken.
      window->close();
    }, &settings);
    settings.findChild<QPushButton*>("receiptEditor")->click();
    // Writing the notification in the HTML editor also switches the notifications to HTML.
    QVERIFY(configuration.settings.htmlNotifications);
    std::string joined;
    // The notification is kept as a sequence of lines, which are joined without separators before
    // the search; the searched text lies on one line.
    for (const auto& line : configuration.receiptNotification) joined += line;
    QVERIFY2(joined.find("Re&ccedil;u le %date%") != std::string::npos, joined.c_str());
    settings.done(QDialog::Accepted);
  }

  void theSignaturesPageWritesWhatTheComposeWindowQueues() {
    Composing c;
    // The configuration is the application's own, so the compose window opened at the end sees the
    // signatures this settings window writes.
    config::Configuration& configuration = c.store.app->config().configuration();
    configuration.identities = {"\"Jean\" <jean@exemple.fr>"};
    const config::ConfigFiles files{c.store.data(), "jean", config::ScrambleKeys::defaults()};
    ui::SettingsWindow settings(configuration, files, "jean", {});
    settings.show();
    auto* addBox = settings.findChild<QComboBox*>("addIdentity");
    auto* modifyBox = settings.findChild<QComboBox*>("modifyIdentity");
    QVERIFY(addBox && modifyBox);
    // With one identity and no signature, the add box holds that identity and "Pour les autres",
    // and the modify box holds nothing.
    QCOMPARE(addBox->count(), 2);  // the identity and "Pour les autres"
    QCOMPARE(modifyBox->count(), 0);

    // Nothing chosen: said so, nothing changes.
    testing::SeenBox none;
    // No identity is selected in the add box yet, so pressing the add button only shows this box.
    testing::recordNextBox(none, &settings);
    settings.findChild<QPushButton*>("addSignature")->click();
    QCOMPARE(none.caption, QStringLiteral("S\u00e9lectionnez un compte"));
    QCOMPARE(none.text, QStringLiteral("Choisissez un compte pour y ajouter une signature !"));

    // The identity is chosen by its exact text, quotes included.
    addBox->setCurrentIndex(addBox->findText(QStringLiteral("\"Jean\" <jean@exemple.fr>")));
    testing::onNextModal([](QWidget* modal) {
      auto* dialog = dynamic_cast<ui::SignatureDialog*>(modal);
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Cr\u00e9""ation d'une signature"));
      QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Cr\u00e9""er la signature"));
      QCOMPARE(dialog->fileButton()->text(), QStringLiteral("Choisir un fichier"));
      QVERIFY(!dialog->activeBox()->isChecked());
      // The editor's document comes back finished, and ticks the box.
      testing::onNextModal([](QWidget* editor) {
        auto* window = dynamic_cast<ui::HtmlEditorWindow*>(editor);
        QVERIFY(window);
        window->editor()->setHtml(QStringLiteral("<p>Jean Dupont, d\u00e9veloppeur</p>"));
        window->close();
      }, dialog);
      dialog->editorButton()->click();
      QVERIFY(dialog->activeBox()->isChecked());
      // The text area receives the editor's finished HTML, with "é" written as "&eacute;".
      QVERIFY(dialog->textArea()->toPlainText().contains(QStringLiteral("d&eacute;veloppeur")));
      testing::saveShot(dialog, QStringLiteral("signature-dialog"));
      dialog->confirmButton()->click();
    }, &settings);
    settings.findChild<QPushButton*>("addSignature")->click();
    // Once the signature exists, the identity leaves the add box (only "Pour les autres" remains)
    // and enters the modify box.
    QCOMPARE(modifyBox->count(), 1);
    QCOMPARE(addBox->count(), 1);
    // The signature file is already written while the settings window is still open.
    const auto saved = config::loadSignatures(files.path("signature.dat"));
    QCOMPARE(saved.size(), std::size_t{1});
    QVERIFY(saved[0].active);
    QCOMPARE(saved[0].identity, std::string("\"Jean\" <jean@exemple.fr>"));
    // Modifying opens on the entry.
    modifyBox->setCurrentIndex(0);
    testing::onNextModal([](QWidget* modal) {
      auto* dialog = dynamic_cast<ui::SignatureDialog*>(modal);
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Modifier une signature"));
      QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Modifier la signature"));
      QVERIFY(dialog->activeBox()->isChecked());
      QVERIFY(dialog->textArea()->toPlainText().contains(QStringLiteral("d&eacute;veloppeur")));
      // A plain "\n" is typed into the text area, and the saved HTML must end with
      // "\r\n<p>Lyon</p>", so line breaks are stored as CRLF.
      dialog->textArea()->setPlainText(dialog->textArea()->toPlainText() + QStringLiteral("\n<p>Lyon</p>"));
      dialog->confirmButton()->click();
    }, &settings);
    settings.findChild<QPushButton*>("modifySignature")->click();
    const auto modified = config::loadSignatures(files.path("signature.dat"));
    QCOMPARE(modified.size(), std::size_t{1});
    QVERIFY(modified[0].html.ends_with("\r\n<p>Lyon</p>"));
    // The Signatures page is selected by its caption only for the screenshot.
    for (int i = 0; i < settings.pageList()->count(); ++i)
      if (settings.pageList()->item(i)->text() == QStringLiteral("Signatures")) settings.selectPage(i);
    testing::saveShot(&settings, QStringLiteral("settings-signatures"));
    settings.done(QDialog::Accepted);

    // A compose window queues it at once.
    ui::ComposeWindow* w = c.open();
    w->show();
    w->setRecipients("bob@exemple.fr");
    w->setSubject("Avec signature");
    // Queueing must succeed with only recipients and a subject; the active signature is added as
    // the mail's second part.
    QVERIFY(w->queueMessage());
    const auto items = engine::listOutboxItems(c.store.data());
    QCOMPARE(items.size(), std::size_t{1});
    // readFile gives an optional, and value_or("") turns a missing file into empty text, so the
    // following check fails instead of the test throwing.
    const auto mail = engine::parseOutboxMail(platform::readFile(items[0]).value_or(""));
    QVERIFY(mail && mail->parts.size() == 2);
    QVERIFY2(mail->parts[1].text.find("d&eacute;veloppeur") != std::string::npos, mail->parts[1].text.c_str());

    // Deleting it: the compose windows queue without it.
    ui::SettingsWindow again(configuration, files, "jean", {});
    again.show();
    auto* deleteBox = again.findChild<QComboBox*>("deleteIdentity");
    deleteBox->setCurrentIndex(0);
    again.findChild<QPushButton*>("deleteSignature")->click();
    // Deleting clears both the file on disk and the configuration's list in memory.
    QVERIFY(config::loadSignatures(files.path("signature.dat")).empty());
    QVERIFY(configuration.signatures.empty());
    again.done(QDialog::Accepted);
  }
};

}  // namespace plumeroc

// QTEST_MAIN creates the application object and runs every private slot as a test.
QTEST_MAIN(plumeroc::HtmlDialogsTest)
#include "html_dialogs_test.moc"
