#pragma once
// The windows of the start: the splash, the welcome window of a first start and the start-up
// password.
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSplashScreen>
#include <functional>
#include <memory>
#include <string>

namespace plumeroc::ui {

std::unique_ptr<QSplashScreen> makeSplash();

class WelcomeWindow final : public QDialog {
 public:
  // onStart runs when the start button is pressed (the check timer stops, RECOIS becomes 5).
  WelcomeWindow(std::string_view logonName, std::function<void()> onStart, QWidget* parent = nullptr);

  // The user chose to configure everything alone (else the guided configuration).
  bool expertChosen() const { return expert_->isChecked(); }

  // The window closes only through its button.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QRadioButton* beginner_;
  QRadioButton* expert_;
  bool started_ = false;
};

class PasswordWindow final : public QDialog {
 public:
  explicit PasswordWindow(std::string_view login, QWidget* parent = nullptr);
  std::string password() const;
  QLineEdit* field() { return field_; }

 private:
  QLineEdit* field_;
};

// "Chargement en cours..." with the progress of the first showing's loading.
class LoadingWindow final : public QWidget {
 public:
  explicit LoadingWindow(QWidget* parent = nullptr);
  QProgressBar* progress() { return progress_; }

 private:
  QProgressBar* progress_;
};

// Asks for the start-up password; true when it matches. A wrong one says so ("Password" box).
bool checkStartupPassword(std::string_view login, std::string_view expected, QWidget* parent);

}  // namespace plumeroc::ui
