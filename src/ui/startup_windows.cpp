/*
 * Builds the windows shown at start-up. makeSplash paints the program's name, icon and text onto a
 * fixed pixmap. WelcomeWindow refuses every way of closing until its start button has run onStart.
 * LoadingWindow shows a busy bar that stays on top. checkStartupPassword runs PasswordWindow
 * modally and accepts only an exact match, and anything else brings up the rejection box.
 */
#include "ui/startup_windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/tray_images.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

std::unique_ptr<QSplashScreen> makeSplash() {
  QPixmap pixmap(420, 180);
  pixmap.fill(QColor(30, 60, 120));
  {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(24, 40, trayIcon(TrayImage::Idle).pixmap(64, 64));
    QFont title = p.font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // The 64-pixel icon drawn at x 24 ends at 88, so the title's box starts at 104, to its right.
    p.drawText(QRect(104, 30, 300, 60), Qt::AlignVCenter, qs(texts::kProgramName));
    QFont small = p.font();
    small.setPointSize(9);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(24, 120, 380, 40), Qt::AlignCenter | Qt::TextWordWrap, qs(texts::kSplashText));
  }
  auto splash = std::make_unique<QSplashScreen>(pixmap);
  splash->setObjectName("splash");
  splash->setWindowTitle(qs(texts::kProgramName));
  return splash;
}

WelcomeWindow::WelcomeWindow(std::string_view logonName, std::function<void()> onStart, QWidget* parent)
    : QDialog(parent) {
  setObjectName("welcomeWindow");
  setWindowTitle(qs(texts::kWelcomeCaption));
  auto* title = new QLabel(qs(texts::kWelcomeTitle), this);
  QFont big = title->font();
  // The title is six points larger than the label's default font.
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  title->setFont(big);
  auto* text = new QLabel(qs(texts::kWelcomeText), this);
  text->setWordWrap(true);
  auto* frame = new QGroupBox(qs(std::string(texts::kWelcomeFrame) + std::string(logonName)), this);
  beginner_ = new QRadioButton(qs(texts::kWelcomeBeginner), frame);
  expert_ = new QRadioButton(qs(texts::kWelcomeExpert), frame);
  expert_->setObjectName("welcomeExpert");
  // Beginner is ticked by default, so expertChosen is false unless the user changes it.
  beginner_->setChecked(true);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(beginner_);
  frameLayout->addWidget(expert_);
  auto* start = new QPushButton(qs(texts::kWelcomeStart), this);
  start->setObjectName("welcomeStart");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(text);
  layout->addWidget(frame);
  layout->addWidget(start);
  // onStart runs first, then started_ is set, which lets the accept and any later close go
  // through.
  connect(start, &QPushButton::clicked, this, [this, onStart = std::move(onStart)] {
    if (onStart) onStart();
    started_ = true;
    accept();
  });
}

void WelcomeWindow::reject() {
  // Escape reaches reject, which does nothing until start has been pressed.
  if (started_) QDialog::reject();
}

void WelcomeWindow::closeEvent(QCloseEvent* event) {
  // The title bar's close button is ignored before start for the same reason.
  if (!started_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Qt::Dialog makes this a separate top-level window even when it has a parent.
LoadingWindow::LoadingWindow(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName("loadingWindow");
  setWindowTitle(qs(texts::kProgramName));
  auto* label = new QLabel(qs(app::texts::kLoadingWindow), this);
  progress_ = new QProgressBar(this);
  // A range of 0 to 0 makes Qt show a busy indicator instead of a percentage.
  progress_->setRange(0, 0);
  progress_->setMinimumWidth(320);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(progress_);
}

PasswordWindow::PasswordWindow(std::string_view login, QWidget* parent) : QDialog(parent) {
  setObjectName("passwordWindow");
  setWindowTitle(qs(texts::kPasswordCaption));
  auto* loginField = new QLineEdit(qs(login), this);
  loginField->setReadOnly(true);
  field_ = new QLineEdit(this);
  field_->setObjectName("startupPassword");
  field_->setEchoMode(QLineEdit::Password);
  auto* ok = new QPushButton(qs(texts::kOk), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(qs(texts::kPasswordLogin), this));
  layout->addWidget(loginField);
  layout->addWidget(new QLabel(qs(texts::kPasswordField), this));
  layout->addWidget(field_);
  layout->addWidget(ok);
  // Enter in the field accepts, just as the OK button does.
  connect(field_, &QLineEdit::returnPressed, this, &QDialog::accept);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

std::string PasswordWindow::password() const { return cp(field_->text()); }

bool checkStartupPassword(std::string_view login, std::string_view expected, QWidget* parent) {
  PasswordWindow window(login, parent);
  // The beep draws attention to the prompt before it blocks.
  QApplication::beep();
  const bool typed = window.exec() == QDialog::Accepted;
  // Closing the window without accepting counts as a wrong password and also shows the rejection
  // box. The comparison is exact, byte for byte.
  if (typed && window.password() == expected) return true;
  inform(parent, texts::kPasswordCaption, texts::kPasswordRejected, QMessageBox::Warning);
  return false;
}

}  // namespace plumeroc::ui
