/*
 * Shows four stacked pages (start, loading, list and mailing) and moves between them by the Page
 * enumerators. Picking an account scans the stored-mail catalog for that account's folder while
 * showing progress, then fills the list. From the list, the context menu or a double-click marks
 * rows handled, answers them through the answer hook, or passes their identifier to the tracking
 * hook. The mailing page queues mails to the address book's contacts and polls a stop flag from
 * its progress callback. The account list is rebuilt on open and on each activation, and closing
 * is refused while a mailing runs.
 */
#include "ui/customer_service_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/customer_service_texts.h"
#include "compose/mailing.h"
#include "reading/reading_opener.h"
#include "ui/contacts_window_texts.h"
#include "ui/list_images.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/tree_column_sort.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {
namespace {

// This order matches texts::kServiceColumns and the strings given to each row's item, so all three
// must change together.
enum Column { IconColumn, IdColumn, SenderColumn, SubjectColumn, DateColumn, FileColumn };

// Wraps the widgets in a titled group box with a vertical layout; the layout reparents them to the
// box.
QGroupBox* framed(std::string_view title, std::initializer_list<QWidget*> widgets) {
  auto* box = new QGroupBox(qs(title));
  auto* layout = new QVBoxLayout(box);
  for (QWidget* w : widgets) layout->addWidget(w);
  return box;
}

}  // namespace

