/*
 * Builds the modal settings dialog: a fixed-width list of page names beside a stack of scrolled
 * pages, where the list's current row picks the stacked page. The SettingsPageContext helpers tie
 * each control to one field of config::Settings through a member pointer. Each helper registers a
 * callback with onShow that copies the field into the control, and connects the control's change
 * signal to a lambda that writes the field back unless loading() is true. showEvent runs loaders_
 * with loading_ set and then sizes the window to its largest page. done saves the files whenever
 * the window is still visible, so every close writes the configuration.
 */
#include "ui/settings_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/known_passwords.h"
#include "config/text_list_file.h"
#include "ui/maintenance_texts.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"
#include "ui/connectivity_texts.h"
#include "ui/screen_fit.h"
#include "ui/html_dialog_texts.h"
#include "ui/settings_texts.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {
namespace {

// A label whose click toggles a box, as the box's own caption does.
class ContinuationLabel final : public QLabel {
 public:
  ContinuationLabel(const QString& text, QCheckBox* box, QWidget* parent) : QLabel(text, parent), box_(box) {}

 protected:
  // The base handler runs first. A disabled box is left alone, so clicking the label cannot change
  // a setting that the box itself would refuse.
  void mousePressEvent(QMouseEvent* event) override {
    QLabel::mousePressEvent(event);
    if (box_->isEnabled()) box_->toggle();
  }

 private:
  QCheckBox* box_;
};

}  // namespace

QWidget* continuationLabel(std::string_view text, QCheckBox* box, QWidget* parent) {
  auto* label = new ContinuationLabel(qs(text), box, parent);
  label->setContentsMargins(22, 0, 0, 0);
  return label;
}

// Filling the box from the field emits toggled when the state changes, and the loading() guard
// keeps that echo from writing the same value back.
QCheckBox* SettingsPageContext::check(std::string_view text, bool config::Settings::*field, QWidget* parent) {
  auto* box = new QCheckBox(qs(text), parent);
  onShow([this, box, field] { box->setChecked(settings().*field); });
  QObject::connect(box, &QCheckBox::toggled, box, [this, field](bool on) {
    if (!loading()) settings().*field = on;
  });
  return box;
}

// Only yes is connected. When the two buttons are auto-exclusive, ticking no clears yes and emits
// toggled(false), so this one lambda covers both buttons. changed runs only when the stored value
// really differs.
void SettingsPageContext::radioPair(QRadioButton* yes, QRadioButton* no, bool config::Settings::*field,
                                    std::function<void()> changed) {
  onShow([this, yes, no, field] { (settings().*field ? yes : no)->setChecked(true); });
  QObject::connect(yes, &QRadioButton::toggled, yes, [this, field, changed](bool on) {
    if (loading() || settings().*field == on) return;
    settings().*field = on;
    if (changed) changed();
  });
}

// Button i stands for firstValue + i. For example, with firstValue 1 and three buttons, a field of
// 3 gives index 2 and ticks the third button, while 0 or 4 ticks none.
void SettingsPageContext::choice(std::initializer_list<QRadioButton*> buttons, int config::Settings::*field,
                                 int firstValue) {
  const std::vector<QRadioButton*> list(buttons);
  onShow([this, list, field, firstValue] {
    const int index = settings().*field - firstValue;
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
      list[static_cast<std::size_t>(index)]->setChecked(true);
    } else {
      // A value none of the buttons stands for: none is ticked and the value stays.
      for (QRadioButton* b : list) {
        // Qt will not clear a checked auto-exclusive radio button with setChecked(false), so
        // exclusivity is switched off for a moment to untick it.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
      }
    }
  });
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int value = firstValue + static_cast<int>(i);
    QObject::connect(list[i], &QRadioButton::toggled, list[i], [this, field, value](bool on) {
      // Only the button that turns on writes; the one turning off sends false, which is ignored.
      if (on && !loading()) settings().*field = value;
    });
  }
}

// Every keystroke writes the field through cp. The loader's setText also fires textChanged, and
// the loading() guard drops that.
QLineEdit* SettingsPageContext::line(std::string config::Settings::*field, bool secret, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  if (secret) edit->setEchoMode(QLineEdit::Password);
  onShow([this, edit, field] { edit->setText(qs(settings().*field)); });
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this, field](const QString& text) {
    if (!loading()) settings().*field = cp(text);
  });
  return edit;
}

