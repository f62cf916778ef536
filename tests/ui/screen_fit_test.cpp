// The windows on a small laptop screen: 1366x768 less the desktop's panels (small_screen.json,
// 1366x700), with the 11-point font of common desktops. Every window opens whole on it, and the
// main window's tabs keep their counts in sight.
#include <QComboBox>
#include <QFileDialog>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

#include "app/transfer_operations.h"
#include "contacts/contact_book.h"
#include "core_fixture.h"
#include "ui/account_dialog.h"
#include "ui/attention_window.h"
#include "ui/forward_dialog.h"
#include "ui/identity_dialog.h"
#include "ui/junk_assistant.h"
#include "ui/message_box.h"
#include "ui/plumeroc_application.h"
#include "ui/settings_window.h"
#include "ui/startup_windows.h"
#include "ui/stop_window.h"
#include "ui/tasks_window.h"
#include "ui/transfer_dialogs.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

class Online final : public platform::Connectivity {
 public:
  bool online() override { return true; }
};

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Shown whole, and its contents need no more than the screen (nothing squeezed).
void checkWhole(QWidget& window, const char* name) {
  window.show();
  QCoreApplication::processEvents();
  const QRect frame = window.frameGeometry();
  QVERIFY2(available().contains(frame), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                       .arg(name)
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())));
  const QSize least = window.minimumSizeHint();
  QVERIFY2(least.width() <= available().width() && least.height() <= available().height(),
           qPrintable(QStringLiteral("%1 needs %2x%3").arg(name).arg(least.width()).arg(least.height())));
  window.hide();
}

}  // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QFont font = QApplication::font();
    font.setPointSize(11);
    QApplication::setFont(font);
  }

  void everyWindowOpensWhole() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    checkWhole(*f.window, "main window");
    Online online;
    app::TransferOperations ops(*f.core, f.mainThread, f.callbacks, online);
    f.core->transfers().setServerOperations(&ops);
    {
      ui::SettingsWindow w(f.core->config().configuration(), f.files(), "jean", {});
      checkWhole(w, "settings");
    }
    {
      ui::AttentionWindow w(f.core->log(), f.core->config().configuration().settings);
      checkWhole(w, "attention");
    }
    {
      ui::WelcomeWindow w("jean", [] {});
      checkWhole(w, "welcome");
    }
    {
      ui::PasswordWindow w("jean");
      checkWhole(w, "start-up password");
    }
    {
      ui::StopWindow w(*f.core, false);
      checkWhole(w, "stop");
    }
    {
      ui::PendingTasksWindow w(*f.core, ops);
      checkWhole(w, "tasks");
    }
    {
      ui::JunkAssistant w(*f.core, ops, {});
      checkWhole(w, "junk assistant");
    }
    {
      ui::PasswordRefusedDialog w("pop.example.org", "bob");
      checkWhole(w, "password refused");
    }
    {
      ui::IdentityDialog w;
      checkWhole(w, "identity");
    }
    {
      config::AccountList accounts;
      ui::AccountDialog w(accounts, std::nullopt, {});
      checkWhole(w, "account");
    }
    {
      contacts::ContactBook book;
      ui::ForwardDialog w(book, "Transf\xE9rer", [](const std::string&) { return true; });
      checkWhole(w, "forward");
    }
    {
      QFileDialog w;
      w.setOption(QFileDialog::DontUseNativeDialog);
      checkWhole(w, "file dialog");
    }
    f.core->transfers().setServerOperations(nullptr);
  }

  void aWindowTooLargeOrPlacedOutsideIsBroughtIn() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    ui::AttentionWindow w(f.core->log(), f.core->config().configuration().settings);
    w.resize(2000, 1000);
    w.move(900, 400);
    w.show();
    QCoreApplication::processEvents();
    QVERIFY(available().contains(w.frameGeometry()));
    // A question box over a window near the screen's corner.
    QRect box;
    testing::onNextModal([&box](QWidget* modal) {
      box = modal->frameGeometry();
      static_cast<QDialog*>(modal)->reject();
    });
    ui::askYesNo(&w, "Attention", "Voulez vous continuer ?", QMessageBox::Question);
    QVERIFY(available().contains(box));
  }

  void tabsKeepTheirCountsAndShowLongNamesWhole() {
    // With either tool bar, at the window's size of every day.
    for (const bool withText : {true, false}) {
      testing::CoreFixture f;
      f.prepareStore();
      config::Configuration c;
      config::loadConfiguration(f.files(), c);
      c.accounts[0].name = "Bob Martin (compte personnel de la maison familiale)";
      c.settings.toolBarWithText = withText;
      config::saveConfiguration(f.files(), c);
      f.startAndLoad();
      f.window->show();
      QCoreApplication::processEvents();
      checkTabs(*f.window->tabs());
      // The folder selector of the tool bar with text does the same within its width.
      if (withText) {
        auto* selector = f.window->findChild<QComboBox*>("folderSelector");
        const int bob = selector->findData("Bob Martin (compte personnel de la maison familiale) ( 3 )", Qt::ToolTipRole);
        QVERIFY(bob >= 0);
        QVERIFY2(selector->itemText(bob).contains(QChar(0x2026)) && selector->itemText(bob).endsWith(" ( 3 )"),
                 qPrintable(selector->itemText(bob)));
      }
      // The narrow folder tree shows its captions whole in tool tips.
      const auto items =
          f.window->findChild<QTreeWidget*>("Dossiers")->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
      QVERIFY(!items.isEmpty());
      for (const QTreeWidgetItem* item : items) QCOMPARE(item->toolTip(0), item->text(0));
    }
  }

 private:
  // Every tab shows, in one row, its count whole; a long name loses its middle, the tab's tool tip
  // holds the whole caption.
  static void checkTabs(QTabWidget& tabs) {
    QTabBar* bar = tabs.tabBar();
    QVERIFY2(bar->tabRect(bar->count() - 1).right() < tabs.width(),
             qPrintable(QStringLiteral("%1 > %2").arg(bar->tabRect(bar->count() - 1).right()).arg(tabs.width())));
    QCOMPARE(bar->elideMode(), Qt::ElideNone);  // the bar itself would cut the counts
    int bob = -1;
    for (int i = 0; i < tabs.count(); ++i) {
      const QString caption = tabs.tabToolTip(i), shown = tabs.tabText(i);
      if (caption.startsWith("Bob Martin")) bob = i;
      const auto count = caption.lastIndexOf(" ( ");
      QVERIFY2(shown == caption || (shown.contains(QChar(0x2026)) && (count < 0 || shown.endsWith(caption.mid(count)))),
               qPrintable(shown + " / " + caption));
    }
    QVERIFY(bob >= 0);
    QCOMPARE(tabs.tabToolTip(bob), "Bob Martin (compte personnel de la maison familiale) ( 3 )");
    const QString bobShown = tabs.tabText(bob);
    QVERIFY2(bobShown.startsWith("Bo") && bobShown.contains(QChar(0x2026)) && bobShown.endsWith(" ( 3 )"),
             qPrintable(bobShown));
  }
};

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SMALL_SCREEN);
  // The program's own application object, which fits every window to its screen.
  ui::PlumerocApplication application(argc, argv);
  ScreenFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_test.moc"
