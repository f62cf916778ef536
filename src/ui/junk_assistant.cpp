/*
 * Builds the modal junk dialog from the core's junk list and stores each row's tick in that list's
 * icon field, so a header click keeps the ticks: the core sorts the list and the tree is refilled.
 * The constructor fills the tree, sets the banner from the configured delay, and starts the timer
 * only when that delay gives a count-down. At zero, tick runs either finish (the core's junk step,
 * then end) or end alone. end sets ending_ so closeEvent lets the close through, and it pairs the
 * closed hook with the shown hook fired at the first showing.
 */
#include "ui/junk_assistant.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/dialog_texts.h"
#include "ui/qt_text.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {
namespace {

// [SPAM] TIMEOFF: the seconds of the count-down (0: none) and the banner.
std::pair<int, std::string_view> countdown(int delay) {
  // Setting 1 gives 5 seconds, 2 gives 15 and 3 gives 60. Any other value, 0 included, gives no
  // count-down and the all-your-time banner.
  switch (delay) {
    case 1:
      return {5, texts::kJunkFiveSeconds};
    case 2:
      return {15, texts::kJunkFifteenSeconds};
    case 3:
      return {60, texts::kJunkOneMinute};
    default:
      return {0, texts::kJunkAllYourTime};
  }
}

}  // namespace

JunkAssistant::JunkAssistant(app::Application& core, app::TransferOperations& transfers, Hooks hooks,
                             QWidget* parent, int tickMs)
    : QDialog(parent), core_(core), transfers_(transfers), hooks_(std::move(hooks)) {
  setObjectName("junkAssistant");
  setWindowTitle(qs(texts::kJunkCaption));
  // Without the close button, and with closeEvent and reject refusing, only the button or the
  // count-down can end the dialog.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  banner_ = new QLabel(this);
  banner_->setObjectName("junkBanner");
  list_ = new QTreeWidget(this);
  list_->setObjectName("junkList");
  list_->setRootIsDecorated(false);
  QStringList headers;
  for (std::string_view column : texts::kJunkColumns) headers << qs(column);
  list_->setHeaderLabels(headers);
  // Clickable sections feed the sorting connection below.
  list_->header()->setSectionsClickable(true);
  button_ = new QPushButton(qs(texts::kJunkButton), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(banner_);
  layout->addWidget(list_, 1);
  layout->addWidget(button_);
  resize(760, 320);

  connect(button_, &QPushButton::clicked, this, [this] { finish(); });
  // The tick of a row is the row's icon in the core's list (1 ticked), so that a sort keeps it.
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // Only column 0 carries a check box.
    if (column != 0) return;
    app::ListModel& junk = transfers_.models().junk;
    // The tree's row index is used as the list's row index. This holds because fill adds items in
    // list order and runs again after every sort.
    const auto row = static_cast<std::size_t>(list_->indexOfTopLevelItem(item));
    // An index of -1 becomes a huge size_t and is dropped here, as is any row past the list's end.
    if (row >= junk.size()) return;
    app::ListRow changed = junk.row(row);
    changed.icon = item->checkState(0) == Qt::Checked ? 1 : 0;
    // Replacing only on a real difference avoids a change notice when the tick already matches.
    if (changed != junk.row(row)) junk.replace(row, std::move(changed));
  });
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    // The tree is not bound to the list, so after the core sorts it the tree is rebuilt in the new
    // order.
    core_.presentation().sortList(transfers_.models().junk, static_cast<std::size_t>(column));
    fill();
  });
  fill();

  // For example, a delay of 2 gives 15 seconds and the fifteen-seconds banner, so left_ starts at
  // 15. A delay of 0 leaves the timer stopped.
  const auto [seconds, banner] = countdown(core_.config().configuration().settings.spamAssistantDelay);
  banner_->setText(qs(banner));
  left_ = seconds;
  timer_.setInterval(tickMs);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  if (seconds > 0) timer_.start();
}

JunkAssistant::~JunkAssistant() {
  // Covers destruction after a showing without end; end clears hooksShown_, so closed runs at most
  // once.
  if (hooksShown_ && hooks_.closed) hooks_.closed();
}

void JunkAssistant::fill() {
  // Without the blocker, each setCheckState during the refill would fire itemChanged and write the
  // tick back into the list.
  const QSignalBlocker blocker(list_);
  list_->clear();
  const app::ListModel& junk = transfers_.models().junk;
  for (std::size_t i = 0; i < junk.size(); ++i) {
    auto* item = new QTreeWidgetItem(list_);
    for (std::size_t column = 0; column < std::size(texts::kJunkColumns); ++column)
      item->setText(static_cast<int>(column), qs(junk.cell(i, column)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Icon 1 means ticked; every other icon value shows unticked.
    item->setCheckState(0, junk.row(i).icon == 1 ? Qt::Checked : Qt::Unchecked);
  }
}

void JunkAssistant::showEvent(QShowEvent* event) {
  applyTransparency(*this, core_.config().configuration().settings);
  QDialog::showEvent(event);
  // The shown hook fires only once, even if the dialog is shown again.
  if (!hooksShown_) {
    hooksShown_ = true;
    if (hooks_.shown) hooks_.shown();
  }
}

void JunkAssistant::closeEvent(QCloseEvent* event) {
  if (!ending_) event->ignore();
}

void JunkAssistant::tick() {
  // With 15 seconds, the first tick shows 14 and the fifteenth brings left_ to 0, which stops the
  // timer.
  --left_;
  if (left_ > 0) {
    banner_->setText(qs(std::string(texts::kJunkLeftBefore) + std::to_string(left_) + std::string(texts::kJunkLeftAfter)));
    return;
  }
  timer_.stop();
  if (core_.config().configuration().settings.spamAssistantDeletes)
    finish();
  else
    end();  // everything stays on the server
}

void JunkAssistant::finish() {
  // The count-down stops before the core's work, so a tick cannot reach finish or end a second
  // time.
  timer_.stop();
  transfers_.finishJunkAssistant();
  end();
}

void JunkAssistant::end() {
  timer_.stop();
  // Set first so that closeEvent accepts any close from here on.
  ending_ = true;
  if (hooksShown_ && hooks_.closed) {
    hooksShown_ = false;
    hooks_.closed();
  }
  // The result is Accepted whether or not anything was deleted.
  done(QDialog::Accepted);
}

}  // namespace plumeroc::ui
