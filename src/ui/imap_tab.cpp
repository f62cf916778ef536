/*
 * Drives one IMAP account's tab: the folder tree, the server message list and the stored list.
 * Every command becomes an engine::ImapRequest handed to start. Results arrive later through the
 * subscription to app::ImapOperations: changed gathers found folders into found_ and rebuilds the
 * tree when a folder sync ends, and fills or trims serverList_ as messages are listed, removed or
 * gone. listed_ and listedValidity_ tie the server list to the folder last listed, and selections
 * and removals apply only to it. Moves go through an event filter: a drag from the server list
 * carries the account folder as its mark, and the tree takes it only when that mark matches.
 */
#include "ui/imap_tab.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/app_texts.h"
#include "app/imap_texts.h"
#include "app/tabs.h"
#include "ui/imap_folder_dialog.h"
#include "ui/list_images.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {
namespace {

using engine::ImapOperation;

// The root item carries no data under this role, so nodeOf gives none for it.
constexpr int kNodeRole = Qt::UserRole;  // the node's index in nodes_; none on the root
// The most rows a download or delete takes; moves have no limit.
constexpr std::size_t kMostChosen = 19;

// The target stays empty except for a rename or a move.
engine::ImapRequest request(ImapOperation operation, std::string folder, std::string target = {}) {
  engine::ImapRequest r;
  r.operation = operation;
  r.folder = std::move(folder);
  r.target = std::move(target);
  return r;
}

}  // namespace

QString ImapTab::dragType() { return QStringLiteral("application/x-plumeroc-imap-messages"); }

ImapTab::ImapTab(app::Application& core, const app::Tab& tab, app::ImapOperations* operations,
                 MessageListView* stored, MessageListView* server)
    : core_(core),
      operations_(operations),
      account_(tab.index),
      accountFolder_(tab.folder),
      serverList_(*tab.serverList),
      server_(server) {
  const auto& accounts = core_.config().configuration().accounts;
  // An account index past the configured list leaves serverName_ empty.
  if (account_ < accounts.size()) serverName_ = accounts[account_].server;
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(qs(tab.folder + "treeviewimap"));
  tree_->setHeaderHidden(true);
  tree_->setFixedWidth(190);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_->setAcceptDrops(true);
  tree_->viewport()->setAcceptDrops(true);
  // Both viewports feed eventFilter: the server list's for starting drags, the tree's for taking
  // drops.
  tree_->viewport()->installEventFilter(this);
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](QPoint at) { treeMenu(at); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { listFolder(item); });

  folderLabel_ = new QLabel(qs(texts::kImapNoFolder), this);
  folderLabel_->setObjectName(qs(std::string(app::kAccountListPrefix) + tab.folder + "CaptionIMAP3"));
  // Reparenting makes the tab own both lists.
  stored->setParent(this);
  server_->setParent(this);
  server_->viewport()->installEventFilter(this);
  server_->listModel().setIconSource(serverRowIcon);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(qs(texts::kImapStored), this));
  right->addWidget(stored, 1);
  auto* serverHead = new QHBoxLayout;
  serverHead->addWidget(new QLabel(qs(texts::kImapServer), this));
  serverHead->addWidget(folderLabel_);
  serverHead->addStretch(1);
  right->addLayout(serverHead);
  right->addWidget(server_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(tree_);
  layout->addLayout(right, 1);

  MessageListView::Actions actions;
  actions.sort = [this](std::size_t column) { core_.presentation().sortList(serverList_, column); };
  actions.menu = [this](QPoint at) { serverMenu(at); };
  server_->setActions(std::move(actions));
  // The returned id is kept for the destructor, so no change is sent to a tab that no longer
  // exists.
  if (operations_) subscription_ = operations_->subscribe([this](const app::ImapChange& c) { changed(c); });
}

ImapTab::~ImapTab() {
  if (operations_) operations_->unsubscribe(subscription_);
}

