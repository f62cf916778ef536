#pragma once
// The two dialogs the retrieval and the check ask on the main thread: the password a server
// refused, and what to do on the server with a message just downloaded (with its count-down).
#include <QDialog>
#include <QTimer>
#include <optional>
#include <string>

#include "engine/transfer_questions.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plumeroc::ui {

// "Mot de passe refusé :": the server and the user, a password field and "&Changer le mot de
// passe" (Enter in the field does the same).
class PasswordRefusedDialog final : public QDialog {
 public:
  PasswordRefusedDialog(const std::string& server, const std::string& user, QWidget* parent = nullptr);
  // The password typed when the button was pressed; nothing when the window was closed.
  std::optional<std::string> newPassword() const { return password_; }
  QLineEdit* field() const { return field_; }
  QPushButton* button() const { return button_; }

 private:
  QLineEdit* field_;
  QPushButton* button_;
  std::optional<std::string> password_;
};

// "Suppression sur le serveur ?": the message's subject, sender and date, the two choices with
// their presets and the box that keeps the answers for the rest of the run. The button counts the
// seconds down and the dialog ends by itself at zero, as if it had been pressed; closing it any
// other way answers as the choices stand too. `tickMs` is the length of one counted second.
class DownloadDialog final : public QDialog {
 public:
  DownloadDialog(const engine::DownloadQuestion& question, QWidget* parent = nullptr, int tickMs = 1000);
  engine::DownloadAnswer answer() const;
  QRadioButton* deleteYes() const { return deleteYes_; }
  QRadioButton* neverYes() const { return neverYes_; }
  QRadioButton* neverNo() const { return neverNo_; }
  QCheckBox* sameForOthers() const { return same_; }
  QPushButton* button() const { return button_; }
  int secondsLeft() const { return left_; }

 private:
  void tick();

  QRadioButton* deleteYes_;
  QRadioButton* deleteNo_;
  QRadioButton* neverYes_;
  QRadioButton* neverNo_;
  QCheckBox* same_;
  QPushButton* button_;
  QTimer timer_;
  int left_;
};

}  // namespace plumeroc::ui
