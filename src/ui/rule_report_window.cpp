/*
 * Shows one archive rule's report as a list of the messages it filed, with subject, sender and
 * date, and each row keeps the path of its stored container in a hidden data role. Reading hands
 * that path, less its container extension, to the openStored callback. Deleting asks first, then
 * passes the path to the MoveRunner and drops the row. The context menu, a double click and the
 * Delete key all end in openMessage or deleteMessage.
 */
#include "ui/rule_report_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/file_io.h"
#include "ui/filtering_window_texts.h"
#include "ui/list_images.h"
#include "ui/message_box.h"
#include "ui/message_commands_ui.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// Data role of column 0 that holds the row's container path, read back by pathOf.
constexpr int kPathRole = Qt::UserRole + 1;
// Cut from the end of the path before openStored is called: a path of n characters ending in this
// extension gives its first n-5 characters as the base.
constexpr std::string_view kContainerExtension = ".pvlx";

std::string pathOf(const QTreeWidgetItem* item) { return cp(item->data(0, kPathRole).toString()); }

}  // namespace

RuleReportWindow::RuleReportWindow(app::Application& core, const app::RuleReport& report, MoveRunner& mover,
                                   std::function<void(const std::string&)> openStored, QWidget* parent)
    : QWidget(parent, Qt::Window), core_(core), mover_(mover), openStored_(std::move(openStored)) {
  // The window frees itself on close, so a pointer to it is good only until then.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(qs(texts::kReportCaption));
  setWindowTitle(qs(app::ruleReportTitle(report.ruleName)));
  list_ = new QTreeWidget(this);
  list_->setObjectName("filteredMessages");
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({qs(texts::kReportSubject), qs(texts::kReportSender), qs(texts::kReportDate)});
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->installEventFilter(this);
  for (const app::ListRow& row : app::ruleReportRows(core_, report)) {
    // Sub items 0 and 1 of each row fill the sender and date columns.
    auto* item = new QTreeWidgetItem(list_, {qs(row.caption), qs(row.subItems.at(0)), qs(row.subItems.at(1))});
    item->setIcon(0, rowIcon(row.icon));
    item->setData(0, kPathRole, qs(row.messagePath));
  }
  list_->header()->resizeSections(QHeaderView::ResizeToContents);
  (new QVBoxLayout(this))->addWidget(list_);
  resize(560, 260);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &RuleReportWindow::openMessage);
  connect(list_, &QTreeWidget::customContextMenuRequested, this, &RuleReportWindow::menu);
}

void RuleReportWindow::menu(QPoint at) {
  QTreeWidgetItem* item = list_->itemAt(at);
  // A right click on empty space shows no menu.
  if (!item) return;
  // The clicked row becomes current, so the highlighted row is the one the menu acts on.
  list_->setCurrentItem(item);
  QMenu menu;
  // menu.exec blocks until an action is chosen or the menu closes, and the captured item is used
  // inside that call.
  connect(menu.addAction(qs(texts::kReportRead)), &QAction::triggered, this, [this, item] { openMessage(item); });
  connect(menu.addAction(qs(texts::kReportDelete)), &QAction::triggered, this, [this, item] { deleteMessage(item); });
  menu.exec(list_->viewport()->mapToGlobal(at));
}

bool RuleReportWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // currentItem may be null here, which deleteMessage ignores; the key press is consumed either
    // way.
    deleteMessage(list_->currentItem());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void RuleReportWindow::openMessage(QTreeWidgetItem* item) {
  if (!item) return;
  const std::string path = pathOf(item);
  // A missing container file and a missing callback both end in the same error box, and nothing is
  // opened.
  if (!platform::fileExists(path) || !openStored_) {
    inform(this, texts::kFilteringCaptionError, texts::kReportCannotOpen, QMessageBox::Critical);
    return;
  }
  openStored_(path.substr(0, path.size() - kContainerExtension.size()));
}

void RuleReportWindow::deleteMessage(QTreeWidgetItem* item) {
  if (!item || !askYesNo(this, texts::kCaptionConfirmation, texts::kReportAskDelete, QMessageBox::Question)) return;
  // A Delete move with an empty destination; deleting the QTreeWidgetItem afterwards also takes it
  // out of the list.
  mover_.run({app::MoveKind::Delete, "", {pathOf(item)}});
  delete item;
}

}  // namespace plumeroc::ui
