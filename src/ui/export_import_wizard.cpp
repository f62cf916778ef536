/*
 * Runs a single-window wizard whose pages sit in one stacked widget indexed by the Page enum. The
 * first page's choice leads to one of three paths. Import means choosing an archive, then
 * importMessages with progress per record. Export means a search through listForExport, ticking
 * rows in a tree, choosing a destination, then exportMessages with one bar step per container. The
 * third choice is the MIME import hook. The search result stays in listing_ for the group
 * selector, and archive_ holds the chosen archive between chooseArchive and startImport. Both
 * flows log with the newest line on top and end on the first page, except an import with
 * configuration, which ends the program through its hook.
 */
#include "ui/export_import_wizard.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include "ui/maintenance_texts.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/tree_column_sort.h"

namespace plumeroc::ui {
namespace {

// The order matches the header labels set in buildListPage; TitleColumn carries the tick box.
enum Column { TitleColumn, SenderColumn, DateColumn, LocationColumn, SizeColumn };
// Stored on the title column, while the numeric size uses Qt::UserRole on the size column; item
// data is kept per column, so the equal role values don't clash.
constexpr int kContainerRole = Qt::UserRole;

// The wheel never changes the group selector: scrolling the page would tick rows.
class NoWheel final : public QObject {
 public:
  using QObject::QObject;
  // Returning true for wheel events swallows them before the combo box sees them; every other
  // event passes through.
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

QPlainTextEdit* logBox(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setReadOnly(true);
  return box;
}

}  // namespace

// Pages must be added in the order of the Page enum, since showPage and page() use the enum value
// as the stack index. Empty chooser hooks are replaced by the Qt file dialogs.
ExportImportWizard::ExportImportWizard(app::Application& core, Hooks hooks, QWidget* parent)
    : QDialog(parent), core_(core), hooks_(std::move(hooks)), pages_(new QStackedWidget(this)) {
  setObjectName("exportImportWizard");
  setWindowTitle(qs(texts::kWizardTitle));
  if (!hooks_.chooseDestination)
    hooks_.chooseDestination = [](QWidget* owner) {
      return QFileDialog::getSaveFileName(owner, qs(texts::kSaveDialogTitle), qs(texts::kSaveDialogName),
                                          qs(texts::kSaveDialogFilter));
    };
  if (!hooks_.chooseArchive)
    hooks_.chooseArchive = [](QWidget* owner) {
      return QFileDialog::getOpenFileName(owner, qs(texts::kOpenDialogTitle), {}, qs(texts::kOpenDialogFilter));
    };
  pages_->addWidget(buildFirstPage());
  pages_->addWidget(buildSearchingPage());
  pages_->addWidget(buildListPage());
  pages_->addWidget(buildFinalPage());
  // The export's progress.
  auto* progress = new QGroupBox(qs(texts::kProgressPage));
  auto* progressLayout = new QVBoxLayout(progress);
  exportLog_ = logBox(progress);
  exportBar_ = new QProgressBar(progress);
  progressLayout->addWidget(exportLog_);
  progressLayout->addWidget(exportBar_);
  pages_->addWidget(progress);
  pages_->addWidget(buildImportPage());
  // The import's progress.
  auto* importing = new QGroupBox(qs(texts::kImporting));
  auto* importingLayout = new QVBoxLayout(importing);
  importingLayout->addWidget(new QLabel(qs(texts::kImportingFiles), importing));
  importLog_ = logBox(importing);
  importBar_ = new QProgressBar(importing);
  importingLayout->addWidget(importLog_);
  importingLayout->addWidget(importBar_);
  pages_->addWidget(importing);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  resize(820, 520);
}

QWidget* ExportImportWizard::buildFirstPage() {
  auto* page = new QGroupBox(qs(texts::kWizardHeading));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(qs(texts::kWizardChoice), page));
  choice_ = new QComboBox(page);
  choice_->setObjectName("wizardChoice");
  // The entry order is what continueFromFirstPage switches on: 0 is import, 1 is export, and
  // anything else is the MIME import.
  for (const auto entry : {texts::kChoiceImport, texts::kChoiceExport, texts::kChoiceMime}) choice_->addItem(qs(entry));
  layout->addWidget(choice_);
  highSpeed_ = new QCheckBox(qs(texts::kHighSpeed), page);
  highSpeed_->setChecked(true);
  layout->addWidget(highSpeed_);
  layout->addStretch();
  auto* buttons = new QHBoxLayout;
  auto* help = new QPushButton(qs(texts::kHelp), page);
  help->setObjectName("helpButton");
  connect(help, &QPushButton::clicked, this,
          [this] { inform(this, texts::kHelpCaption, texts::kHelpText, QMessageBox::Information); });
  buttons->addWidget(help);
  buttons->addStretch();
  continue_ = new QPushButton(qs(texts::kContinueDots), page);
  continue_->setObjectName("continueButton");
  buttons->addWidget(continue_);
  layout->addLayout(buttons);
  connect(continue_, &QPushButton::clicked, this, [this] { continueFromFirstPage(); });
  return page;
}

QWidget* ExportImportWizard::buildSearchingPage() {
  auto* page = new QGroupBox(qs(texts::kSearching));
  auto* layout = new QVBoxLayout(page);
  searching_ = new QLabel(qs(texts::kSearching), page);
  layout->addWidget(searching_);
  layout->addStretch();
  return page;
}

QWidget* ExportImportWizard::buildListPage() {
  auto* page = new QGroupBox(qs(texts::kExportListTitle));
  auto* layout = new QVBoxLayout(page);
  list_ = new QTreeWidget(page);
  list_->setObjectName("exportList");
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHeaderLabels({qs(texts::kColumnTitle), qs(texts::kColumnSender), qs(texts::kColumnDate),
                          qs(texts::kColumnLocation), qs(texts::kColumnSize)});
  // Header clicks sort the rows through the shared helper, given the date column and the
  // presentation's sort direction.
  sortOnHeaderClicks(*list_, DateColumn, core_.presentation().sortDirection(), core_.log(), true);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A fresh menu is built for each request and run modally at the click point, mapped from
  // viewport to screen coordinates.
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(list_);
    menu.addAction(qs(texts::kTickAll), this, [this] { tickAll(true); });
    menu.addAction(qs(texts::kTickNone), this, [this] { tickAll(false); });
    menu.exec(list_->viewport()->mapToGlobal(at));
  });
  layout->addWidget(list_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(qs(texts::kSelectAllOf), page));
  groups_ = new QComboBox(page);
  groups_->setObjectName("groupSelector");
  // The filter is parented to the combo box, so it is deleted with it.
  groups_->installEventFilter(new NoWheel(groups_));
  // activated is emitted on each user pick, even of the entry already shown, so picking the same
  // group twice inverts its rows twice.
  connect(groups_, &QComboBox::activated, this, [this](int entry) { toggleGroup(entry); });
  bottom->addWidget(groups_, 1);
  auto* next = new QPushButton(qs(texts::kContinue), page);
  next->setObjectName("listContinue");
  connect(next, &QPushButton::clicked, this, [this] { continueFromList(); });
  bottom->addWidget(next);
  layout->addLayout(bottom);
  return page;
}

