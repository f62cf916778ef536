#pragma once
// The page of an IMAP account's tab: the server's folder tree (its menu creates, renames and
// deletes folders and lists one), the messages of the listed folder (downloaded, deleted, or
// moved by dragging them onto a folder of the tree) and the messages downloaded from the account.
// Each command is an IMAP operation of the core; a second one on the same server asks whether
// to stop the first. The tree is synchronised when the tab is shown and after every operation
// that changed the server.
#include <QLabel>
#include <QMimeData>
#include <QTreeWidget>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/imap_folder_tree.h"
#include "app/imap_operations.h"
#include "ui/message_list_view.h"

namespace plumeroc::ui {

class ImapTab final : public QWidget {
 public:
  // operations: none while the program has no server operations (the tab then only shows).
  ImapTab(app::Application& core, const app::Tab& tab, app::ImapOperations* operations, MessageListView* stored,
          MessageListView* server);
  ~ImapTab() override;

  // "&Rafraichir les dossiers", and the tab shown.
  void synchronise();
  // "&Voir les mails du dossier" on a node.
  void listFolder(QTreeWidgetItem* item);
  void createFolder();
  void renameFolder();
  void deleteFolder();
  void downloadSelected();
  void deleteSelected();
  // The selected server rows dropped onto a folder node.
  void moveSelected(QTreeWidgetItem* target);
  // A drop onto the tree: taken (and the selected rows moved) when it carries this tab's rows.
  bool dropRows(QTreeWidgetItem* target, const QMimeData* dropped);

  QTreeWidget* tree() { return tree_; }
  MessageListView* serverView() { return server_; }
  // The MIME type of dragged server rows.
  static QString dragType();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The operation started, after asking to stop the server's running one; false when not.
  bool start(engine::ImapRequest request);
  void changed(const app::ImapChange& change);
  void removeServerRows(const std::string& folder, const std::vector<std::uint32_t>& uids);
  void buildTree();
  void treeMenu(QPoint at);
  void serverMenu(QPoint at);
  // A copy of the item's node (none: the root or nothing): a question's loop may build the tree again.
  std::optional<app::ImapTreeNode> nodeOf(QTreeWidgetItem* item) const;
  // The selected server rows' UIDs of the listed folder; empty (and said so) past 19 when limited.
  std::vector<std::uint32_t> chosenUids(bool limited);
  bool ours(const engine::AccountRef& account) const { return account.index == account_; }
  void startDrag();
  bool fromHere(const QMimeData* dropped) const;

  app::Application& core_;
  app::ImapOperations* operations_;
  std::size_t account_;
  std::string serverName_;
  std::string accountFolder_;
  app::ListModel& serverList_;
  QTreeWidget* tree_;
  QLabel* folderLabel_;
  MessageListView* server_;
  std::vector<engine::event::ImapFolderFound> found_;
  std::vector<app::ImapTreeNode> nodes_;
  std::string listed_;  // the listed folder's server name; empty: none
  std::uint32_t listedValidity_ = 0;
  QPoint pressedAt_;
  int subscription_ = 0;
};

}  // namespace plumeroc::ui