// The account is filled in here, so callers set only the operation, folders and UIDs.
bool ImapTab::start(engine::ImapRequest asked) {
  if (!operations_) return false;
  asked.account = account_;
  // Declining leaves the running operation alone and starts nothing; agreeing stops it first.
  if (operations_->busy(serverName_)) {
    if (!askYesNo(this, texts::kCaptionAttention, texts::kImapBusy, QMessageBox::Warning)) return false;
    operations_->stop(serverName_);
  }
  return operations_->start(std::move(asked));
}

void ImapTab::synchronise() {
  // The tree is emptied only when the sync has started. found_ is reset by the ImapStarted event,
  // and the tree is rebuilt on ImapEnded.
  if (!start(request(ImapOperation::SyncFolders, {}))) return;
  tree_->clear();
  nodes_.clear();
}

void ImapTab::changed(const app::ImapChange& change) {
  const auto& event = change.event;
  if (const auto* started = std::get_if<engine::event::ImapStarted>(&event)) {
    // ours compares only the account index.
    if (!ours(started->account)) return;
    if (started->operation == ImapOperation::SyncFolders) found_.clear();
    // Each listing begins with an empty server list.
    if (started->operation == ImapOperation::ListMessages) serverList_.clear();
  } else if (const auto* folder = std::get_if<engine::event::ImapFolderFound>(&event)) {
    if (ours(folder->account)) found_.push_back(*folder);
  } else if (const auto* listed = std::get_if<engine::event::ImapMessageListed>(&event)) {
    if (!ours(listed->account)) return;
    // Each listed message carries its validity; the last one received is kept.
    listedValidity_ = listed->uidValidity;
    serverList_.append(app::imapServerRow(*listed, change.spam));
  } else if (const auto* removed = std::get_if<engine::event::ImapMessagesRemoved>(&event)) {
    // Rows go once the server has confirmed.
    if (ours(removed->account)) removeServerRows(removed->folder, removed->uids);
  } else if (const auto* gone = std::get_if<engine::event::ImapMessagesGone>(&event)) {
    // Expunged by another client since the listing: their rows no longer stand for anything.
    if (ours(gone->account)) removeServerRows(gone->folder, gone->uids);
  } else if (const auto* ended = std::get_if<engine::event::ImapEnded>(&event)) {
    if (!ours(ended->account)) return;
    if (ended->operation == ImapOperation::SyncFolders) buildTree();
    // What changed on the server shows in the tree's counts at once.
    if (ended->serverChanged) synchronise();
  }
}

void ImapTab::removeServerRows(const std::string& folder, const std::vector<std::uint32_t>& uids) {
  // Removals in a folder other than the listed one are ignored.
  if (folder != listed_) return;
  // Walks backwards so that removeAt never shifts a row not yet visited; with 3 rows, i goes 2, 1,
  // 0.
  for (std::size_t i = serverList_.size(); i-- > 0;) {
    const auto& row = serverList_.row(i);
    // The validity check keeps an equal UID from an earlier listing with another UIDVALIDITY from
    // matching.
    if (row.uidValidity == listedValidity_ && std::find(uids.begin(), uids.end(), row.uid) != uids.end())
      serverList_.removeAt(i);
  }
}

void ImapTab::buildTree() {
  tree_->clear();
  // The loop needs each node's parent index to come before the node itself, because items[*parent]
  // only holds items already built.
  nodes_ = app::imapFolderTree(found_);
  auto* root = new QTreeWidgetItem(tree_, {qs(serverName_)});
  root->setIcon(0, tabIcon(2));
  std::vector<QTreeWidgetItem*> items;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    QTreeWidgetItem* parent = nodes_[i].parent ? items[*nodes_[i].parent] : root;
    auto* item = new QTreeWidgetItem(parent, {qs(nodes_[i].caption)});
    item->setData(0, kNodeRole, static_cast<qulonglong>(i));
    item->setIcon(0, tabIcon(2));
    items.push_back(item);
    // Each parent is expanded as its children are added, so the whole tree opens at once.
    parent->setExpanded(true);
  }
  root->setExpanded(true);
}