QWidget* ExportImportWizard::buildFinalPage() {
  auto* page = new QGroupBox(qs(texts::kFinalStep));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(qs(texts::kChooseDestination), page));
  auto* choose = new QPushButton(qs(texts::kChooseFolderButton), page);
  connect(choose, &QPushButton::clicked, this, [this] { chooseDestination(); });
  layout->addWidget(choose);
  // Read-only: only chooseDestination fills it, so startExport reads exactly what the chooser
  // gave.
  destination_ = new QLineEdit(page);
  destination_->setReadOnly(true);
  layout->addWidget(destination_);
  exportConfiguration_ = new QCheckBox(qs(texts::kExportConfiguration), page);
  layout->addWidget(exportConfiguration_);
  layout->addStretch();
  auto* start = new QPushButton(qs(texts::kStartExport), page);
  start->setObjectName("startExport");
  connect(start, &QPushButton::clicked, this, [this] { startExport(); });
  layout->addWidget(start);
  return page;
}

QWidget* ExportImportWizard::buildImportPage() {
  auto* page = new QGroupBox(qs(texts::kImportPage));
  auto* layout = new QVBoxLayout(page);
  auto* choose = new QPushButton(qs(texts::kChooseArchive), page);
  connect(choose, &QPushButton::clicked, this, [this] { chooseArchive(); });
  layout->addWidget(choose);
  archiveLabel_ = new QLabel(page);
  layout->addWidget(archiveLabel_);
  importConfiguration_ = new QCheckBox(qs(texts::kImportConfiguration), page);
  layout->addWidget(importConfiguration_);
  layout->addStretch();
  launchImport_ = new QPushButton(qs(texts::kLaunchImport), page);
  launchImport_->setObjectName("launchImport");
  connect(launchImport_, &QPushButton::clicked, this, [this] { startImport(); });
  layout->addWidget(launchImport_);
  return page;
}

