/*
 * Builds the search wizard as three stacked pages (mode, text, progress) plus a results tool
 * window that it owns as a child. runSearch records the text in the search history, clears the old
 * results and creates an app::MessageSearch. The hits, progress and done callbacks of that search
 * fill the results window, hitPaths_, the counter and the bar. Cancel, "new search" and closing
 * the wizard all call stop on the current search. The results window opens a message through
 * openStored with its container path, and deletes selected rows through the MoveRunner.
 */
#include "ui/search_window.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/text_list_file.h"
#include "ui/archive_search_texts.h"
#include "ui/message_box.h"
#include "ui/message_commands_ui.h"
#include "ui/qt_text.h"
#include "ui/tree_column_sort.h"

namespace plumeroc::ui {
namespace {

// Data role of column 0 that keeps each hit's container path.
constexpr int kPathRole = Qt::UserRole;
// Index of the date column, the third after author and title.
constexpr int kDateColumn = 2;

// A button made without a parent gets one once a layout places it.
QPushButton* button(std::string_view caption, QWidget* parent = nullptr) { return new QPushButton(qs(caption), parent); }

QGroupBox* frame(std::string_view caption, std::initializer_list<QWidget*> widgets) {
  auto* box = new QGroupBox(qs(caption));
  auto* layout = new QVBoxLayout(box);
  for (QWidget* w : widgets) layout->addWidget(w);
  return box;
}

}  // namespace

SearchResultsWindow::SearchResultsWindow(app::Application& core, MoveRunner& mover,
                                         std::function<void(const std::string&)> openStored, QWidget* parent)
    : QWidget(parent, Qt::Tool), core_(core), mover_(mover), openStored_(std::move(openStored)) {
  setObjectName("searchResults");
  setWindowTitle(qs(texts::kResultsTitle));
  resize(640, 360);
  rows_ = new QTreeWidget;
  rows_->setRootIsDecorated(false);
  rows_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  rows_->setHeaderLabels({qs(texts::kColumnAuthor), qs(texts::kColumnTitle), qs(texts::kColumnDateOnly)});
  rows_->setColumnWidth(0, 220);
  rows_->setColumnWidth(1, 250);
  // Header clicks sort the rows; the date column and the presentation's sort direction are handed
  // to sortOnHeaderClicks.
  sortOnHeaderClicks(*rows_, kDateColumn, core.presentation().sortDirection(), core.log());
  rows_->setContextMenuPolicy(Qt::CustomContextMenu);
  (new QVBoxLayout(this))->addWidget(rows_);
  connect(rows_, &QWidget::customContextMenuRequested, this, &SearchResultsWindow::menu);
  connect(rows_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const std::string path = cp(item->data(0, kPathRole).toString());
    // The last five characters are cut to give the base path that openStored expects; without a
    // callback a double click does nothing.
    if (openStored_) openStored_(path.substr(0, path.size() - 5));
  });
}

void SearchResultsWindow::clear() { rows_->clear(); }

// Appends rows; the rows from each batch of hits build up until clear is called.
void SearchResultsWindow::add(const std::vector<app::SearchHit>& hits) {
  for (const auto& hit : hits) {
    auto* item = new QTreeWidgetItem(rows_, {qs(hit.sender), qs(hit.subject), qs(hit.date)});
    item->setData(0, kPathRole, qs(hit.path));
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
  }
}

void SearchResultsWindow::menu(QPoint at) {
  // Read and Delete are greyed out when no row is current.
  const bool focused = rows_->currentItem() != nullptr;
  QMenu menu;
  QAction* read = menu.addAction(qs(texts::kRead));
  read->setEnabled(focused);
  connect(read, &QAction::triggered, this, [this] {
    // Read emits the double-click signal again, so it goes through the same opening code as a
    // double click.
    if (QTreeWidgetItem* item = rows_->currentItem()) emit rows_->itemDoubleClicked(item, 0);
  });
  QAction* remove = menu.addAction(qs(texts::kDelete));
  remove->setEnabled(focused);
  // Delete acts on every selected row, not only the current one.
  connect(remove, &QAction::triggered, this, &SearchResultsWindow::deleteSelected);
  menu.exec(rows_->viewport()->mapToGlobal(at));
}

void SearchResultsWindow::deleteSelected() {
  const auto selected = rows_->selectedItems();
  if (selected.isEmpty() ||
      !askYesNo(this, texts::kCaptionAttentionDots, texts::kAskDeleteResult, QMessageBox::Warning))
    return;
  std::vector<std::string> paths;
  for (QTreeWidgetItem* item : selected) {
    paths.push_back(cp(item->data(0, kPathRole).toString()));
    // Each path is read before its row is deleted; deleting the item also takes it out of the
    // tree.
    delete item;
  }
  // The mover removes each message's rows from the main window's lists.
  mover_.run({app::MoveKind::Delete, "", std::move(paths)});
}