std::optional<app::ImapTreeNode> ImapTab::nodeOf(QTreeWidgetItem* item) const {
  if (!item || !item->data(0, kNodeRole).isValid()) return std::nullopt;
  const auto i = item->data(0, kNodeRole).toULongLong();
  // A stale index past nodes_ gives none, as for the root.
  if (i >= nodes_.size()) return std::nullopt;
  return nodes_[i];
}

void ImapTab::treeMenu(QPoint at) {
  QTreeWidgetItem* item = tree_->itemAt(at);
  // Right-clicking an item makes it current, so the commands act on it. Clicking empty space keeps
  // the previous current item.
  if (item) tree_->setCurrentItem(item);
  QMenu menu(this);
  connect(menu.addAction(qs(texts::kImapRefresh)), &QAction::triggered, this, [this] { synchronise(); });
  connect(menu.addAction(qs(texts::kImapCreate)), &QAction::triggered, this, [this] { createFolder(); });
  connect(menu.addAction(qs(texts::kImapRename)), &QAction::triggered, this, [this] { renameFolder(); });
  connect(menu.addAction(qs(texts::kImapDelete)), &QAction::triggered, this, [this] { deleteFolder(); });
  connect(menu.addAction(qs(texts::kImapShow)), &QAction::triggered, this, [this] { listFolder(tree_->currentItem()); });
  connect(menu.addAction(qs(texts::kImapMoveHelp)), &QAction::triggered, this,
          [this] { inform(this, texts::kImapHelpCaption, texts::kImapMoveHelpText, QMessageBox::Information); });
  // The position comes in viewport coordinates, so it is mapped through the viewport.
  menu.exec(tree_->viewport()->mapToGlobal(at));
}

void ImapTab::createFolder() {
  QTreeWidgetItem* item = tree_->currentItem();
  // The root is allowed: with no parent node, imapChildName makes a top-level name.
  if (!item) return;
  const auto parent = nodeOf(item);
  // No folder is created under the inbox.
  if (parent && parent->inbox) return;
  const std::string name = askImapFolderName(this, std::nullopt);
  if (name.empty()) return;
  start(request(ImapOperation::CreateFolder, app::imapChildName(parent ? &*parent : nullptr, name)));
}

void ImapTab::renameFolder() {
  const auto node = nodeOf(tree_->currentItem());
  if (!node || node->inbox) return;
  const std::string name = askImapFolderName(this, app::imapFolderShown(app::imapLeaf(*node)));
  if (name.empty()) return;
  // The folder's full server name goes with the new full name built by imapRenamed.
  start(request(ImapOperation::RenameFolder, node->name, app::imapRenamed(*node, name)));
}

void ImapTab::deleteFolder() {
  QTreeWidgetItem* item = tree_->currentItem();
  const auto node = nodeOf(item);
  if (!node || node->inbox) return;
  // Read before the question, while item still points into the current tree.
  const bool hasSubFolders = item->childCount() > 0;
  if (!askYesNo(this, app::texts::kCaptionConfirmation,
                std::string(texts::kImapDeleteAsk) + app::imapFolderShown(node->name) + " ?", QMessageBox::Question))
    return;
  // The confirmation comes first; a folder with sub-folders is then refused.
  if (hasSubFolders) {
    inform(this, texts::kCaptionAttention, app::texts::kImapFolderNotEmpty, QMessageBox::Information);
    return;
  }
  start(request(ImapOperation::DeleteFolder, node->name));
}

void ImapTab::listFolder(QTreeWidgetItem* item) {
  const auto node = nodeOf(item);
  if (!node) return;
  // listed_ changes only when the listing has started.
  if (!start(request(ImapOperation::ListMessages, node->name))) return;
  listed_ = node->name;
  // Reset here; the first listed message sets the validity again.
  listedValidity_ = 0;
  folderLabel_->setText(qs(app::imapFolderShown(listed_)));
}

void ImapTab::serverMenu(QPoint at) {
  // Without a selection both entries are shown disabled.
  const bool chosen = !server_->selectedRows().empty();
  QMenu menu(this);
  QAction* download = menu.addAction(qs(texts::kImapDownload));
  download->setEnabled(chosen);
  connect(download, &QAction::triggered, this, [this] { downloadSelected(); });
  QAction* remove = menu.addAction(qs(texts::kImapDeleteMessages));
  remove->setEnabled(chosen);
  connect(remove, &QAction::triggered, this, [this] { deleteSelected(); });
  menu.exec(at);
}

