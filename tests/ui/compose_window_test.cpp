// The compose window (offscreen): what it queues, the reply it opens with, the two editors kept
// in step, templates, refusals and dropped files.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "reading/reading_fixture.h"
#include "store/attachment_pack.h"
#include "ui/compose_window.h"
#include "ui/find_replace_dialog.h"
#include "ui/forward_dialog.h"
#include "ui/message_view.h"
#include "ui/qt_main_thread.h"
#include "ui/qt_text.h"
#include "ui_test_support.h"

namespace plumeroc {
namespace {

using reading::testing::ReadingStore;

// Starts a reading store bound to a Qt main-thread object and gives it one contact in group
// "Famille" and one template. It then builds the ComposeServices that every ComposeWindow is made
// from. The send-now callback only records the paths it receives in sentNow, for comparison with
// the outbox files.
struct Composing {
  // mainThread is declared before store because store takes its address, and members are built in
  // declaration order.
  ui::QtMainThread mainThread;
  ReadingStore store{true, false, &mainThread};
  // This is built in the constructor body, after store.start(), because it binds to *store.app.
  std::unique_ptr<ui::ComposeServices> services;
  std::vector<std::string> sentNow;

  Composing() {
    store.start();
    store.app->userData().contacts().assign({{"Jean Dupont", "jean@dupont.fr", "Famille", "", "", "", ""}});
    store.app->userData().templates() = {{"&Merci", "Merci %nom%\nA bient\xF4t", "text"}};
    services = std::make_unique<ui::ComposeServices>(
        ui::ComposeServices{*store.app, [this](const std::string& p) { sentNow.push_back(p); }, {}, {}});
  }
  // Closed windows are deleted later: before the core they leave goes.
  ~Composing() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Returns a raw pointer; windows are removed by deferred delete after closing, which the
  // destructor flushes.
  ui::ComposeWindow* open() { return new ui::ComposeWindow(*services); }
  // Lists the outbox files in the store's data folder; each queued message adds one.
  std::vector<std::string> items() const { return engine::listOutboxItems(store.data()); }
};

// Captions in menu order, including their & mnemonic markers.
QStringList entries(const QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions()) texts << a->text();
  return texts;
}

// Returns the first action whose caption, & included, matches exactly; null when there is none.
QAction* entry(const QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

// A missing file and a failed parse both give a default LoadedOutboxMail, so the comparisons that
// follow fail instead of dereferencing nothing.
engine::LoadedOutboxMail loadedItem(const std::string& path) {
  const auto text = platform::readFile(path);
  auto mail = text ? engine::parseOutboxMail(*text) : std::nullopt;
  return mail.value_or(engine::LoadedOutboxMail{});
}

class ComposeWindowTest : public QObject {
  Q_OBJECT

 public:
  // The preview window is a web view.
  static void initMain() { ui::prepareMessageViews(); }

 private slots:
  void queuesTheMessageWithItsImageAndAttachment() {
    Composing c;
    // A 4x4 red PNG and a short PDF are written into the store's folder, to be added as an inline
    // image and as an attachment.
    const std::string logo = c.store.dir.path() + "logo.png";
    const std::string doc = c.store.dir.path() + "devis.pdf";
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(QString::fromStdString(logo)));
    plumeroc::testing::writeBytes(doc, "%PDF-1.4 devis");
    ui::ComposeWindow* w = c.open();
    w->show();
    QCOMPARE(w->fromBox()->currentText(), QString("\"Bob\" <bob@example.org>"));
    QCOMPARE(w->priorityBox()->currentText(), QString("Normale"));
    w->toBox()->setEditText("jean dupont");
    w->subjectField()->setText(QString::fromUtf8("Le devis d'été"));
    // Index 3 of the priority box comes out as priority 2 in the queued mail.
    w->priorityBox()->setCurrentIndex(3);
    w->visualEditor()->setPlainText(QString::fromUtf8("Voici l'été ☃ "));
    // The cursor is moved to the end so the image follows the text. It also becomes an attachment
    // row, which makes two rows with the PDF.
    w->visualEditor()->moveCursor(QTextCursor::End);
    w->insertImage(logo);
    QVERIFY(w->attachFile(doc));
    // The same file name a second time returns false and adds no row.
    QVERIFY(!w->attachFile(doc));  // one row per name
    QCOMPARE(w->attachmentList()->count(), 2);

    // The QPointer turns null once the window is deleted, which the wait below relies on.
    QPointer<ui::ComposeWindow> alive(w);
    // Sending now closes the window, queues one outbox item, passes its path to the callback and
    // adds it to the outbox tab.
    w->sendImmediately();
    QTRY_VERIFY(!alive);
    QVERIFY(c.store.app->windows().compose.empty());
    const auto items = c.items();
    QCOMPARE(items.size(), std::size_t{1});
    QCOMPARE(c.sentNow, items);
    QCOMPARE(c.store.app->presentation().tabs().outbox().size(), std::size_t{1});
    const auto mail = loadedItem(items[0]);
    QCOMPARE(mail.fields.to, std::string("jean@dupont.fr"));
    // The queued subject is stored in a single-byte encoding, so it is compared as escaped bytes.
    QCOMPARE(mail.fields.subject, std::string("Le devis d'\xE9t\xE9"));
    QCOMPARE(mail.fields.priority, 2);
    QCOMPARE(mail.parts.size(), std::size_t{2});
    // In the text part, a character missing from that encoding comes out as "?".
    QVERIFY(mail.parts[0].text.find("Voici l'\xE9t\xE9 ?") == 0);
    const std::string& html = mail.parts[1].text;
    // The HTML part keeps such characters as entities: named ones for the accented letters and a
    // numeric reference for the snowman.
    QVERIFY2(html.find("l'&eacute;t&eacute; &#9731;") != std::string::npos, html.c_str());
    // The image is referenced by its bare file name, the same name it has in the pack.
    QVERIFY2(html.find("<img src=\"logo.png\">") != std::string::npos, html.c_str());
    // Drops the item's last five characters, its extension, so ".pack" can be added to the same
    // base.
    const std::string base = items[0].substr(0, items[0].size() - 5);
    const auto pack = platform::readFile(base + ".pack");
    QVERIFY(pack);
    const auto entries = store::readPackDirectory(*pack);
    // The pack lists the image, then the PDF, in the order they were added; the PDF's bytes are
    // read back by offset and size.
    QVERIFY(entries && entries->size() == 2);
    QCOMPARE((*entries)[0].name, std::string("logo.png"));
    QCOMPARE((*entries)[1].name, std::string("devis.pdf"));
    QCOMPARE(pack->substr((*entries)[1].offset, (*entries)[1].size), std::string("%PDF-1.4 devis"));
  }

  void aReplyShowsTheSenderAndTheQuotedMessage() {
    Composing c;
    const std::string base = c.store.base("lu");
    plumeroc::testing::writeBytes(base + ".mail",
                                  "From: Alice <alice@example.org>\r\nTo: bob@example.org, eve@example.org\r\n"
                                  "Subject: Question\r\nDate: Wed, 9 Dec 2026 14:05:09 +0000\r\n\r\n");
    // Opened windows are registered in the app's windows().compose, which the checks read.
    ui::ComposeWindows windows(*c.services);
    windows.reply(base, "<p>Message cit\xE9</p>", true);
    QCOMPARE(c.store.app->windows().compose.size(), std::size_t{1});
    auto* w = dynamic_cast<ui::ComposeWindow*>(c.store.app->windows().compose.front());
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->toBox()->currentText(), QString("Alice <alice@example.org>, eve@example.org"));
    QCOMPARE(w->subjectField()->text(), QString::fromUtf8("Réponse à : Question"));
    // The quoted HTML is shown as its plain text.
    QCOMPARE(w->visualEditor()->toPlainText(), QString::fromUtf8("Message cité"));
    w->closeWithoutAsking();
    // Deletion is deferred, so removal from the list is polled.
    QTRY_VERIFY(c.store.app->windows().compose.empty());
  }

