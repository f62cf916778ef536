#pragma once
// The spam tab's context menu and the recovery dialog "Récupération": the set-aside spam of the
// selected rows moved into the folder the user chooses (an account's or a user folder's), or
// deleted.
#include <QDialog>
#include <string>
#include <vector>

#include "app/application.h"

class QCheckBox;
class QListWidget;

namespace plumeroc::ui {

class MessageListView;
class MoveRunner;

class SpamRecoveryDialog final : public QDialog {
 public:
  SpamRecoveryDialog(app::Application& core, MoveRunner& runner, std::vector<std::string> messages,
                     QWidget* parent = nullptr);
  // "Récupération": the mover task started for the chosen folder, the dialog closed.
  void recover();

 private:
  app::Application& core_;
  MoveRunner& runner_;
  std::vector<std::string> messages_;
  QListWidget* targets_;
  QCheckBox* whitelist_;
};

// The spam tab's menu at `at`: "Récupérer les mails séléctionnés" (the recovery dialog, modal)
// and "&Supprimer les mails séléctionnés".
void spamListMenu(app::Application& core, MoveRunner& runner, MessageListView& view, QPoint at, QWidget* parent);

}  // namespace plumeroc::ui
