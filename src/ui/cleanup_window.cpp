/*
 * Builds the clean-up settings window and binds each control to a field of the in-memory settings
 * or to the exemption list. The loading_ flag is raised while the code itself sets controls, in
 * the constructor and in showEvent, so those changes write nothing back. Changes made by the user
 * are written at once. showEvent reloads every control from the settings, and closeEvent hands the
 * saving to the app layer.
 */
#include "ui/cleanup_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/filtering_commands.h"
#include "ui/filtering_window_texts.h"
#include "ui/help_page.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {
namespace {

// A horizontal slider over [low, high] with a tick mark every `tick`, placed alone in a new layout
// on `frame`.
QSlider* slider(int low, int high, int tick, QGroupBox* frame) {
  auto* s = new QSlider(Qt::Horizontal, frame);
  s->setRange(low, high);
  s->setTickInterval(tick);
  s->setTickPosition(QSlider::TicksBelow);
  (new QVBoxLayout(frame))->addWidget(s);
  return s;
}

// Defaults shown when the settings hold no clean-up values. They are set under loading_, so they
// never reach the settings by themselves.
constexpr int kDefaultAge = 30;
constexpr int kDefaultCount = 200;

}  // namespace

CleanupWindow::CleanupWindow(app::Application& core, QWidget* parent) : QWidget(parent, Qt::Tool), core_(core) {
  setWindowTitle(qs(texts::kCleanupCaption));
  auto* layout = new QVBoxLayout(this);
  auto* use = new QButtonGroup(this);
  on_ = new QRadioButton(qs(texts::kCleanupOn), this);
  off_ = new QRadioButton(qs(texts::kCleanupOff), this);
  // The button ids are the stored cleanupMode: 0 for on, 1 for off.
  use->addButton(on_, 0);
  use->addButton(off_, 1);
  layout->addWidget(on_);
  layout->addWidget(off_);
  ageFrame_ = new QGroupBox(this);
  // Age runs from 2 to 200 days (cleanupAgeDays).
  age_ = slider(2, 200, 10, ageFrame_);
  countFrame_ = new QGroupBox(this);
  // The minimum count runs from 20 to 2000.
  count_ = slider(20, 2000, 30, countFrame_);
  layout->addWidget(ageFrame_);
  layout->addWidget(countFrame_);

  auto* exempt = new QGroupBox(qs(texts::kCleanupExempt), this);
  auto* exemptLayout = new QVBoxLayout(exempt);
  contacts_ = new QCheckBox(qs(texts::kCleanupContacts), exempt);
  strings_ = new QCheckBox(qs(texts::kCleanupStrings), exempt);
  list_ = new QListWidget(exempt);
  list_->setObjectName("cleanupExceptions");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->installEventFilter(this);
  entry_ = new QLineEdit(exempt);
  entry_->installEventFilter(this);
  add_ = new QPushButton(qs(texts::kCleanupAdd), exempt);
  auto* row = new QHBoxLayout;
  row->addWidget(entry_, 1);
  row->addWidget(add_);
  exemptLayout->addWidget(contacts_);
  exemptLayout->addWidget(strings_);
  exemptLayout->addWidget(list_, 1);
  exemptLayout->addLayout(row);
  layout->addWidget(exempt, 1);

  auto* options = new QGroupBox(qs(texts::kCleanupOptions), this);
  auto* optionsLayout = new QVBoxLayout(options);
  auto* choice = new QGroupBox(qs(texts::kCleanupUse), options);
  auto* choiceLayout = new QVBoxLayout(choice);
  auto* nameFrame = new QGroupBox(qs(texts::kCleanupFolderName), options);
  folder_ = new QLineEdit(nameFrame);
  folder_->setObjectName("cleanupFolder");
  (new QVBoxLayout(nameFrame))->addWidget(folder_);
  // Each pattern choice is paired with the text it writes into the folder name field.
  const std::pair<std::string_view, std::string_view> patterns[] = {
      {texts::kCleanupPerSender, texts::kCleanupPatternSender},
      {texts::kCleanupPerDay, texts::kCleanupPatternDay},
      {texts::kCleanupSingle, texts::kCleanupPatternSingle}};
  for (int i = 0; i < 3; ++i) {
    patterns_[i] = new QRadioButton(qs(patterns[i].first), choice);
    choiceLayout->addWidget(patterns_[i]);
    connect(patterns_[i], &QRadioButton::toggled, this, [this, pattern = patterns[i].second](bool chosen) {
      // Choosing a pattern replaces the folder field's text. The field's textChanged then stores
      // that text in cleanupFolder, unless loading.
      if (chosen) folder_->setText(qs(pattern));
    });
  }
  optionsLayout->addWidget(choice);
  optionsLayout->addWidget(nameFrame);
  layout->addWidget(options);
  auto* help = new QPushButton(qs(texts::kFilteringHelp), this);
  layout->addWidget(help);

  // Every change takes effect in memory at once; the next filling of the lists uses it.
  connect(use, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // Only the checked half of a toggle pair writes, so switching from one button to the other
    // stores one value.
    if (checked && !loading_) settings().cleanupMode = id;
  });
  connect(age_, &QSlider::valueChanged, this, [this](int n) {
    // The caption follows the slider even while loading; only the write to the settings is
    // skipped.
    caption(ageFrame_, texts::kCleanupOldBefore, n, texts::kCleanupOldAfter);
    if (!loading_) settings().cleanupAgeDays = n;
  });
  connect(count_, &QSlider::valueChanged, this, [this](int n) {
    caption(countFrame_, texts::kCleanupCountBefore, n, texts::kCleanupCountAfter);
    if (!loading_) settings().cleanupMinimumCount = n;
  });
  connect(contacts_, &QCheckBox::toggled, this, [this](bool on) {
    if (!loading_) settings().cleanupSparesContacts = on;
  });
  connect(strings_, &QCheckBox::toggled, this, [this](bool on) {
    if (!loading_) settings().cleanupSparesListedAddresses = on;
  });
  connect(folder_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!loading_) settings().cleanupFolder = cp(text);
  });
  connect(add_, &QPushButton::clicked, this, &CleanupWindow::addString);
  connect(help, &QPushButton::clicked, this, [this] { openHelp(core_.paths().programDir); });

  // The state a configuration without clean-up settings shows.
  loading_ = true;
  // These calls fire the handlers above. They update the captions but store nothing while loading_
  // is true.
  off_->setChecked(true);
  age_->setValue(kDefaultAge);
  count_->setValue(kDefaultCount);
  loading_ = false;
}