  void theSourceEditorFollowsTheVisualOneAndBack() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->visualEditor()->setPlainText("Premier jet");
    // Showing the source carries the visual text into it; hiding it again carries source edits
    // back into the visual editor.
    w->toggleSourceEditor();
    QVERIFY(w->sourceVisible());
    QVERIFY(w->sourceEditor()->text().contains("Premier jet"));
    QString source = w->sourceEditor()->text();
    source.replace("Premier jet", "Second jet");
    w->sourceEditor()->setText(source);
    w->toggleSourceEditor();
    QVERIFY(!w->sourceVisible());
    QCOMPARE(w->visualEditor()->toPlainText(), QString("Second jet"));
    w->toggleMode();
    QVERIFY(w->plainMode());
    w->closeWithoutAsking();
  }

  void aTemplateFillsSubjectAndBody() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    // Index 0 is the only template. Its caption loses the & when it becomes the subject, and %nom%
    // is left as written.
    w->applyTemplate(0);
    QCOMPARE(w->subjectField()->text(), QString("Merci"));
    QCOMPARE(w->visualEditor()->toPlainText(), QString::fromUtf8("Merci %nom%\nA bientôt\n"));  // every line ends with its break
    w->closeWithoutAsking();
  }

  void aMessageWithoutRecipientStaysOpen() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->show();
    // "personne" is neither an address nor a contact, so queueing fails with a box, keeps the
    // window and writes no item.
    w->toBox()->setEditText("personne");
    w->subjectField()->setText("s");
    plumeroc::testing::SeenBox seen;
    // The recorder is armed before the call, since the box would otherwise block it.
    plumeroc::testing::recordNextBox(seen);
    QVERIFY(!w->queueMessage());
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, QString("Destinataire non valide"));
    QVERIFY(w->isVisible());
    QVERIFY(c.items().empty());
    // The text is still only in the window: closing it asks to save it ("Non" closes).
    QPointer<ui::ComposeWindow> alive(w);
    plumeroc::testing::SeenBox closing;
    plumeroc::testing::recordNextBox(closing);
    // Closing unsaved text asks first; the recorder's answer lets the window close, and it is then
    // deleted.
    w->close();
    QVERIFY(closing.seen);
    QCOMPARE(closing.caption, QString("Attention"));
    QCOMPARE(closing.text, QString("Voulez vous enregistrer votre mail ?"));
    QTRY_VERIFY(!alive);
  }

  void withoutASenderABoxSaysSoAndTheAttachmentCaptionTakesTwoLines() {
    Composing c;
    // With no identity and no SMTP address, there is no sender, and showing the window raises a
    // warning.
    c.store.app->config().configuration().identities.clear();
    c.store.app->config().configuration().settings.smtpEmail.clear();
    ui::ComposeWindow* w = c.open();
    plumeroc::testing::SeenBox seen;
    plumeroc::testing::recordNextBox(seen);
    w->show();
    // The box comes from the event loop after show, so it is polled.
    QTRY_VERIFY(seen.seen);
    QCOMPARE(seen.caption, QString("Attention"));
    QCOMPARE(seen.text, QString::fromUtf8("Aucune identification SMTP trouvée !"));
    QStringList labels;
    for (const QLabel* label : w->findChildren<QLabel*>()) labels << label->text();
    // The attachments caption is split across two labels.
    QVERIFY(labels.contains(QString::fromUtf8("Pièces")));
    QVERIFY(labels.contains("Jointes :"));
    w->closeWithoutAsking();
  }

  void smileysAndTheBackgroundReachTheQueuedMessage() {
    Composing c;
    // Every smiley is a picture Qt reads.
    for (int n = 0; n <= 20; ++n) QVERIFY(!QImage(QStringLiteral(":/smile/%1.gif").arg(n)).isNull());
    const std::string fond = c.store.dir.path() + "fond.png";
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(QString::fromStdString(fond)));

    ui::ComposeWindow* w = c.open();
    w->show();
    w->toBox()->setEditText("jean@dupont.fr");
    w->subjectField()->setText("Fond");
    w->insertSmiley(5);
    // Inserting a smiley puts its file under programDir and attaches it.
    const std::string smiley = c.store.app->paths().programDir + "smile/5.gif";
    QVERIFY(platform::fileExists(smiley));
    QCOMPARE(w->attachmentPaths(), std::vector<std::string>{smiley});
    // Index 21 is past 0..20 and adds nothing.
    w->insertSmiley(21);  // no such smiley
    w->setBackgroundColour(QColor(255, 0, 0));
    QVERIFY(w->backgroundColourSet());
    w->setBackgroundImage(fond);  // the image replaces the colour
    QVERIFY(!w->backgroundColourSet());
    QCOMPARE(w->backgroundImage(), std::string("fond.png"));
    // The two rows are the smiley and the background image, which counts as an attachment too.
    QCOMPARE(w->attachmentList()->count(), 2);
    QVERIFY(w->queueMessage());
    auto html = loadedItem(c.items().at(0)).parts.at(1).text;
    QVERIFY2(html.find(" background=\"fond.png\"") != std::string::npos, html.c_str());
    QVERIFY2(html.find("<img src=\"5.gif\"") != std::string::npos, html.c_str());
    QVERIFY(html.find("bgcolor") == std::string::npos);

    // The same two setters in reverse order: the colour set last clears the image.
    w = c.open();
    w->toBox()->setEditText("jean@dupont.fr");
    w->subjectField()->setText("Couleur");
    w->setBackgroundImage(fond);
    w->setBackgroundColour(QColor(0x12, 0x34, 0xab));
    QVERIFY(w->backgroundImage().empty());
    QVERIFY(w->queueMessage());
    QCOMPARE(c.items().size(), std::size_t{2});
    int coloured = 0;
    // Items are matched by subject, because two now exist and their order is not assumed.
    for (const auto& item : c.items()) {
      const auto mail = loadedItem(item);
      if (mail.fields.subject != "Couleur") continue;
      ++coloured;
      html = mail.parts.at(1).text;
      // The colour is written as lower-case #rrggbb, so 0x12, 0x34, 0xab gives "#1234ab".
      QVERIFY2(html.find("bgcolor=\"#1234ab\"") != std::string::npos, html.c_str());
      QVERIFY(html.find(" background=") == std::string::npos);
    }
    QCOMPARE(coloured, 1);
  }

  void theFormatBandStepsSizesAndReadsTheSelectionBack() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->show();
    QCOMPARE(w->fontSize(), 3);
    // Sizes start at 3 and stop at 7: six steps up would reach 9 but hold at 7, and nine steps
    // down from 7 hold at 1.
    for (int i = 0; i < 6; ++i) w->stepFontSize(1);
    QCOMPARE(w->fontSize(), 7);
    for (int i = 0; i < 9; ++i) w->stepFontSize(-1);
    QCOMPARE(w->fontSize(), 1);

    QTextEdit* editor = w->visualEditor();
    editor->setHtml("<p>simple <b>gras</b></p><p align=center>milieu</p>");
    QTextCursor cursor(editor->document());
    // "simple " is 7 characters, so position 9 is two characters into "gras".
    cursor.setPosition(9);  // inside "gras"
    editor->setTextCursor(cursor);
    // The actions follow the format at the cursor: bold inside the bold run, centred in the
    // centred paragraph.
    QVERIFY(w->boldAction()->isChecked());
    QVERIFY(!w->alignCentreAction()->isChecked());
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    QVERIFY(!w->boldAction()->isChecked());
    QVERIFY(w->alignCentreAction()->isChecked());

    // The cursor was left at the end; the insert adds dd/mm/yyyy hh:mm:ss with a space on each
    // side.
    w->insertDateTime();
    QVERIFY(editor->toPlainText().contains(QRegularExpression(" \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d $")));
    w->closeWithoutAsking();
  }

  void theBodyIsLoadedAndSavedAsTextOrHtml() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    const std::string letter = c.store.dir.path() + "lettre.txt";
    plumeroc::testing::writeBytes(letter, "Bonjour\r\n\xE0 vous\r\n");
    // CRLF line ends in the file become LF in the editor; a missing file returns false.
    QVERIFY(w->loadBodyFile(letter));
    QCOMPARE(w->visualEditor()->toPlainText(), QString::fromUtf8("Bonjour\nà vous\n"));
    QVERIFY(!w->loadBodyFile(c.store.dir.path() + "absent.txt"));

    const std::string copyBase = c.store.dir.path() + "copie";
    // true writes base + ".txt" in the file's single-byte encoding with LF line ends; false writes
    // base + ".html" as a full HTML document.
    QVERIFY(w->saveBodyFile(copyBase, true));
    QCOMPARE(platform::readFile(copyBase + ".txt"), std::optional<std::string>("Bonjour\n\xE0 vous\n"));
    QVERIFY(w->saveBodyFile(copyBase, false));
    const auto html = platform::readFile(copyBase + ".html");
    QVERIFY(html && html->find("Bonjour") != std::string::npos && html->find("<html") != std::string::npos);
    // Saved: closing asks nothing.
    QPointer<ui::ComposeWindow> alive(w);
    w->close();
    QTRY_VERIFY(!alive);
  }

  void theSourceEditorOffersItsCompletionLists() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->show();
    w->toggleSourceEditor();
    QsciScintilla* source = w->sourceEditor();
    // The preview action shows only while the source editor is visible.
    QVERIFY(w->previewAction()->isVisible());
    source->setText("<p>");
    source->setCursorPosition(0, 3);
    source->setFocus();
    QTest::keyClick(source, '&');
    QVERIFY(w->completionPending());
    w->openCompletionList(compose::CompletionList::SpecialCharacters);  // what the 1 s timer does
    QVERIFY(source->isListActive());
    QTest::keyClick(source, Qt::Key_Return);  // the first entry, "é"
    // The typed & is replaced by the whole numeric reference.
    QCOMPARE(source->text(), QString("<p>&#233;"));

    QTest::keyClicks(source, " gr");
    QVERIFY(w->completionPending());
    // Typing " gr" narrows the Insert list to one entry, which inserts a bold pair padded with
    // spaces.
    w->openCompletionList(compose::CompletionList::Insert);  // narrowed to "gr": "En gras"
    QVERIFY(source->isListActive());
    QTest::keyClick(source, Qt::Key_Return);
    QCOMPARE(source->text(), QString("<p>&#233; <B> En Gras </B>"));
    w->toggleSourceEditor();
    QVERIFY(!w->previewAction()->isVisible());
    w->closeWithoutAsking();
  }

  void thePreviewShowsTheSourceAndRemovesItsFile() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->toggleSourceEditor();
    w->sourceEditor()->setText("<html><body><p>Aper\u00e7u</p></body></html>");
    // The source is written to buffer.html in the data folder; the preview removes that file, and
    // the wait allows up to 20 s for it.
    QPointer<QWidget> preview = w->previewSource();
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QString::fromUtf8("Prévisualisation du mail"));
    const std::string buffer = c.store.data("buffer.html");
    QTRY_VERIFY_WITH_TIMEOUT(!platform::fileExists(buffer), 20000);
    // Its menu speaks French.
    QStringList entries;
    // A popup runs its own modal loop, so emit would not return by itself. A 10 ms timer started
    // beforehand reads the captions of whatever popup is active and closes it.
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&entries] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (const QAction* a : menu->actions()) entries << a->text();
      menu->close();
    });
    poll.start(10);
    emit preview->customContextMenuRequested(QPoint(10, 10));
    QCOMPARE(entries, QStringList({"&Copier", QString::fromUtf8("&Tout sélectionner")}));
    preview->close();
    // The QPointer turns null once the closed preview is deleted.
    QTRY_VERIFY(!preview);
    w->closeWithoutAsking();
  }

  void bothEditorsPrint() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    // These bytes are UTF-8, which is how a QString is built from a const char*.
    w->visualEditor()->setPlainText("Texte \xC3\xA0 imprimer");
    // Prints the visual editor on the first pass and, after switching, the source editor on the
    // second; each run must produce a file starting with "%PDF".
    for (const bool source : {false, true}) {
      if (source) w->toggleSourceEditor();
      const QString pdf = QString::fromStdString(c.store.dir.path() + (source ? "source.pdf" : "visuel.pdf"));
      QPrinter printer;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      w->printOn(printer);
      QCOMPARE(printer.docName(), QString("Mail HTML de Plumeroc"));
      QFile file(pdf);
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(pdf));
      QVERIFY(file.readAll().startsWith("%PDF"));
    }
    w->closeWithoutAsking();
  }

  void variablesNeedAnAnsweredMessage() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->show();
    plumeroc::testing::SeenBox seen;
    plumeroc::testing::recordNextBox(seen);
    QAction* f9 = nullptr;
    // F9 is found by its shortcut among the window's own actions.
    for (QAction* a : w->actions())
      if (a->shortcut() == QKeySequence(Qt::Key_F9)) f9 = a;
    QVERIFY(f9);
    f9->trigger();
    // In a new message, with nothing being answered, the action only shows a warning box.
    QTRY_VERIFY(seen.seen);
    QCOMPARE(seen.caption, QString("Attention"));
    QVERIFY(seen.text.startsWith("Impossible -> Pour pouvoir utiliser cette fonction"));
    w->closeWithoutAsking();
  }

  void theForwardDialogTakesRecipientsFromTheAddressBook() {
    Composing c;
    std::vector<std::string> forwarded;
    bool closeAfter = false;
    ui::ForwardDialog dialog(c.store.app->userData().contacts(), "Transmettre \"Devis\" de : Alice",
                             [&](const std::string& to) {
                               forwarded.push_back(to);
                               return closeAfter;
                             });
    QCOMPARE(dialog.windowTitle(), QString("Transmettre \"Devis\" de : Alice"));
    QCOMPARE(dialog.forwardButton()->text(), QString("&Transmettre"));
    dialog.show();
    // An empty field never reaches the callback.
    dialog.forwardButton()->click();  // nothing typed: nothing happens
    QVERIFY(forwarded.empty());
    QMenu* familyMenu = nullptr;
    // The address menu has one submenu per contact group; "Famille" is the only group here.
    for (QAction* group : dialog.addressMenu()->actions())
      if (group->text() == "Famille") familyMenu = group->menu();
    QVERIFY(familyMenu);
    familyMenu->actions().at(0)->trigger();
    // Each trigger appends the contact, joined by ", ", so two triggers put it in twice.
    familyMenu->actions().at(0)->trigger();
    QCOMPARE(dialog.recipientField()->text(),
             QString("\"Jean Dupont\" <jean@dupont.fr>, \"Jean Dupont\" <jean@dupont.fr>"));
    dialog.forwardButton()->click();  // refused: the dialog stays
    QCOMPARE(forwarded.size(), std::size_t{1});
    QVERIFY(dialog.isVisible());
    closeAfter = true;
    dialog.forwardButton()->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void theEditorsRightClickMenuCutsPastesAndAttaches() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->show();
    QTextEdit* editor = w->visualEditor();
    QCOMPARE(entries(w->editorMenu()), QStringList({"&Copier", "&Coller", "&Couper", "&Ajouter un fichier"}));
    // A context-menu event over the viewport should raise the editor's own menu; the popup arrives
    // through the event loop, hence the QTRY.
    QContextMenuEvent overEditor(QContextMenuEvent::Mouse, QPoint(5, 5), editor->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(editor->viewport(), &overEditor);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(w->editorMenu()));
    w->editorMenu()->hide();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Over the tool bands nothing comes up.
    for (QToolBar* bar : w->findChildren<QToolBar*>()) {
      QContextMenuEvent overBar(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(bar, &overBar);
      QVERIFY2(!QApplication::activePopupWidget(), qPrintable(bar->windowTitle()));
    }

    editor->setPlainText("un deux trois");
    QTextCursor cursor(editor->document());
    cursor.setPosition(3);
    // Positions 3 to 8 in "un deux trois" select "deux ", which leaves "un trois"; pasting it at
    // the end gives "un troisdeux ".
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    entry(w->editorMenu(), "&Couper")->trigger();
    QCOMPARE(editor->toPlainText(), QString("un trois"));
    editor->moveCursor(QTextCursor::End);
    entry(w->editorMenu(), "&Coller")->trigger();
    QCOMPARE(editor->toPlainText(), QString("un troisdeux "));

    // "&Ajouter un fichier" is the attachment file dialog.
    const std::string notes = c.store.dir.path() + "notes.txt";
    plumeroc::testing::writeBytes(notes, "notes");
    bool fileDialog = false;
    // The handler selects the file and accepts; a modal that is not a file dialog leaves
    // fileDialog false, and the QVERIFY below catches it.
    plumeroc::testing::onNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      fileDialog = dialog != nullptr;
      if (!dialog) return;
      dialog->selectFile(QString::fromStdString(notes));
      static_cast<QDialog*>(dialog)->accept();  // public there, the file dialog's own check
    });
    entry(w->editorMenu(), "&Ajouter un fichier")->trigger();
    QVERIFY(fileDialog);
    QCOMPARE(w->attachmentPaths(), std::vector<std::string>{notes});

    w->toggleSourceEditor();
    QsciScintilla* source = w->sourceEditor();
    QCOMPARE(entries(w->sourceMenu()), QStringList({"&Copier", "&Coller", "&Couper", QString::fromUtf8("Insérer un lien"),
                                                  QString::fromUtf8("Insérer un tableau")}));
    source->setText("abc def");
    source->setSelection(0, 0, 0, 4);
    entry(w->sourceMenu(), "&Couper")->trigger();
    QCOMPARE(source->text(), QString("def"));
    source->setCursorPosition(0, 3);
    entry(w->sourceMenu(), "&Coller")->trigger();
    QCOMPARE(source->text(), QString("defabc "));
    w->closeWithoutAsking();
  }

  void theFindDialogFindsAndReplacesInEitherEditor() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    w->show();
    QAction* f3 = nullptr;
    // F3 is searched for among all QAction children of the window.
    for (QAction* a : w->findChildren<QAction*>())
      if (a->shortcut() == QKeySequence(Qt::Key_F3)) f3 = a;
    QVERIFY(f3);
    QVERIFY(w->findAction()->isVisible());

    struct Case {
      const char* find;
      const char* with;
      bool matchCase;
      bool wholeWords;
      const char* expected;
      int count;
    };
    // Without match case all four words contain "chat", giving 4. With match case only "chat" and
    // the start of "chats" are replaced: 2. Adding whole words spares "chats": 1. Doubling "a"
    // gives 4, with no new "aa" searched again.
    const Case cases[] = {
        {"chat", "chien", false, false, "chien chien chien chiens", 4},
        {"chat", "chien", true, false, "Chat chien CHAT chiens", 2},
        {"chat", "chien", true, true, "Chat chien CHAT chats", 1},
        {"a", "aa", false, false, "Chaat chaat CHaaT chaats", 4},  // the replacement holds what is searched
        {"loup", "chien", false, false, "Chat chat CHAT chats", 0},
    };
    const QString sentence = "Chat chat CHAT chats";
    // The second pass runs every case in the source editor, where the find button is hidden but F3
    // still opens the same dialog.
    for (const bool inSource : {false, true}) {
      if (inSource) {
        w->toggleSourceEditor();
        QVERIFY(!w->findAction()->isVisible());  // the button is the visual editor's
      }
      const auto setText = [&](const QString& t) {
        if (inSource) w->sourceEditor()->setText(t);
        else w->visualEditor()->setPlainText(t);
      };
      // Reads whichever editor is active in this pass.
      const auto text = [&] { return inSource ? w->sourceEditor()->text() : w->visualEditor()->toPlainText(); };
      f3->trigger();
      ui::FindReplaceDialog* dialog = w->findDialog();
      QVERIFY(dialog && dialog->isVisible());
      for (const Case& k : cases) {
        setText(sentence);
        dialog->findField()->setText(k.find);
        dialog->replaceField()->setText(k.with);
        dialog->matchCaseBox()->setChecked(k.matchCase);
        dialog->wholeWordsBox()->setChecked(k.wholeWords);
        dialog->replaceAllButton()->click();
        QCOMPARE(text(), QString(k.expected));
        QCOMPARE(dialog->resultLabel()->text(),
                 k.count == 0 ? QString("Texte introuvable !") : QString::fromUtf8("%1 remplacement(s) effectué(s) !").arg(k.count));
      }

      // Find next goes round; replace changes the found text only, then finds the next one.
      setText(sentence);
      dialog->findField()->setText("chat");
      dialog->replaceField()->setText("loup");
      dialog->matchCaseBox()->setChecked(false);
      dialog->wholeWordsBox()->setChecked(true);
      // With nothing matched yet, the first replace only finds and selects "Chat", case ignored.
      dialog->replaceButton()->click();  // nothing selected yet: finds "Chat"
      QCOMPARE(text(), sentence);
      dialog->replaceButton()->click();
      QCOMPARE(text(), QString("loup chat CHAT chats"));
      // Whole words excludes "chats", so the next match after "chat" is "CHAT".
      dialog->findButton()->click();  // skips "chat": "CHAT"
      dialog->replaceButton()->click();
      QCOMPARE(text(), QString("loup chat loup chats"));
      // The previous replace already wrapped round and selected "chat"; this one replaces it, and
      // with no matches left findNext returns false.
      dialog->replaceButton()->click();  // round to the start again
      QCOMPARE(text(), QString("loup loup loup chats"));
      QVERIFY(!dialog->findNext());
      QCOMPARE(dialog->resultLabel()->text(), QString("Texte introuvable !"));
    }
    w->closeWithoutAsking();
  }

  void aFileDroppedTwiceIsAttachedOnce() {
    Composing c;
    ui::ComposeWindow* w = c.open();
    const std::string file = c.store.dir.path() + "notes.txt";
    plumeroc::testing::writeBytes(file, "notes");
    // Each drop asks; the first choice attaches the file as it is.
    for (int i = 0; i < 2; ++i) {
      QString caption;
      plumeroc::testing::onNextModal([&caption](QWidget* modal) {
        caption = modal->windowTitle();
        modal->findChild<QPushButton*>("add")->click();
      });
      w->dropFile(file);
      QCOMPARE(caption, QStringLiteral("Ins\u00e9rer une pi\u00e8""ce jointe !"));
    }
    // No handler is armed here, since a folder is skipped without any dialog.
    w->dropFile(c.store.dir.path());  // a folder is skipped, without asking
    QCOMPARE(w->attachmentList()->count(), 1);
    QCOMPARE(w->attachmentPaths(), std::vector<std::string>{file});
    w->closeWithoutAsking();
  }
};

}  // namespace
}  // namespace plumeroc

// QTEST_MAIN calls the static initMain before it creates the application, so the message views are
// prepared in time.
QTEST_MAIN(plumeroc::ComposeWindowTest)
#include "compose_window_test.moc"
