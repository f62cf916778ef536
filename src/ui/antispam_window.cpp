/*
 * Builds the anti-spam dialog as a stack of pages over the core's spam lists and settings, reached
 * from a welcome page whose radio ids are the Page values. Widgets write edits straight into the
 * core's data, and each page also registers a refresher in refreshers_; showPage runs them all
 * before switching, so every page is reloaded from the core. The update page drives one
 * app::SpamListUpdate at a time through hooks that feed its progress bar, status label and log.
 * Every way of closing goes through done(), which drops a running download, then saves the
 * configuration and lists and applies the filtering setting.
 */
#include "ui/antispam_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/antispam_texts.h"
#include "app/spam_recovery.h"
#include "ui/antispam_texts.h"
#include "ui/help_page.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/settings_texts.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {
namespace {

// A list whose Delete key removes the selected entries.
class EntryList final : public QListWidget {
 public:
  using QListWidget::QListWidget;
  // Called on the Delete key when set; when empty, Delete goes to the ordinary list handling.
  std::function<void()> onDelete;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete && onDelete)
      onDelete();
    else
      QListWidget::keyPressEvent(event);
  }
};

std::vector<std::size_t> selectedRows(const QListWidget* list) {
  std::vector<std::size_t> rows;
  // One index per selected item, in the order selectedItems returns them; an empty selection gives
  // an empty vector.
  for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(static_cast<std::size_t>(list->row(item)));
  return rows;
}

QPushButton* plainButton(std::string_view caption, QWidget* parent) {
  auto* button = new QPushButton(qs(caption), parent);
  button->setAutoDefault(false);  // Enter in an entry field adds its text, nothing else
  return button;
}

// A radio button per value of an int setting, the first for `first`.
void bindChoice(const std::vector<QRadioButton*>& buttons, int& setting, int first,
                std::vector<std::function<void()>>& refreshers) {
  // Button i stores first + i: with first 1, the four countdown buttons store 1 to 4.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const int value = first + static_cast<int>(i);
    QObject::connect(buttons[i], &QRadioButton::clicked, buttons[i], [&setting, value] { setting = value; });
  }
  // The refresher checks the button for the stored value and leaves every button as it was when
  // the value is outside the range. setting is held by reference, so it must outlive the buttons.
  refreshers.push_back([buttons, &setting, first] {
    const int index = setting - first;
    if (index >= 0 && static_cast<std::size_t>(index) < buttons.size()) buttons[static_cast<std::size_t>(index)]->setChecked(true);
  });
}

QCheckBox* boundCheck(std::string_view caption, bool& setting, QWidget* parent,
                      std::vector<std::function<void()>>& refreshers) {
  auto* box = new QCheckBox(qs(caption), parent);
  QObject::connect(box, &QCheckBox::toggled, box, [&setting](bool on) { setting = on; });
  // Checking the box in the refresher emits toggled, which only writes the same value back.
  refreshers.push_back([box, &setting] { box->setChecked(setting); });
  return box;
}

}  // namespace