SearchWindow::SearchWindow(app::Application& core, MoveRunner& mover,
                           std::function<void(const std::string&)> openStored, QWidget* parent)
    : QWidget(parent, Qt::Window), core_(core) {
  setObjectName("searchWindow");
  setWindowTitle(qs(texts::kSearchTitle));
  resize(560, 380);
  // The results window is created once and reused; runSearch clears it for each new search.
  results_ = new SearchResultsWindow(core, mover, std::move(openStored), this);
  pages_ = new QStackedWidget;
  (new QVBoxLayout(this))->addWidget(pages_);

  // Page 1: the mode.
  auto* first = new QWidget;
  auto* choices = new QGroupBox(qs(texts::kSearchFrom));
  auto* choiceLayout = new QVBoxLayout(choices);
  // Button ids are the SearchMode values, so mode() can cast the checked id straight back.
  modes_ = new QButtonGroup(this);
  const std::pair<std::string_view, app::SearchMode> modes[] = {
      {texts::kModeAuthor, app::SearchMode::Author}, {texts::kModeTitle, app::SearchMode::Title},
      {texts::kModeDate, app::SearchMode::Date},     {texts::kModeWords, app::SearchMode::Words},
      {texts::kModeIdentifier, app::SearchMode::Identifier}, {texts::kModeHelp, app::SearchMode::None},
  };
  for (const auto& [caption, m] : modes) {
    auto* radio = new QRadioButton(qs(caption));
    modes_->addButton(radio, static_cast<int>(m));
    choiceLayout->addWidget(radio);
  }
  // Author starts checked, so checkedId is a real mode from the start.
  modes_->button(static_cast<int>(app::SearchMode::Author))->setChecked(true);
  auto* quit1 = button(texts::kQuit);
  auto* next = button(texts::kNext);
  next->setObjectName("searchNext");
  auto* buttons1 = new QHBoxLayout;
  buttons1->addStretch();
  buttons1->addWidget(quit1);
  buttons1->addWidget(next);
  auto* firstLayout = new QVBoxLayout(first);
  firstLayout->addWidget(frame(texts::kSearchFrame, {choices}));
  firstLayout->addLayout(buttons1);
  pages_->addWidget(first);

  // Page 2: the text.
  auto* second = new QWidget;
  field_ = new QComboBox;
  field_->setObjectName("searchText");
  field_->setEditable(true);
  for (const auto& line : core.config().configuration().searchHistory) field_->addItem(qs(line));
  // The history fills the drop-down list, but the edit text starts empty.
  field_->setCurrentText(QString());
  calendar_ = button(texts::kOpenCalendar);
  auto* clean = button(texts::kClean);
  auto* textRow = new QWidget;
  auto* textLayout = new QHBoxLayout(textRow);
  textLayout->addWidget(field_, 1);
  textLayout->addWidget(calendar_);
  textLayout->addWidget(clean);
  auto* run = button(texts::kRunSearch);
  run->setObjectName("runSearch");
  auto* back = button(texts::kBack);
  auto* secondLayout = new QVBoxLayout(second);
  auto* heading = new QLabel(qs(texts::kSearchAssistant));
  heading->setStyleSheet("font-weight: bold");
  secondLayout->addWidget(heading);
  secondLayout->addWidget(frame(texts::kSearchTextFrame, {textRow}));
  secondLayout->addWidget(frame(texts::kSearchRunFrame, {run}));
  secondLayout->addWidget(frame(texts::kBackFrame, {back}));
  pages_->addWidget(second);

  // Page 3: the progress.
  auto* third = new QWidget;
  counter_ = new QLabel(qs(texts::kNoHitYet));
  counter_->setObjectName("searchCounter");
  progress_ = new QProgressBar;
  auto* show = button(texts::kShowResults);
  auto* quit3 = button(texts::kQuit);
  auto* again = button(texts::kNewSearch);
  cancel_ = button(texts::kCancelSearch);
  auto* thirdLayout = new QVBoxLayout(third);
  auto* found = new QLabel(qs(texts::kFoundPage));
  found->setStyleSheet("font-weight: bold");
  thirdLayout->addWidget(found);
  thirdLayout->addWidget(counter_);
  thirdLayout->addWidget(progress_);
  for (QPushButton* b : {show, again, cancel_, quit3}) thirdLayout->addWidget(b);
  pages_->addWidget(third);

  connect(quit1, &QPushButton::clicked, this, &QWidget::close);
  connect(quit3, &QPushButton::clicked, this, &QWidget::close);
  connect(next, &QPushButton::clicked, this, [this] {
    // The calendar is enabled only in Date mode, and the mode is read again each time Next is
    // pressed.
    calendar_->setEnabled(mode() == app::SearchMode::Date);
    showPage(1);
  });
  connect(back, &QPushButton::clicked, this, [this] { showPage(0); });
  connect(run, &QPushButton::clicked, this, &SearchWindow::runSearch);
  connect(field_->lineEdit(), &QLineEdit::returnPressed, this, &SearchWindow::runSearch);
  connect(clean, &QPushButton::clicked, this, [this] {
    field_->clear();
    core_.config().configuration().searchHistory.clear();
    // Clean empties the drop-down list, the history in memory and the history file, in that order.
    config::saveTextList(core_.paths().dataDir + "history.hst", {});
  });
  connect(calendar_, &QPushButton::clicked, this, [this] {
    QDialog dialog(this);
    auto* calendar = new QCalendarWidget;
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(ok);
    connect(ok, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(ok, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The date picked is written into the field in the dd/MM/yyyy form; Cancel leaves the field
    // unchanged.
    if (dialog.exec() == QDialog::Accepted) field_->setCurrentText(calendar->selectedDate().toString("dd/MM/yyyy"));
  });
  connect(show, &QPushButton::clicked, this, [this] {
    results_->show();
    results_->raise();
  });
  connect(again, &QPushButton::clicked, this, [this] {
    // Stops the search and returns to the mode page; the old results stay until the next run
    // clears them.
    stopSearch();
    showPage(0);
  });
  connect(cancel_, &QPushButton::clicked, this, &SearchWindow::stopSearch);
}

SearchWindow::~SearchWindow() = default;

// checkedId gives -1 when no radio is checked; the constructor checks Author so the UI never
// reaches that case.
app::SearchMode SearchWindow::mode() const { return static_cast<app::SearchMode>(modes_->checkedId()); }

void SearchWindow::showPage(int page) { pages_->setCurrentIndex(page); }

void SearchWindow::setMode(app::SearchMode mode) { modes_->button(static_cast<int>(mode))->setChecked(true); }

void SearchWindow::runSearch() {
  // The previous search object is destroyed first, before the results and hitPaths_ it filled are
  // cleared.
  search_.reset();
  const std::string text = cp(field_->currentText());
  auto& history = core_.config().configuration().searchHistory;
  // Each run appends its text, duplicates included: running the same text twice adds it twice to
  // the history and to the drop-down list.
  history.push_back(text);
  field_->addItem(qs(text));
  try {
    config::saveTextList(core_.paths().dataDir + "history.hst", history);
  } catch (const std::exception&) {
    // The history is a convenience: a search goes on without it.
  }
  showPage(2);
  results_->clear();
  hitPaths_.clear();
  counter_->setText(qs(texts::kNoHitYet));
  cancel_->setEnabled(true);
  // The field stays disabled until done runs, so the text cannot change during a run.
  field_->setEnabled(false);
  progress_->setValue(0);
  app::MessageSearch::Events events;
  events.hits = [this](const std::vector<app::SearchHit>& hits) {
    results_->add(hits);
    for (const auto& hit : hits) hitPaths_.push_back(hit.path);
  };
  events.progress = [this](const app::SearchProgress& p) {
    // A total of zero leaves the maximum as it was; with total 200 and analysed 50, the bar shows
    // a quarter.
    if (p.total > 0) progress_->setMaximum(static_cast<int>(p.total));
    progress_->setValue(static_cast<int>(p.analysed));
    counter_->setText(qs(app::searchCounterText(p)));
  };
  events.done = [this](const app::SearchProgress& p) {
    counter_->setText(qs(app::searchCounterText(p)));
    // The bar is filled to its end only when a total was known.
    if (p.total > 0) progress_->setValue(progress_->maximum());
    cancel_->setEnabled(false);
    field_->setEnabled(true);
  };
  // The callbacks capture this, and search_ is owned by the window, so neither outlives the other.
  search_ = std::make_unique<app::MessageSearch>(core_, mode(), text, std::move(events));
}

void SearchWindow::stopSearch() {
  // Does nothing when no search was ever started.
  if (search_) search_->stop();
}

void SearchWindow::closeEvent(QCloseEvent* event) {
  // Stops the search before the base class handles the close.
  stopSearch();
  QWidget::closeEvent(event);
}

}  // namespace plumeroc::ui