// A logon name longer than 200 characters is replaced by texts::kDefaultLogon. The window title
// shows the caption followed by logon_.
SettingsWindow::SettingsWindow(config::Configuration& config, config::ConfigFiles files, std::string logonName, Hooks hooks,
               QWidget* parent)
    : QDialog(parent),
      config_(config),
      files_(std::move(files)),
      logon_(logonName.size() > 200 ? std::string(texts::kDefaultLogon) : std::move(logonName)),
      hooks_(std::move(hooks)),
      context_(std::make_unique<SettingsPageContext>(*this)) {
  setObjectName("settingsWindow");
  setWindowTitle(qs(std::string(texts::kSettingsCaption) + logon_));
  setModal(true);
  resize(1000, 600);

  auto* frame = new QGroupBox(qs(texts::kSettingsFrame), this);
  pages_ = new QListWidget(frame);
  pages_->setObjectName("settingsPages");
  auto* saveButton = new QPushButton(qs(texts::kSettingsSave), frame);
  saveButton->setObjectName("saveButton");
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(pages_, 1);
  frameLayout->addWidget(saveButton);
  frame->setFixedWidth(290);

  stack_ = new QStackedWidget(this);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(stack_, 1);

  SettingsPageContext& ctx = *context_;
  // The order of these calls fixes each page's row, from 0 for General to 11 for Repair.
  // selectPage indexes that order.
  addPage(texts::kPageGeneral, buildGeneralPage(ctx));
  addPage(texts::kPageAccounts, buildAccountsPage(ctx));
  addPage(texts::kPageSmtp, buildSmtpPage(ctx));
  addPage(texts::kPageNotification, buildNotificationPage(ctx));
  addPage(texts::kPagePlus, buildPlusPage(ctx));
  addPage(texts::kPageMessageId, buildMessageIdPage(ctx));
  addPage(texts::kPageSignatures, buildSignaturesPage(ctx));
  addPage(texts::kPageFolders, buildFoldersPage(ctx));
  addPage(texts::kPageConnectivity, buildConnectivityPage(ctx));
  addPage(texts::kPageInterface, buildInterfacePage(ctx));
  addPage(texts::kPageSecurity, buildSecurityPage(ctx));
  addPage(texts::kPageRepair, buildRepairPage(ctx));

  // This works because addPage appends a list item and a stacked widget together, so row i and
  // stack index i name the same page.
  connect(pages_, &QListWidget::currentRowChanged, stack_, &QStackedWidget::setCurrentIndex);
  // The save button goes through done, which does the saving.
  connect(saveButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  pages_->setCurrentRow(0);
}

SettingsWindow::~SettingsWindow() = default;

// The page's object name is its caption. The list item and its scroll area are appended in the
// same call so that the two indices stay in step.
void SettingsWindow::addPage(std::string_view name, QWidget* page) {
  page->setObjectName(qs(name));
  pages_->addItem(qs(name));
  // A page taller or wider than a small screen scrolls instead of pushing the window off it.
  auto* scroll = new QScrollArea(stack_);
  scroll->setFrameShape(QFrame::NoFrame);
  // The page stretches to fill the viewport whenever the viewport is larger than the page.
  scroll->setWidgetResizable(true);
  scroll->setWidget(page);
  stack_->addWidget(scroll);
}

void SettingsWindow::selectPage(int index) { pages_->setCurrentRow(index); }

// The loaders run on every showing, so a reopened window reflects the settings as they stand now.
void SettingsWindow::showEvent(QShowEvent* event) {
  applyTransparency(*this, config_.settings);
  loading_ = true;
  for (const auto& load : loaders_) load();
  loading_ = false;
  // Large enough for every page as filled; on a small screen no larger than the screen, where a
  // page that does not fit scrolls.
  QSize pages;
  // pages ends up as the component-wise maximum of every page's minimum size hint.
  for (int i = 0; i < stack_->count(); ++i)
    pages = pages.expandedTo(static_cast<QScrollArea*>(stack_->widget(i))->widget()->minimumSizeHint());
  // The window grows by the gap between the stack and the largest page, and it never shrinks.
  // Example: window 1000x600, stack 690x570, page 800x500 gives 1110x530, and expandedTo turns
  // that into 1110x600.
  resize(size().expandedTo(size() - stack_->size() + pages));
  fitOnScreen(*this);
  // Both flags are reset on each showing, so they report only on the session that follows.
  rebuild_ = false;
  saved_ = false;
  QDialog::showEvent(event);
}

// The main configuration goes through the hook when one is set. The known passwords and the two
// text lists are always written here.
void SettingsWindow::save() {
  if (hooks_.saveConfiguration)
    hooks_.saveConfiguration();
  else
    config::saveConfiguration(files_, config_);
  config::saveKnownPasswords(files_.path("password.kif"), files_.passwordsKey(), config_.knownPasswords);
  config::saveTextList(files_.path("reception.txt"), config_.readNotification);
  config::saveTextList(files_.path("lecture.txt"), config_.receiptNotification);
  // This is reached only after every write has returned, so an exception leaves saved_ false.
  saved_ = true;
}

void SettingsWindow::done(int result) {
  // A write that fails reaches the error box and the window stays open, so nothing is lost.
  if (isVisible()) save();
  QDialog::done(result);
}

}  // namespace plumeroc::ui
