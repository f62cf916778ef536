// The program's application object speaks French: Qt's own buttons, menus and dialogs.
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "ui/message_box.h"
#include "ui/plumeroc_application.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

QStringList texts(const QList<QAbstractButton*>& buttons) {
  QStringList out;
  for (const QAbstractButton* b : buttons) out << b->text().remove('&');
  return out;
}

}  // namespace

class TranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void aQuestionAnswersOuiOrNon() {
    QStringList seen;
    testing::onNextModal([&seen](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box) return;
      seen = texts(box->buttons());
      box->button(QMessageBox::No)->click();
    });
    QVERIFY(!ui::askYesNo(nullptr, "Attention", "Voulez vous continuer ?", QMessageBox::Question));
    seen.sort();
    QCOMPARE(seen, QStringList({"Non", "Oui"}));
  }

  void editorsMenusAndDialogsAreFrench() {
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList entries;
    for (const QAction* a : menu->actions()) entries << a->text().remove('&').section('\t', 0, 0);
    QVERIFY2(entries.contains("Copier") && entries.contains(QString::fromUtf8("Tout sélectionner")),
             qPrintable(entries.join(", ")));

    QFileDialog files(nullptr, QString(), QString());
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto* buttons = files.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QVERIFY2(texts(buttons->buttons()).contains("Annuler"), qPrintable(texts(buttons->buttons()).join(", ")));

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    QStringList colourButtons = texts(colours.findChild<QDialogButtonBox*>()->buttons());
    QVERIFY2(colourButtons.contains("Annuler"), qPrintable(colourButtons.join(", ")));
    QCOMPARE(QLocale().language(), QLocale::French);
  }
};

int main(int argc, char** argv) {
  // The program's own application object, as the program makes it.
  ui::PlumerocApplication application(argc, argv);
  TranslationsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "translations_test.moc"
