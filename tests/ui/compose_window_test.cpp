// The compose window (offscreen): what it queues, the reply it opens with, the two editors kept
// in step, templates, refusals and dropped files.
#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QtTest>

#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "reading/reading_fixture.h"
#include "store/attachment_pack.h"
#include "ui/compose_window.h"
#include "ui/qt_main_thread.h"
#include "ui/qt_text.h"
#include "ui_test_support.h"

namespace plumeroc {
namespace {

using reading::testing::ReadingStore;

struct Composing {
  ui::QtMainThread mainThread;
  ReadingStore store{true, false, &mainThread};
  std::unique_ptr<ui::ComposeServices> services;
  std::vector<std::string> sentNow;

  Composing() {
    store.start();
    store.app->contacts().assign({{"Jean Dupont", "jean@dupont.fr", "Famille", "", "", "", ""}});
    store.app->templates() = {{"&Merci", "Merci %nom%\nA bient\xF4t", "text"}};
    services = std::make_unique<ui::ComposeServices>(
        ui::ComposeServices{*store.app, [this](const std::string& p) { sentNow.push_back(p); }, {}, {}});
  }
  // Closed windows are deleted later: before the core they leave goes.
  ~Composing() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  ui::TForm10* open() { return new ui::TForm10(*services); }
  std::vector<std::string> items() const { return engine::listOutboxItems(store.data()); }
};

engine::LoadedOutboxMail loadedItem(const std::string& path) {
  const auto text = platform::readFile(path);
  auto mail = text ? engine::parseOutboxMail(*text) : std::nullopt;
  return mail.value_or(engine::LoadedOutboxMail{});
}

class ComposeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void queuesTheMessageWithItsImageAndAttachment() {
    Composing c;
    const std::string logo = c.store.dir.path() + "logo.png";
    const std::string doc = c.store.dir.path() + "devis.pdf";
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(QString::fromStdString(logo)));
    plumeroc::testing::writeBytes(doc, "%PDF-1.4 devis");
    ui::TForm10* w = c.open();
    w->show();
    QCOMPARE(w->fromBox()->currentText(), QString("\"Bob\" <bob@example.org>"));
    QCOMPARE(w->priorityBox()->currentText(), QString("Normale"));
    w->toBox()->setEditText("jean dupont");
    w->subjectField()->setText(QString::fromUtf8("Le devis d'été"));
    w->priorityBox()->setCurrentIndex(3);
    w->visualEditor()->setPlainText(QString::fromUtf8("Voici l'été ☃ "));
    w->visualEditor()->moveCursor(QTextCursor::End);
    w->insertImage(logo);
    QVERIFY(w->ajouterpiece(doc));
    QVERIFY(!w->ajouterpiece(doc));  // one row per name
    QCOMPARE(w->attachmentList()->count(), 2);

    QPointer<ui::TForm10> alive(w);
    w->sendImmediately();
    QTRY_VERIFY(!alive);
    QVERIFY(c.store.app->windows().compose.empty());
    const auto items = c.items();
    QCOMPARE(items.size(), std::size_t{1});
    QCOMPARE(c.sentNow, items);
    QCOMPARE(c.store.app->tabs().outbox().size(), std::size_t{1});
    const auto mail = loadedItem(items[0]);
    QCOMPARE(mail.fields.to, std::string("jean@dupont.fr"));
    QCOMPARE(mail.fields.subject, std::string("Le devis d'\xE9t\xE9"));
    QCOMPARE(mail.fields.priority, 2);
    QCOMPARE(mail.parts.size(), std::size_t{2});
    QVERIFY(mail.parts[0].text.find("Voici l'\xE9t\xE9 ?") == 0);
    const std::string& html = mail.parts[1].text;
    QVERIFY2(html.find("l'&eacute;t&eacute; &#9731;") != std::string::npos, html.c_str());
    QVERIFY2(html.find("<img src=\"logo.png\">") != std::string::npos, html.c_str());
    const std::string base = items[0].substr(0, items[0].size() - 5);
    const auto pack = platform::readFile(base + ".pack");
    QVERIFY(pack);
    const auto entries = store::readPackDirectory(*pack);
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
    ui::ComposeWindows windows(*c.services);
    windows.reply(base, "<p>Message cit\xE9</p>", true);
    QCOMPARE(c.store.app->windows().compose.size(), std::size_t{1});
    auto* w = dynamic_cast<ui::TForm10*>(c.store.app->windows().compose.front());
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->toBox()->currentText(), QString("Alice <alice@example.org>, eve@example.org"));
    QCOMPARE(w->subjectField()->text(), QString::fromUtf8("Réponse à : Question"));
    QCOMPARE(w->visualEditor()->toPlainText(), QString::fromUtf8("Message cité"));
    w->closeWithoutAsking();
    QTRY_VERIFY(c.store.app->windows().compose.empty());
  }

  void theSourceEditorFollowsTheVisualOneAndBack() {
    Composing c;
    ui::TForm10* w = c.open();
    w->visualEditor()->setPlainText("Premier jet");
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
    ui::TForm10* w = c.open();
    w->applyTemplate(0);
    QCOMPARE(w->subjectField()->text(), QString("Merci"));
    QCOMPARE(w->visualEditor()->toPlainText(), QString::fromUtf8("Merci %nom%\nA bientôt\n"));  // every line ends with its break
    w->closeWithoutAsking();
  }

  void aMessageWithoutRecipientStaysOpen() {
    Composing c;
    ui::TForm10* w = c.open();
    w->show();
    w->toBox()->setEditText("personne");
    w->subjectField()->setText("s");
    plumeroc::testing::SeenBox seen;
    plumeroc::testing::recordNextBox(seen);
    QVERIFY(!w->queueMessage());
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, QString("Destinataire non valide"));
    QVERIFY(w->isVisible());
    QVERIFY(c.items().empty());
    w->closeWithoutAsking();
  }

  void aFileDroppedTwiceIsAttachedOnce() {
    Composing c;
    ui::TForm10* w = c.open();
    const std::string file = c.store.dir.path() + "notes.txt";
    plumeroc::testing::writeBytes(file, "notes");
    w->dropFile(file);
    w->dropFile(file);
    w->dropFile(c.store.dir.path());  // a folder is skipped
    QCOMPARE(w->attachmentList()->count(), 1);
    QCOMPARE(w->attachmentPaths(), std::vector<std::string>{file});
    w->closeWithoutAsking();
  }
};

}  // namespace
}  // namespace plumeroc

QTEST_MAIN(plumeroc::ComposeWindowTest)
#include "compose_window_test.moc"