// Pages are added in the order start, loading, list, mailing, which makes their indices equal to
// the Page enumerators used by every setCurrentIndex call.
CustomerServiceWindow::CustomerServiceWindow(app::Application& core, CustomerServiceHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), core_(core), hooks_(std::move(hooks)) {
  setObjectName("customerServiceWindow");
  setWindowTitle(qs(texts::kServiceTitle));
  pages_ = new QStackedWidget(this);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(pages_);

  // Start page.
  accounts_ = new QComboBox;
  accounts_->setObjectName("serviceAccounts");
  // activated fires only when the user picks an item, so refreshAccounts clearing and resetting
  // the combo does not start a scan.
  connect(accounts_, &QComboBox::activated, this, [this](int index) { chooseAccount(index); });
  auto* help = new QCheckBox(qs(texts::kServiceHelp));  // has no action
  auto* mailing = new QPushButton(qs(texts::kServiceMailingButton));
  connect(mailing, &QPushButton::clicked, this, [this] { showMailing(); });
  auto* welcome = new QLabel(qs(texts::kServiceWelcome));
  welcome->setStyleSheet(QStringLiteral("font-weight: bold"));
  auto* start = new QWidget;
  auto* startLayout = new QVBoxLayout(start);
  startLayout->addWidget(welcome);
  startLayout->addWidget(new QLabel(qs(texts::kServiceChooseAccount)));
  startLayout->addWidget(accounts_);
  startLayout->addWidget(framed(texts::kServiceHelpFrame, {help}));
  startLayout->addWidget(mailing);
  startLayout->addStretch();
  pages_->addWidget(start);

  // Loading page.
  examining_ = new QLabel;
  loadingProgress_ = new QProgressBar;
  auto* loadingTitle = new QLabel(qs(texts::kServiceLoading));
  loadingTitle->setStyleSheet(QStringLiteral("font-weight: bold"));
  auto* loading = new QWidget;
  auto* loadingLayout = new QVBoxLayout(loading);
  loadingLayout->addWidget(loadingTitle);
  loadingLayout->addWidget(new QLabel(qs(texts::kServiceSearching)));
  loadingLayout->addWidget(loadingProgress_);
  loadingLayout->addWidget(examining_);
  loadingLayout->addStretch();
  pages_->addWidget(loading);

  // List page.
  messages_ = new QTreeWidget;
  messages_->setObjectName("serviceMessages");
  messages_->setRootIsDecorated(false);
  messages_->setSelectionBehavior(QAbstractItemView::SelectRows);
  messages_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList captions;
  for (const auto caption : texts::kServiceColumns) captions << qs(caption);
  messages_->setHeaderLabels(captions);
  messages_->setColumnWidth(IconColumn, 20);
  messages_->header()->setSectionResizeMode(IconColumn, QHeaderView::Fixed);
  sortOnHeaderClicks(*messages_, DateColumn, core_.presentation().sortDirection(), core_.log());
  messages_->setContextMenuPolicy(Qt::CustomContextMenu);
  listMenu_ = new QMenu(this);
  markAction_ = listMenu_->addAction(qs(texts::kServiceMark));
  QAction* markAllAction = listMenu_->addAction(qs(texts::kServiceMarkAll));
  handleAction_ = listMenu_->addAction(qs(texts::kServiceHandle));
  trackAction_ = listMenu_->addAction(qs(texts::kServiceTrack));
  connect(markAction_, &QAction::triggered, this, [this] { markSelected(); });
  connect(markAllAction, &QAction::triggered, this, [this] { markAll(); });
  connect(handleAction_, &QAction::triggered, this, [this] { handleSelected(); });
  connect(trackAction_, &QAction::triggered, this, [this] { trackSelected(); });
  // Mark and handle are enabled only when a row is selected. Mark-all and track stay enabled, and
  // trackSelected checks the row itself.
  connect(messages_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    const bool any = selectedRow() >= 0;
    markAction_->setEnabled(any);
    handleAction_->setEnabled(any);
    // The requested point is in viewport coordinates, so it is mapped from the viewport to place
    // the menu.
    listMenu_->popup(messages_->viewport()->mapToGlobal(at));
  });
  connect(messages_, &QTreeWidget::itemDoubleClicked, this, [this] { handleSelected(); });
  auto* back = new QPushButton(qs(texts::kBookBack));
  connect(back, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(StartPage); });
  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->addWidget(framed(texts::kServiceListFrame, {messages_}));
  listLayout->addWidget(back);
  pages_->addWidget(list);

  // Mailing page.
  group_ = new QComboBox;
  // Editable so that a group not among the book's choices can be typed.
  group_->setEditable(true);
  subject_ = new QLineEdit;
  from_ = new QLineEdit;
  // The hint is real text, not a placeholder, and is sent as the body unless replaced.
  body_ = new QPlainTextEdit(qs(texts::kMailingBodyHint));
  html_ = new QCheckBox(qs(texts::kMailingIsHtml));
  auto* editor = new QPushButton(qs(texts::kMailingHtmlEditor));
  connect(editor, &QPushButton::clicked, this, [this] { editHtml(); });
  prepare_ = new QPushButton(qs(texts::kMailingPrepare));
  prepare_->setObjectName("prepareMailing");
  connect(prepare_, &QPushButton::clicked, this, [this] { prepareMailing(); });
  stop_ = new QPushButton(qs(texts::kMailingStop));
  // Enabled only while prepareMailing runs.
  stop_->setEnabled(false);
  connect(stop_, &QPushButton::clicked, this, [this] { stopMailing(); });
  mailingProgress_ = new QProgressBar;
  auto* fields = new QWidget;
  auto* form = new QFormLayout(fields);
  form->addRow(qs(texts::kMailingGroup), group_);
  form->addRow(qs(texts::kMailingSubject), subject_);
  form->addRow(qs(texts::kMailingFrom), from_);
  auto* mailingPage = new QWidget;
  auto* mailingLayout = new QVBoxLayout(mailingPage);
  auto* mailingTitle = new QLabel(qs(texts::kMailingPage));
  mailingTitle->setStyleSheet(QStringLiteral("font-weight: bold"));
  mailingLayout->addWidget(mailingTitle);
  mailingLayout->addWidget(fields);
  mailingLayout->addWidget(body_, 1);
  mailingLayout->addWidget(editor);
  mailingLayout->addWidget(html_);
  auto* run = new QWidget;
  auto* runLayout = new QHBoxLayout(run);
  runLayout->addWidget(prepare_);
  runLayout->addWidget(stop_);
  mailingLayout->addWidget(run);
  mailingLayout->addWidget(mailingProgress_);
  pages_->addWidget(mailingPage);

  // Not resizable.
  setFixedSize(QSize(640, 480).expandedTo(sizeHint()));
}

