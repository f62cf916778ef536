/*
 * Builds the two modal transfer questions. PasswordRefusedDialog stores the typed password only
 * when its button or Enter accepts it. DownloadDialog shows the message's subject, sender and date
 * above two yes/no frames and a check box. A QTimer counts left_ down once per tickMs and accepts
 * the dialog at zero. answer reads the current states of the radio buttons and the check box
 * whenever it is asked.
 */
#include "ui/transfer_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/dialog_texts.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// A yes/no choice in its own frame, the preset one checked.
QGroupBox* yesNo(std::string_view title, bool yesPreset, QRadioButton*& yes, QRadioButton*& no, QWidget* parent) {
  auto* frame = new QGroupBox(qs(title), parent);
  yes = new QRadioButton(qs(texts::kChoiceYes), frame);
  no = new QRadioButton(qs(texts::kChoiceNo), frame);
  // An explicit button group makes the two buttons exclusive with each other only, apart from any
  // other radio button in the frame.
  auto* group = new QButtonGroup(frame);
  group->addButton(yes);
  group->addButton(no);
  (yesPreset ? yes : no)->setChecked(true);
  auto* layout = new QHBoxLayout(frame);
  layout->addWidget(yes);
  layout->addWidget(no);
  layout->addStretch(1);
  return frame;
}

}  // namespace

PasswordRefusedDialog::PasswordRefusedDialog(const std::string& server, const std::string& user, QWidget* parent)
    : QDialog(parent) {
  setObjectName("passwordRefused");
  setWindowTitle(qs(texts::kRefusedCaption));
  auto* group = new QGroupBox(qs(texts::kPasswordGroup), this);
  field_ = new QLineEdit(group);
  field_->setObjectName("newPassword");
  // The password is typed with masked echo.
  field_->setEchoMode(QLineEdit::Password);
  button_ = new QPushButton(qs(texts::kPasswordChange), group);
  // As the default button, it is pressed when Enter is hit anywhere in the dialog.
  button_->setDefault(true);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(new QLabel(qs(std::string(texts::kPasswordServer) + server), group));
  groupLayout->addWidget(new QLabel(qs(std::string(texts::kPasswordUser) + user), group));
  groupLayout->addWidget(field_);
  groupLayout->addWidget(button_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  // Button and Enter share this path. Closing the window any other way leaves password_ unset, so
  // newPassword returns nothing.
  const auto change = [this] {
    password_ = cp(field_->text());
    accept();
  };
  connect(button_, &QPushButton::clicked, this, change);
  connect(field_, &QLineEdit::returnPressed, this, change);
}

DownloadDialog::DownloadDialog(const app::DownloadQuestion& question, QWidget* parent, int tickMs)
    : QDialog(parent), left_(texts::kDownloadSeconds) {
  setObjectName("downloadDialog");
  setWindowTitle(qs(texts::kDownloadCaption));
  auto* group = new QGroupBox(qs(texts::kDownloadGroup), this);
  auto* current = new QGroupBox(qs(texts::kDownloadCurrent), group);
  auto* currentLayout = new QVBoxLayout(current);
  for (const std::string* line : {&question.subject, &question.sender, &question.dateText})
    currentLayout->addWidget(new QLabel(qs(*line), current));
  // Preset: the message stays on the server and is not downloaded again.
  QGroupBox* deletion = yesNo(texts::kDownloadDelete, false, deleteYes_, deleteNo_, group);
  // The second question's preset is yes.
  QGroupBox* never = yesNo(texts::kDownloadNever, true, neverYes_, neverNo_, group);
  same_ = new QCheckBox(qs(texts::kDownloadSame), group);
  button_ = new QPushButton(qs(texts::kDownloadContinue), group);
  button_->setDefault(true);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(current);
  groupLayout->addWidget(deletion);
  groupLayout->addWidget(never);
  groupLayout->addWidget(same_);
  groupLayout->addWidget(button_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  connect(button_, &QPushButton::clicked, this, &QDialog::accept);
  // One tick stands for one counted second, so a short tickMs runs the whole count-down quickly.
  timer_.setInterval(tickMs);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  // The full count is shown before the first tick.
  button_->setText(qs(std::string(texts::kDownloadCountdown) + std::to_string(left_) + ")"));
  timer_.start();
}

void DownloadDialog::tick() {
  // The count is decremented before the check. With 3 seconds the button shows 3, then 2, then 1,
  // and the third tick accepts at 0.
  --left_;
  if (left_ <= 0) {
    // The timer is stopped before accept so that no further tick runs after the dialog ends.
    timer_.stop();
    accept();
    return;
  }
  button_->setText(qs(std::string(texts::kDownloadCountdown) + std::to_string(left_) + ")"));
}

app::DownloadAnswer DownloadDialog::answer() const {
  // The answer is built by position, so this order has to match the order of DownloadAnswer's
  // fields.
  return {deleteYes_->isChecked(), neverYes_->isChecked(), same_->isChecked()};
}

}  // namespace plumeroc::ui