void CleanupWindow::caption(QGroupBox* frame, std::string_view before, int value, std::string_view after) {
  // The frame's title is the value between two fixed texts: before + "30" + after for 30.
  frame->setTitle(qs(std::string(before) + std::to_string(value) + std::string(after)));
}

void CleanupWindow::showEvent(QShowEvent* event) {
  applyTransparency(*this, settings());
  loading_ = true;
  const config::Settings& s = settings();
  // A minimum count of 0 is read as "never set": the count slider cannot go below 20, so it cannot
  // produce 0.
  if (s.cleanupMinimumCount == 0) {
    // Nothing was ever set: the initial state, with the default captions.
    caption(ageFrame_, texts::kCleanupOldBefore, kDefaultAge, texts::kCleanupOldAfter);
    caption(countFrame_, texts::kCleanupCountBefore, kDefaultCount, texts::kCleanupCountAfter);
  } else {
    (s.cleanupMode == 0 ? on_ : off_)->setChecked(true);
    count_->setValue(s.cleanupMinimumCount);
    age_->setValue(s.cleanupAgeDays);
    // The captions are set again here because a slider emits valueChanged only when its value
    // changes. They also show the slider's value, which setValue clamps to its range, rather than
    // the stored one.
    caption(ageFrame_, texts::kCleanupOldBefore, age_->value(), texts::kCleanupOldAfter);
    caption(countFrame_, texts::kCleanupCountBefore, count_->value(), texts::kCleanupCountAfter);
    contacts_->setChecked(s.cleanupSparesContacts);
    strings_->setChecked(s.cleanupSparesListedAddresses);
    folder_->setText(qs(s.cleanupFolder));
  }
  refreshList();
  // Lowered only after every control holds the stored values.
  loading_ = false;
  QWidget::showEvent(event);
  fitOnScreen(*this);
}

void CleanupWindow::closeEvent(QCloseEvent* event) {
  // A Confnett.cof that cannot be written reaches the error box, and conf.ini is not saved.
  app::saveCleanupWindow(core_);
  QWidget::closeEvent(event);
}

void CleanupWindow::refreshList() {
  list_->clear();
  // Rows follow the order of strings(); the Delete handling relies on a row index naming the same
  // entry.
  for (const std::string& s : strings()) list_->addItem(qs(s));
}

void CleanupWindow::addString() {
  // The typed text goes to the app layer, which decides whether to add it. The list is then read
  // again and the field emptied.
  app::addCleanupExemption(core_, cp(entry_->text()));
  entry_->clear();
  refreshList();
}

bool CleanupWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Return or Enter in the entry adds the text, as the Add button does.
  if (watched == entry_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    addString();
    return true;  // the key goes no further
  }
  if (watched == list_ && key == Qt::Key_Delete) {
    // Walks backwards, so erasing a row does not shift the rows still to be checked. The size
    // check skips rows that have no matching entry in strings().
    for (int row = list_->count() - 1; row >= 0; --row)
      if (list_->item(row)->isSelected() && static_cast<std::size_t>(row) < strings().size())
        strings().erase(strings().begin() + row);
    refreshList();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace plumeroc::ui