void CustomerServiceWindow::open() {
  show();
  raise();
  activateWindow();
  // changeEvent also refreshes when the window becomes active.
  refreshAccounts();
}

void CustomerServiceWindow::refreshAccounts() {
  // serviceAccounts_ and the combo items share indices; chooseAccount relies on item i naming
  // serviceAccounts_[i].
  serviceAccounts_ = app::serviceAccounts(core_.config().configuration().accounts);
  accounts_->clear();
  for (const auto& account : serviceAccounts_) accounts_->addItem(qs(account.caption));
  // Shows no account as chosen until the user picks one.
  accounts_->setCurrentIndex(-1);
}

void CustomerServiceWindow::chooseAccount(int index) {
  // Rejects -1 and any index beyond the cached accounts.
  if (index < 0 || static_cast<std::size_t>(index) >= serviceAccounts_.size()) return;
  pages_->setCurrentIndex(LoadingPage);
  // A 0..1 range with value 0 shows an empty bar until the first callback gives the real count.
  loadingProgress_->setRange(0, 1);
  loadingProgress_->setValue(0);
  folder_ = serviceAccounts_[static_cast<std::size_t>(index)].folder;
  core_.log().logOnly(app::texts::kServiceSearchLog);
  // The old rows are removed before the scan, so a previous account's messages never mix with the
  // new ones.
  messages_->clear();
  const auto rows = app::unhandledMessages(core_.storedMail().catalog(), core_.paths().dataDir, folder_,
                                           [this](std::size_t position, std::size_t count) {
                                             // Each callback resizes the bar to count and shows
                                             // position/count. For example, position 3 of 10 sets
                                             // the value to 3 and the label ends in 3/10.
                                             loadingProgress_->setRange(0, static_cast<int>(count));
                                             loadingProgress_->setValue(static_cast<int>(position));
                                             examining_->setText(qs(texts::kServiceExamining) +
                                                                 QString::number(position) + QLatin1Char('/') +
                                                                 QString::number(count));
                                             // Processing events repaints the progress and keeps
                                             // the window responsive during the scan, so other
                                             // commands can run before the scan returns.
                                             QApplication::processEvents();
                                           });
  QList<QTreeWidgetItem*> items;
  for (const auto& row : rows) {
    auto* item = new QTreeWidgetItem(
        QStringList{QString(), qs(row.identifier), qs(row.sender), qs(row.subject), qs(row.date), qs(row.baseName)});
    item->setIcon(IconColumn, rowIcon(1));
    items << item;
  }
  // All rows are added in one call once the scan is done.
  messages_->addTopLevelItems(items);
  pages_->setCurrentIndex(ListPage);
}

int CustomerServiceWindow::selectedRow() const {
  QTreeWidgetItem* item = messages_->currentItem();
  // The current item may be unselected (for example, after a control-click), so it counts only
  // when selected; otherwise the result is -1.
  return item && item->isSelected() ? messages_->indexOfTopLevelItem(item) : -1;
}

std::string CustomerServiceWindow::containerOf(int row) const {
  // row must be a valid top-level row, because topLevelItem returns null otherwise. The stored
  // file's name comes from the file column, converted by cp.
  return app::serviceContainerPath(core_.paths().dataDir, folder_, cp(messages_->topLevelItem(row)->text(FileColumn)));
}

void CustomerServiceWindow::markSelected() {
  const int row = selectedRow();
  if (row < 0) return;
  core_.log().logOnly(app::texts::kServiceMarkedLog);
  app::markHandled(core_.storedMail().catalog(), containerOf(row));
  // takeTopLevelItem only detaches the item, so it is deleted here.
  delete messages_->takeTopLevelItem(row);
}

void CustomerServiceWindow::markAll() {
  core_.log().logOnly(app::texts::kServiceMarkedLog);
  // Each row's container is marked first, and the list is then cleared in one go.
  for (int row = messages_->topLevelItemCount() - 1; row >= 0; --row)
    app::markHandled(core_.storedMail().catalog(), containerOf(row));
  messages_->clear();
}