// Each show returns to the first page and re-enables Continue, whatever page the last use ended
// on.
void ExportImportWizard::showEvent(QShowEvent* event) {
  backToFirstPage();
  QDialog::showEvent(event);
}

void ExportImportWizard::showPage(Page page) { pages_->setCurrentIndex(page); }

void ExportImportWizard::backToFirstPage() {
  showPage(First);
  continue_->setEnabled(true);
}

// Prepends rather than appends, so the newest line is on top: logging B into a box holding A gives
// B, a newline, then A. An empty box gets the line alone.
void ExportImportWizard::logAtTop(QPlainTextEdit* box, std::string_view line) {
  box->setPlainText(qs(line) + (box->toPlainText().isEmpty() ? QString() : "\n" + box->toPlainText()));
}

// Import first locks its controls and clears the archive label until chooseArchive succeeds; the
// MIME choice hides the wizard before calling the hook and then accepts, closing it.
void ExportImportWizard::continueFromFirstPage() {
  switch (choice_->currentIndex()) {
    case 0:
      importConfiguration_->setEnabled(false);
      launchImport_->setEnabled(false);
      archiveLabel_->clear();
      showPage(Import);
      break;
    case 1:
      buildExportList();
      break;
    default:
      hide();
      if (hooks_.openMimeImport) hooks_.openMimeImport();
      accept();
  }
}

void ExportImportWizard::continueFromList() { showPage(Final); }

// Continue stays disabled until backToFirstPage, and the old groups and rows are cleared before
// the new listing fills them.
void ExportImportWizard::buildExportList() {
  showPage(Searching);
  continue_->setEnabled(false);
  groups_->clear();
  list_->clear();
  core_.log().logOnly(texts::kSearchStartLog);
  listing_ = app::listForExport(core_.paths(), core_.config().files(), &core_.storedMail().catalog(), highSpeed_->isChecked(),
                                [this](std::size_t done, std::size_t total) {
                                  // The label is refreshed only when done is 1, 65, 129 and so on,
                                  // or equals total; with total 200 that is at 1, 65, 129, 193 and
                                  // 200. processEvents lets the label repaint during the search.
                                  if (done % 64 != 1 && done != total) return;
                                  searching_->setText(qs("Recherche en cours ( " + std::to_string(done) + " / " +
                                                         std::to_string(total) + " ) "));
                                  QApplication::processEvents();
                                });
  for (const auto& group : listing_.groups) groups_->addItem(qs(group.caption));
  groups_->setCurrentIndex(-1);
  for (const auto& row : listing_.rows) {
    auto* item = new QTreeWidgetItem(list_, {qs(row.subject), qs(row.sender), qs(row.date), qs(row.location),
                                             QString::number(row.size)});
    // Setting an unchecked state makes each row a tick box, and every row starts unticked.
    item->setCheckState(TitleColumn, Qt::Unchecked);
    // The container is kept apart from the displayed text for startExport, and the size is kept as
    // a number so it can be summed without parsing the text.
    item->setData(TitleColumn, kContainerRole, qs(row.container));
    item->setData(SizeColumn, Qt::UserRole, QVariant::fromValue<qulonglong>(row.size));
  }
  core_.log().logOnly(texts::kSearchEndLog);
  searching_->setText(qs(texts::kSearchEnd));
  showPage(List);
}