std::vector<std::uint32_t> ImapTab::chosenUids(bool limited) {
  std::vector<std::uint32_t> uids;
  // Nothing is chosen while no folder is listed.
  if (listed_.empty()) return uids;
  const auto rows = server_->selectedRows();
  // Over the limit, the message is shown and the result is empty, so the callers start nothing.
  if (limited && rows.size() > kMostChosen) {
    inform(this, texts::kCaptionAttention, texts::kImapTooMany, QMessageBox::Critical);
    return uids;
  }
  for (std::size_t r : rows)
    if (r < serverList_.size() && serverList_.row(r).uid != 0) uids.push_back(serverList_.row(r).uid);
  return uids;
}

void ImapTab::downloadSelected() {
  auto asked = request(ImapOperation::Download, listed_);
  asked.uids = chosenUids(true);
  // The UIDs go together with the validity of the listing they came from.
  asked.uidValidity = listedValidity_;
  if (!asked.uids.empty()) start(std::move(asked));
}

void ImapTab::deleteSelected() {
  auto asked = request(ImapOperation::DeleteMessages, listed_);
  asked.uids = chosenUids(true);
  asked.uidValidity = listedValidity_;
  if (!asked.uids.empty()) start(std::move(asked));
}

void ImapTab::moveSelected(QTreeWidgetItem* target) {
  const auto node = nodeOf(target);
  // Dropping onto the root, or onto the listed folder itself, moves nothing.
  if (!node || node->name == listed_) return;
  auto asked = request(ImapOperation::MoveMessages, listed_, node->name);
  asked.uids = chosenUids(false);
  asked.uidValidity = listedValidity_;
  if (!asked.uids.empty()) start(std::move(asked));
}

bool ImapTab::fromHere(const QMimeData* dropped) const {
  // An empty account folder never matches, so such a tab takes no drops.
  return dropped && !accountFolder_.empty() && dropped->data(dragType()).toStdString() == accountFolder_;
}

bool ImapTab::dropRows(QTreeWidgetItem* target, const QMimeData* dropped) {
  if (!fromHere(dropped)) return false;
  moveSelected(target);
  return true;
}

void ImapTab::startDrag() {
  // No drag starts without a listed folder and a selection.
  if (listed_.empty() || server_->selectedRows().empty()) return;
  auto* marked = new QMimeData;
  // Only this tab's tree takes them: the account's folder name marks them.
  marked->setData(dragType(), QByteArray::fromStdString(accountFolder_));
  auto* drag = new QDrag(server_);
  drag->setMimeData(marked);
  // exec blocks until the drop or its cancellation. The move itself happens in the tree's drop
  // handler, not here.
  drag->exec(Qt::MoveAction);
}

bool ImapTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == server_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      // The press point is kept to measure the drag distance.
      pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseMove) {
      const auto* move = static_cast<QMouseEvent*>(event);
      if ((move->buttons() & Qt::LeftButton) &&
          (move->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        startDrag();
        // Swallowing the move keeps the list view from also handling it.
        return true;
      }
    }
    return false;
  }
  if (watched == tree_->viewport()) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const bool onFolder = nodeOf(tree_->itemAt(drag->position().toPoint())).has_value();
      // DragEnter is accepted anywhere on the tree so that DragMove events keep coming; only moves
      // over a folder node are accepted.
      if (fromHere(drag->mimeData()) && (event->type() == QEvent::DragEnter || onFolder))
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      // A drop from this tab is accepted even off a folder, where moveSelected then does nothing.
      if (dropRows(tree_->itemAt(drop->position().toPoint()), drop->mimeData()))
        drop->acceptProposedAction();
      else
        drop->ignore();
      return true;
    }
  }
  // Other objects and events go to the base class.
  return QWidget::eventFilter(watched, event);
}

}  // namespace plumeroc::ui
