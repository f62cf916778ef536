#pragma once
// "Gestion des dossiers": adds a user folder, or changes one (its tab name and directory name).
#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "config/user_folders.h"

namespace plumeroc::ui {

class FolderDialog final : public QDialog {
 public:
  // Without an index the dialog adds a folder; with one it changes that folder.
  FolderDialog(config::UserFolderList& folders, const config::AccountList& accounts, std::optional<std::size_t> index,
               QWidget* parent = nullptr);

 private:
  void apply();

  config::UserFolderList& folders_;
  const config::AccountList& accounts_;
  std::optional<std::size_t> index_;
  QLineEdit* tabName_;
  QLineEdit* dirName_;
};

}  // namespace plumeroc::ui