void ExportImportWizard::toggleGroup(int entry) {
  // Out-of-range entries, such as -1 after a clear, are ignored. Rows match when their location
  // text contains the group's match text, and each matching row is flipped on its own, so a mix of
  // ticked and unticked rows becomes the opposite mix.
  if (entry < 0 || static_cast<std::size_t>(entry) >= listing_.groups.size()) return;
  const QString match = qs(listing_.groups[static_cast<std::size_t>(entry)].match);
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    if (!item->text(LocationColumn).contains(match)) continue;
    item->setCheckState(TitleColumn, item->checkState(TitleColumn) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

void ExportImportWizard::tickAll(bool ticked) {
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    list_->topLevelItem(i)->setCheckState(TitleColumn, ticked ? Qt::Checked : Qt::Unchecked);
}

void ExportImportWizard::chooseDestination() {
  const QString chosen = hooks_.chooseDestination(this);
  // A cancelled or blank choice keeps the previous destination; otherwise the archive extension is
  // applied through the app helper.
  if (chosen.trimmed().isEmpty()) return;
  destination_->setText(qs(app::withArchiveExtension(cp(chosen))));
}

void ExportImportWizard::startExport() {
  showPage(ExportProgress);
  exportLog_->clear();
  logAtTop(exportLog_, texts::kExportStarting);
  const std::string destination = cp(destination_->text());
  // Every outcome below ends through finish, which logs the end and returns to the first page.
  const auto finish = [this] {
    logAtTop(exportLog_, texts::kExportEnding);
    backToFirstPage();
  };
  // A destination with no slash, such as the empty field when nothing was chosen, is refused
  // before anything is collected.
  if (destination.find('/') == std::string::npos) {
    inform(this, texts::kExportImpossible, texts::kNoDestination, QMessageBox::Critical);
    return finish();
  }
  std::vector<std::string> containers;
  std::uint64_t total = 0;
  // Only ticked rows are exported; their byte sizes are summed and shown in the question below in
  // whole millions, truncated, so 2,500,000 bytes reads as 2 Mo.
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    if (item->checkState(TitleColumn) != Qt::Checked) continue;
    containers.push_back(cp(item->data(TitleColumn, kContainerRole).toString()));
    total += item->data(SizeColumn, Qt::UserRole).toULongLong();
  }
  // An older file of that name is replaced only by a whole archive: nothing is deleted first.
  if (!askYesNo(this, texts::kCaptionConfirmation,
                std::string(texts::kExportQuestion) + "\n" + std::string(texts::kMaximumSize) +
                    std::to_string(total / 1000000) + " Mo",
                QMessageBox::Information))
    return finish();
  // One step per container, with a maximum of at least 1 so an empty selection still gives a valid
  // range; each location reported through adding advances the bar by one.
  exportBar_->setRange(0, std::max(1, static_cast<int>(containers.size())));
  exportBar_->setValue(0);
  app::ExportProgress progress;
  progress.adding = [this](const std::string& location) {
    logAtTop(exportLog_, std::string(texts::kAdding) + location);
    exportBar_->setValue(exportBar_->value() + 1);
    QApplication::processEvents();
  };
  progress.configurationMissing = [this] {
    inform(this, texts::kCaptionError, app::kMissingConfigurationFiles, QMessageBox::Critical);
  };
  // Only ArchiveError is caught here; its message is shown and finish still runs afterwards.
  try {
    app::exportMessages(core_.paths(), std::move(containers), exportConfiguration_->isChecked(), destination, progress);
    inform(this, texts::kCaptionEnd, texts::kExportSucceeded, QMessageBox::Information);
  } catch (const app::ArchiveError& e) {
    inform(this, texts::kExportImpossible, e.what(), QMessageBox::Critical);
  }
  finish();
}

// The import controls are disabled first, so a cancelled chooser leaves the import unavailable
// until an archive is chosen.
void ExportImportWizard::chooseArchive() {
  importConfiguration_->setEnabled(false);
  launchImport_->setEnabled(false);
  const QString chosen = hooks_.chooseArchive(this);
  if (chosen.trimmed().isEmpty()) return;
  archive_ = app::withArchiveExtension(cp(chosen));
  archiveLabel_->setText(qs(archive_));
  importConfiguration_->setEnabled(true);
  launchImport_->setEnabled(true);
}

void ExportImportWizard::startImport() {
  showPage(Importing);
  importLog_->clear();
  // The bar counts per mille of the archive: position 300 of size 1200 sets 250. A zero size
  // leaves the bar unchanged and avoids dividing by zero.
  importBar_->setRange(0, 1000);
  importBar_->setValue(0);
  app::ImportProgress progress;
  progress.record = [this](const std::string& name, std::uint64_t position, std::uint64_t size) {
    logAtTop(importLog_, std::string(texts::kExtracting) + name);
    if (size > 0) importBar_->setValue(static_cast<int>(position * 1000 / size));
    QApplication::processEvents();
  };
  // Read before the import, so the restart step below follows what was asked when it started.
  const bool configuration = importConfiguration_->isChecked();
  try {
    app::importMessages(core_.paths(), archive_, configuration, progress);
  } catch (const app::ArchiveError& e) {
    inform(this, texts::kCaptionAttention, e.what(), QMessageBox::Critical);
    return backToFirstPage();
  }
  core_.log().logOnly(std::string(texts::kImportFinished) + " " + archive_);
  inform(this, texts::kCaptionEnd, texts::kImportFinished, QMessageBox::Information);
  // With the configuration restored, the endProgram hook runs and the wizard is not sent back to
  // its first page.
  if (configuration) {
    // The running program must not write its settings over the restored ones.
    inform(this, texts::kCaptionEnd, texts::kRestartForConfiguration, QMessageBox::Information);
    if (hooks_.endProgram) hooks_.endProgram();
    return;
  }
  backToFirstPage();
}

}  // namespace plumeroc::ui
