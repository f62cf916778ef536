#pragma once
// The archive window "Les archives" (the folder tree and the messages of the chosen folder), the
// folder name dialog that creates or renames a folder, and the folder chooser "Placer dans les
// archives :" of the lists' archive command.
#include <QDialog>
#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "app/application.h"

class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;
class QPushButton;
class QMenu;

namespace plumeroc::ui {

class MoveRunner;

class ArchiveWindow final : public QWidget {
 public:
  // `openStored` and `forward` take a stored message's base path.
  ArchiveWindow(app::Application& core, MoveRunner& mover, std::function<void(const std::string&)> openStored,
                std::function<void(const std::string&)> forward, QWidget* parent);
  // Shows the window, reads the tree and lists the archive root.
  void showAndLoad();
  void loadTree();
  // The folder's messages (a folder name, "" for the root).
  void listFolder(const std::string& folder);
  QTreeWidget* folders() const { return tree_; }
  QTreeWidget* messages() const { return list_; }
  const std::string& listedFolder() const { return listed_; }
  // A drop onto a node of the tree from `source`: the list's selected messages go into that
  // folder, the tree's selected folder moves into it. False when the drop is not taken.
  bool dropOn(QTreeWidgetItem* target, const QObject* source);
  // "&Transmettre": the focused message, forwarded.
  void forwardMessage();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string selectedFolder() const;
  std::vector<std::string> selectedMessages() const;
  void folderMenu(QPoint at);
  void messageMenu(QPoint at);
  void createFolder();
  void renameFolder();
  void deleteFolder();
  void openMessage(QTreeWidgetItem* item);

  app::Application& core_;
  MoveRunner& mover_;
  std::function<void(const std::string&)> openStored_;
  std::function<void(const std::string&)> forward_;
  QTreeWidget* tree_;
  QTreeWidget* list_;
  QPushButton* cancel_;
  std::atomic<bool> stop_{false};
  std::string listed_;
  std::vector<std::string> sendTo_;  // the "&Envoyer Vers" entries: every folder but the root
};

// The folder name dialog: create (below `parent`) or rename (`oldName`'s last name). The name is
// trimmed; an empty one closes; one ending in "TE8P" or "FI8E" is ignored and the dialog stays.
class FolderNameDialog final : public QDialog {
 public:
  enum class Mode { Create, Rename };
  FolderNameDialog(Mode mode, std::string folder, QWidget* parent);
  // The trimmed name once accepted.
  std::string name() const { return name_; }
  QLineEdit* field() const { return field_; }
  QPushButton* button() const { return button_; }

 private:
  QLineEdit* field_;
  QPushButton* button_;
  std::string name_;
};

// The folder chooser, modal: the chosen folder name ("" for the root); nothing when no folder
// is selected.
std::optional<std::string> chooseArchiveFolder(app::Application& core, QWidget* parent);
// The chooser's window, for the tests' screenshots; `exec` it to choose.
QDialog* makeArchiveFolderChooser(app::Application& core, QWidget* parent, QTreeWidget** tree);

}  // namespace plumeroc::ui