AntispamWindow::AntispamWindow(app::Application& core, net::ConnectionOptions connection, QWidget* parent)
    : QDialog(parent), core_(core), connection_(std::move(connection)) {
  setObjectName("antispamWindow");
  setWindowTitle(qs(texts::kAntispamCaption));
  // Stack indices are the Page values, because showPage casts the enum straight to an index:
  // Whitelist, value 3, is the fourth widget added.
  stack_ = new QStackedWidget(this);
  // In the order of Page.
  stack_->addWidget(withBackButton(makeListPage(app::SpamListKind::Senders)));
  stack_->addWidget(withBackButton(makeListPage(app::SpamListKind::Titles)));
  // The placeholder keeps Whitelist and the later pages at their Page index; Next on the help
  // choice opens the help page instead of showing this slot.
  stack_->addWidget(new QWidget);  // the help is a web page
  stack_->addWidget(withBackButton(makeListPage(app::SpamListKind::Whitelist)));
  stack_->addWidget(withBackButton(makeUpdatePage()));
  stack_->addWidget(withBackButton(makeSettingsPage()));
  stack_->addWidget(makeWelcome());
  quit_ = plainButton(texts::kAntispamQuit, this);
  quit_->setObjectName("antispamQuit");
  // accept() ends in done(), which does the saving.
  connect(quit_, &QPushButton::clicked, this, [this] { accept(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(stack_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(quit_);
  layout->addLayout(bottom);
  showPage(Page::Welcome);
}

AntispamWindow::~AntispamWindow() = default;

QWidget* AntispamWindow::makeWelcome() {
  auto* page = new QGroupBox(qs(texts::kAntispamWelcome));
  page->setObjectName("antispamWelcome");
  auto* layout = new QVBoxLayout(page);
  auto* group = new QButtonGroup(page);
  // Ids 0 to 5 match Page::Senders to Page::Settings, so a new choice or a reordering must follow
  // the enum.
  const std::string_view choices[] = {texts::kChoiceSenders, texts::kChoiceTitles,    texts::kChoiceHelp,
                                      texts::kChoiceWhitelist, texts::kChoiceUpdate, texts::kPageAntiSpam};
  for (int i = 0; i < 6; ++i) {
    auto* choice = new QRadioButton(qs(choices[i]), page);
    group->addButton(choice, i);
    layout->addWidget(choice);
  }
  group->button(0)->setChecked(true);
  auto* next = plainButton(texts::kAntispamNext, page);
  next->setObjectName("antispamNext");
  layout->addStretch(1);
  layout->addWidget(next, 0, Qt::AlignRight);
  connect(next, &QPushButton::clicked, this, [this, group] {
    // checkedId is never -1 here: the first choice starts checked, and an exclusive button group
    // keeps one checked.
    const auto chosen = static_cast<Page>(group->checkedId());
    if (chosen == Page::Help) {
      openHelp(core_.paths().programDir);
      return;
    }
    // Once a page is opened, the bottom button reads as accepting the configuration; it still
    // calls accept().
    quit_->setText(qs(texts::kAntispamAccept));
    showPage(chosen);
  });
  return page;
}

QWidget* AntispamWindow::withBackButton(QWidget* page) {
  auto* frame = new QWidget;
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page, 1);
  auto* back = plainButton(texts::kBackToMenu, frame);
  back->setObjectName("backToMenu");
  connect(back, &QPushButton::clicked, this, [this] { showPage(Page::Welcome); });
  layout->addWidget(back, 0, Qt::AlignLeft);
  return frame;
}

QWidget* AntispamWindow::makeListPage(app::SpamListKind kind) {
  const std::string_view caption = kind == app::SpamListKind::Senders  ? texts::kSendersList
                                   : kind == app::SpamListKind::Titles ? texts::kTitlesList
                                                                       : texts::kWhitelistList;
  auto* page = new QGroupBox(qs(caption));
  auto* layout = new QVBoxLayout(page);
  auto* entry = new QLineEdit(page);
  entry->setObjectName("spamEntry");
  auto* add = plainButton(texts::kAddEntry, page);
  add->setObjectName("spamAdd");
  auto* row = new QHBoxLayout;
  row->addWidget(entry, 1);
  row->addWidget(add);
  layout->addLayout(row);
  auto* list = new EntryList(page);
  list->setObjectName("spamEntries");
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(list, 1);
  const auto refresh = [this, kind, list] {
    list->clear();
    for (const std::string& item : app::spamList(core_, kind).items()) list->addItem(qs(item));
  };
  // Registering the refresh makes every showPage reload this list from the core.
  refreshers_.push_back(refresh);
  const auto addTyped = [this, kind, entry, refresh] {
    // The typed text goes to the core as it is, empty or not, and the field is cleared before the
    // list is redrawn.
    app::addTypedSpamEntry(core_, kind, cp(entry->text()));
    entry->clear();
    refresh();
  };
  connect(add, &QPushButton::clicked, this, addTyped);
  connect(entry, &QLineEdit::returnPressed, this, addTyped);
  const auto remove = [this, kind, list, refresh] {
    // List rows match the core's item order because refresh adds the items in that order.
    app::removeSpamEntries(core_, kind, selectedRows(list));
    refresh();
  };
  list->onDelete = remove;
  connect(list, &QListWidget::customContextMenuRequested, this, [list, remove](QPoint at) {
    QMenu menu;
    QAction* action = menu.addAction(qs(texts::kRemoveEntries));
    action->setEnabled(!list->selectedItems().isEmpty());
    // The menu runs modally; the removal fires only if its own action was chosen, and that action
    // is disabled with nothing selected.
    if (menu.exec(list->viewport()->mapToGlobal(at)) == action) remove();
  });
  // The whitelist page has no export button and no extra setting.
  if (kind == app::SpamListKind::Whitelist) return page;
  if (kind == app::SpamListKind::Titles)
    layout->addWidget(boundCheck(texts::kSpamExtremeBlocking, core_.config().configuration().settings.spamExtremeBlocking,
                                 page, refreshers_));
  auto* save = plainButton(kind == app::SpamListKind::Senders ? texts::kExportSenders : texts::kExportTitles, page);
  save->setObjectName("spamExport");
  connect(save, &QPushButton::clicked, this, [this, kind] {
    try {
      // Shows the message exportSpamList returns; any std::exception it throws is shown as a
      // warning instead.
      inform(this, app::texts::kExportCaption, app::exportSpamList(core_, kind), QMessageBox::Information);
    } catch (const std::exception& e) {
      inform(this, app::texts::kExportCaption, e.what(), QMessageBox::Warning);
    }
  });
  layout->addWidget(save, 0, Qt::AlignRight);
  return page;
}

QWidget* AntispamWindow::makeUpdatePage() {
  auto* page = new QGroupBox(qs(texts::kChoiceUpdate));
  auto* layout = new QVBoxLayout(page);
  base_ = new QComboBox(page);
  base_->setObjectName("spamUpdateBase");
  // Editable, so a server not in kSpamListServers can be typed in; startUpdate reads the current
  // text.
  base_->setEditable(true);
  for (std::string_view server : app::kSpamListServers) base_->addItem(qs(server));
  layout->addWidget(base_);
  progress_ = new QProgressBar(page);
  progress_->setObjectName("spamUpdateProgress");
  progress_->setValue(0);
  layout->addWidget(progress_);
  updateStatus_ = new QLabel(page);
  updateStatus_->setObjectName("spamUpdateStatus");
  layout->addWidget(updateStatus_);
  updateLog_ = new QListWidget(page);
  updateLog_->setObjectName("spamUpdateLog");
  layout->addWidget(updateLog_, 1);
  updateButton_ = plainButton(texts::kUpdateButton, page);
  updateButton_->setObjectName("spamUpdateButton");
  layout->addWidget(updateButton_, 0, Qt::AlignRight);
  connect(updateButton_, &QPushButton::clicked, this, [this] { startUpdate(); });
  return page;
}

void AntispamWindow::startUpdate() {
  const std::string base = cp(base_->currentText());
  // An empty server text or a download still running leaves the click without effect.
  if (base.empty() || updating()) return;
  // Destroys the previous, finished update before a new one is built.
  update_.reset();
  updateButton_->setEnabled(false);
  app::SpamListUpdate::Hooks hooks;
  // Newest log lines go on top.
  hooks.log = [this](std::string_view line) { updateLog_->insertItem(0, qs(line)); };
  hooks.http.connected = [this] { updateButton_->setEnabled(false); };
  hooks.http.status = [this](std::string_view status) { updateStatus_->setText(qs(status)); };
  hooks.http.transferStart = [this](std::int64_t total) {
    // An unannounced size shows a busy bar.
    progress_->setRange(0, total < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(total, INT32_MAX)));
    progress_->setValue(0);
    updateStatus_->setText(qs(app::texts::kTransferRunning));
  };
  hooks.http.progress = [this](std::uint64_t received) {
    // With a busy bar the value is left alone, and the status then shows the byte count over a
    // maximum of 0.
    if (progress_->maximum() > 0) progress_->setValue(static_cast<int>(std::min<std::uint64_t>(received, INT32_MAX)));
    updateStatus_->setText(QString::number(received) + " / " + QString::number(progress_->maximum()));
  };
  hooks.http.transferEnd = [this] { updateStatus_->setText(qs(app::texts::kTransferEnded)); };
  hooks.http.disconnected = [this] { updateStatus_->setText(qs(app::texts::kDisconnected)); };
  // The button comes back once the three files are in and merged, or the download failed: one
  // update at a time.
  hooks.finished = [this](const std::string& error) {
    // Takes the bar out of busy mode into a 0 to 100 range, full on success and empty on error,
    // whose text replaces the status.
    progress_->setRange(0, 100);
    progress_->setValue(error.empty() ? 100 : 0);
    if (!error.empty()) updateStatus_->setText(qs(error));
    updateButton_->setEnabled(true);
  };
  // Kept in update_ so updating() can query it and done() can destroy it; the hooks capture this,
  // and the unique_ptr member ensures the update does not outlive the window.
  update_ = std::make_unique<app::SpamListUpdate>(core_, base, connection_, std::move(hooks));
}

QWidget* AntispamWindow::makeSettingsPage() {
  // Every binding on this page holds a reference into the core's settings and writes it at once on
  // each click.
  config::Settings& s = core_.config().configuration().settings;
  auto* page = new QGroupBox(qs(texts::kPageAntiSpam));
  page->setObjectName("antispamSettings");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(boundCheck(texts::kSpamFiltering, s.spamFiltering, page, refreshers_));

  auto* offensive = new QGroupBox(qs(texts::kSpamOffensive), page);
  auto* offensiveLayout = new QVBoxLayout(offensive);
  auto* violent = new QRadioButton(qs(texts::kSpamViolent), offensive);
  auto* moderate = new QRadioButton(qs(texts::kSpamModerate), offensive);
  violent->setObjectName("spamViolent");
  moderate->setObjectName("spamModerate");
  offensiveLayout->addWidget(violent);
  offensiveLayout->addWidget(moderate);
  connect(violent, &QRadioButton::clicked, this, [&s] { s.spamDeleteWithoutAsking = true; });
  // The moderate mode lets the user choose what to delete, which automatic retrieval would defeat.
  connect(moderate, &QRadioButton::clicked, this, [this, &s] {
    s.spamDeleteWithoutAsking = false;
    s.autoRetrieve = false;
    inform(this, texts::kCaptionAttention, texts::kSpamProOff, QMessageBox::Information);
  });
  // Exactly one of the two buttons is checked on each refresh, chosen by spamDeleteWithoutAsking.
  refreshers_.push_back([violent, moderate, &s] { (s.spamDeleteWithoutAsking ? violent : moderate)->setChecked(true); });
  layout->addWidget(offensive);
  layout->addWidget(boundCheck(texts::kSpamSkippedAtCheck, s.spamSkippedAtCheck, page, refreshers_));

  auto* countdown = new QGroupBox(page);
  auto* countdownLayout = new QVBoxLayout(countdown);
  std::vector<QRadioButton*> waits;
  for (std::string_view caption : {texts::kSpamWait5, texts::kSpamWait15, texts::kSpamWait60, texts::kSpamNoAuto}) {
    waits.push_back(new QRadioButton(qs(caption), countdown));
    countdownLayout->addWidget(waits.back());
  }
  // spamAssistantDelay takes 1 to 4, in the order of the four captions above.
  bindChoice(waits, s.spamAssistantDelay, 1, refreshers_);
  layout->addWidget(countdown);

  auto* procedure = new QGroupBox(page);
  auto* procedureLayout = new QVBoxLayout(procedure);
  auto* remove = new QRadioButton(qs(texts::kSpamDelete), procedure);
  auto* keep = new QRadioButton(qs(texts::kSpamKeep), procedure);
  procedureLayout->addWidget(remove);
  procedureLayout->addWidget(keep);
  connect(remove, &QRadioButton::clicked, this, [&s] { s.spamAssistantDeletes = true; });
  connect(keep, &QRadioButton::clicked, this, [&s] { s.spamAssistantDeletes = false; });
  refreshers_.push_back([remove, keep, &s] { (s.spamAssistantDeletes ? remove : keep)->setChecked(true); });
  layout->addWidget(procedure);
  layout->addStretch(1);
  return page;
}

void AntispamWindow::showPage(Page page) {
  page_ = page;
  // Every page's refresher runs, not only the shown page's, so all pages agree with the core after
  // any page change.
  for (const auto& refresh : refreshers_) refresh();
  stack_->setCurrentIndex(static_cast<int>(page));
}

void AntispamWindow::done(int result) {
  // A download still running is cut: nothing of it is merged.
  update_.reset();
  try {
    // A failed configuration save is reported but does not stop the spam lists from being saved or
    // the dialog from closing.
    core_.saveConfiguration();
  } catch (const std::exception& e) {
    inform(this, texts::kCaptionAttention, e.what(), QMessageBox::Warning);
  }
  app::saveSpamLists(core_);
  // Acts on the settings and lists as this window left them, after both are saved.
  app::applySpamFiltering(core_);
  QDialog::done(result);
}

}  // namespace plumeroc::ui