void CustomerServiceWindow::handleSelected() {
  const int row = selectedRow();
  if (row < 0) return;
  // Taken before the row is removed, because containerOf reads the row.
  const std::string container = containerOf(row);
  // The message is marked handled before the hook is checked, so without an answer hook it is
  // marked but its row stays listed.
  app::markHandled(core_.storedMail().catalog(), container);
  if (!hooks_.answer) return;
  hooks_.answer(reading::basePathOf(container));
  delete messages_->takeTopLevelItem(row);
}

void CustomerServiceWindow::trackSelected() {
  const int row = selectedRow();
  // Passes the identifier column's text, converted by cp, to the tracking hook. Does nothing
  // without a selected row or a hook.
  if (row >= 0 && hooks_.trackIdentifier) hooks_.trackIdentifier(cp(messages_->topLevelItem(row)->text(IdColumn)));
}

void CustomerServiceWindow::showMailing() {
  group_->clear();
  // Groups are reloaded each time, so the choices follow the current address book.
  for (const auto& g : core_.userData().contacts().groupChoices()) group_->addItem(qs(g));
  // prepareMailing reads currentText, so whatever remains in this editable text is the group sent.
  group_->setEditText(qs(texts::kMailingGroupHint));
  pages_->setCurrentIndex(MailingPage);
}

void CustomerServiceWindow::editHtml() {
  // The box is checked even when no editor hook is set; when a hook is set, its document replaces
  // the body.
  html_->setChecked(true);
  if (hooks_.editHtml) body_->setPlainText(qs(hooks_.editHtml()));
}

void CustomerServiceWindow::prepareMailing() {
  compose::MailingRequest request;
  request.group = cp(group_->currentText());
  request.from = cp(from_->text());
  request.subject = cp(subject_->text());
  request.body = cp(body_->toPlainText());
  request.html = html_->isChecked();
  // Cleared before each run so that an earlier stop does not end this one.
  stopRequested_ = false;
  // closeEvent treats a disabled prepare_ as meaning a mailing is running.
  prepare_->setEnabled(false);
  stop_->setEnabled(true);
  // The maximum is at least 1, so an empty book gives a 0..1 bar instead of a 0..0 busy indicator.
  mailingProgress_->setRange(0, std::max(1, static_cast<int>(core_.userData().contacts().size())));
  // The callback returns false once stopMailing or closeEvent has set stopRequested_. Processing
  // events lets those clicks arrive during the run.
  const auto result = compose::queueMailing(core_, request, [this](std::size_t index, std::size_t) {
    mailingProgress_->setValue(static_cast<int>(index));
    QApplication::processEvents();
    return !stopRequested_;
  });
  // Filled to the end however far the run got.
  mailingProgress_->setValue(mailingProgress_->maximum());
  // Re-enabling prepare_ is what lets closeEvent close the window again.
  prepare_->setEnabled(true);
  stop_->setEnabled(false);
  const auto report = compose::mailingReport(result);
  // When mailingDone is set, the report text goes to it and no message box appears.
  if (mailingDone) {
    mailingDone(report.text);
    return;
  }
  inform(this, report.caption, report.text, report.error ? QMessageBox::Critical : QMessageBox::Information);
}

void CustomerServiceWindow::changeEvent(QEvent* event) {
  // Only becoming active triggers a refresh, not losing focus; the base handler runs either way.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshAccounts();
  QWidget::changeEvent(event);
}

void CustomerServiceWindow::showEvent(QShowEvent* event) {
  applyTransparency(*this, core_.config().configuration().settings);
  // Reset on every show to the first SMTP identity, replacing any edit.
  from_->setText(qs(config::firstSmtpIdentity(core_.config().configuration())));
  QWidget::showEvent(event);
}

void CustomerServiceWindow::closeEvent(QCloseEvent* event) {
  if (!prepare_->isEnabled()) {
    // A mailing runs: it stops at the next contact, and the window stays until it has.
    stopRequested_ = true;
    event->ignore();
    return;
  }
  // Returns to the start page so the next open starts there.
  pages_->setCurrentIndex(StartPage);
  QWidget::closeEvent(event);
}

}  // namespace plumeroc::ui
