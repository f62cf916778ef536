/*
 * Builds the archive window: a folder tree on the left, the chosen folder's messages on the right,
 * and a Cancel button under the list. It also builds the dialog that names a new or renamed
 * folder, and a modal folder chooser. Tree nodes carry their folder name under kFolderRole and
 * message rows carry their stored path under kPathRole; the actions read these back rather than
 * the captions. Folder edits call the app functions directly and then rebuild the tree with
 * loadTree. Message moves and deletions go through the MoveRunner, whose completion callback
 * reloads the tree and lists a folder. Drops onto the tree are caught by an event filter on its
 * viewport and handed to dropOn.
 */
#include "ui/archive_window.h"

#include <QApplication>
#include <QDropEvent>
#include <memory>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/archive_browser.h"
#include "text/case.h"
#include "ui/archive_search_texts.h"
#include "ui/list_images.h"
#include "ui/message_box.h"
#include "ui/message_commands_ui.h"
#include "ui/qt_text.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {
namespace {

// Item data role for a tree node's folder name. The archive window's root node stores an empty
// string, so "" stands for the archive root throughout.
constexpr int kFolderRole = Qt::UserRole;
// Item data role for a message row's stored file path. forwardMessage and openMessage cut its last
// five characters off to get the base path.
constexpr int kPathRole = Qt::UserRole + 1;

// Last slash-separated segment of a folder name: "Travail/2020" gives "2020", and a name with no
// slash comes back whole. The view points into the argument, so the argument must outlive it.
std::string_view lastName(std::string_view folder) {
  const auto slash = folder.rfind('/');
  return slash == std::string_view::npos ? folder : folder.substr(slash + 1);
}

// The folders as tree nodes under `root`; `caption` words each node.
void fillTree(QTreeWidgetItem* root, const std::vector<app::ArchiveFolder>& folders,
              const std::function<QString(const app::ArchiveFolder&)>& caption) {
  // parents[d] is the node of the latest folder seen at depth d, with parents[0] the root. Folders
  // must come parent first, each at most one level deeper than the one before. Trace: "A" at depth
  // 1 cuts parents to {root}, hangs under root and pushes itself, giving {root, A}. "A/B" at depth
  // 2 then hangs under A. A later "C" at depth 1 cuts back to {root} and hangs under the root.
  std::vector<QTreeWidgetItem*> parents{root};
  for (const auto& folder : folders) {
    // Depth 0 is the archive itself, which `root` already stands for.
    if (folder.depth == 0) continue;
    parents.resize(static_cast<std::size_t>(folder.depth));
    auto* node = new QTreeWidgetItem(parents.back(), {caption(folder)});
    node->setData(0, kFolderRole, qs(folder.name));
    parents.push_back(node);
  }
}

}  // namespace

ArchiveWindow::ArchiveWindow(app::Application& core, MoveRunner& mover,
                             std::function<void(const std::string&)> openStored,
                             std::function<void(const std::string&)> forward, QWidget* parent)
    : QWidget(parent, Qt::Window),
      core_(core),
      mover_(mover),
      openStored_(std::move(openStored)),
      forward_(std::move(forward)) {
  setObjectName("archiveWindow");
  setWindowTitle(qs(texts::kArchivesTitle));
  resize(980, 560);
  auto* folders = new QGroupBox(qs(texts::kFoldersFrame));
  tree_ = new QTreeWidget;
  tree_->setObjectName("archiveFolders");
  tree_->setHeaderHidden(true);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  (new QVBoxLayout(folders))->addWidget(tree_);
  auto* messages = new QGroupBox(qs(texts::kMessagesFrame));
  list_ = new QTreeWidget;
  list_->setObjectName("archiveMessages");
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setHeaderLabels({QString(), qs(texts::kColumnSubject), qs(texts::kColumnFrom), qs(texts::kColumnTo),
                          qs(texts::kColumnDate)});
  list_->setColumnWidth(0, 36);
  list_->setColumnWidth(1, 380);
  list_->setColumnWidth(2, 150);
  list_->setColumnWidth(3, 150);
  list_->setColumnWidth(4, 120);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Messages are dragged onto a folder of the tree, folders onto another one.
  list_->setDragEnabled(true);
  list_->setDragDropMode(QAbstractItemView::DragOnly);
  tree_->setDragEnabled(true);
  tree_->setAcceptDrops(true);
  tree_->setDragDropMode(QAbstractItemView::DragDrop);
  tree_->viewport()->installEventFilter(this);
  cancel_ = new QPushButton(qs(texts::kCancel));
  auto* right = new QVBoxLayout(messages);
  right->addWidget(list_);
  right->addWidget(cancel_, 0, Qt::AlignRight);
  auto* splitter = new QSplitter;
  splitter->addWidget(folders);
  splitter->addWidget(messages);
  splitter->setStretchFactor(1, 3);
  (new QHBoxLayout(this))->addWidget(splitter);

  // Only raises the flag; the progress callback of listFolder reads it between containers.
  connect(cancel_, &QPushButton::clicked, this, [this] { stop_ = true; });
  // A double click has just made the clicked node current, so this lists that folder.
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { listFolder(selectedFolder()); });
  connect(tree_, &QWidget::customContextMenuRequested, this, &ArchiveWindow::folderMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, &ArchiveWindow::messageMenu);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &ArchiveWindow::openMessage);
}

void ArchiveWindow::showAndLoad() {
  // Transparency is applied before showing. The tree is read after show() and raise(), so the
  // window is up before the slower reading; the root ("") is listed last.
  applyTransparency(*this, core_.config().configuration().settings);
  show();
  raise();
  loadTree();
  listFolder("");
}

void ArchiveWindow::loadTree() {
  stop_ = false;
  tree_->clear();
  // sendTo_ is rebuilt together with the tree, so the "send to" submenu always names the folders
  // just read.
  sendTo_.clear();
  // The first entry must exist and stand for the root: its count goes into the root caption. For
  // example, 12 messages gives "Archive (12) ".
  const auto folders = app::archiveFolders(core_);
  auto* root = new QTreeWidgetItem(tree_, {qs("Archive (" + std::to_string(folders.front().messages) + ") ")});
  root->setData(0, kFolderRole, QString());
  fillTree(root, folders, [](const app::ArchiveFolder& f) {
    // Caption of a node. "Travail/2020" holding 3 messages shows "2020 ( 3 ) ".
    return qs(std::string(lastName(f.name)) + " ( " + std::to_string(f.messages) + " ) ");
  });
  for (const auto& folder : folders)
    if (folder.depth > 0) sendTo_.push_back(folder.name);
  tree_->expandAll();
  // Leaves the root current, so selectedFolder returns "" until the user picks another node.
  tree_->setCurrentItem(root);
}

void ArchiveWindow::listFolder(const std::string& folder) {
  // Cleared first, so a Cancel click from an earlier listing does not stop this one at once.
  stop_ = false;
  // The callback runs pending user events during the listing. Disabling the tree keeps a double
  // click or a menu from starting a second listing inside this one. The tree is enabled again
  // after success and after an error.
  tree_->setEnabled(false);
  list_->clear();
  // Set before listing, so listed_ names this folder even when the listing fails. dropOn and the
  // delete action rely on it.
  listed_ = folder;
  try {
    const auto rows = app::listArchivedMessages(core_, folder, [this] {
      QApplication::processEvents();  // "&Annuler" is heard between containers
      return stop_.load();
    });
    for (const auto& row : rows) {
      // Each row needs at least four subItems: subject, from, to and date, for columns 1 to 4.
      // Column 0 carries only the icon.
      auto* item = new QTreeWidgetItem(list_, {QString(), qs(row.subItems[0]), qs(row.subItems[1]),
                                               qs(row.subItems[2]), qs(row.subItems[3])});
      item->setIcon(0, rowIcon(row.icon));
      item->setData(0, kPathRole, qs(row.messagePath));
    }
  } catch (const std::exception& e) {
    // Rows added before the error stay in the list; the tree is re-enabled below.
    inform(this, texts::kCaptionAttention, e.what(), QMessageBox::Warning);
  }
  tree_->setEnabled(true);
}

std::string ArchiveWindow::selectedFolder() const {
  const QTreeWidgetItem* item = tree_->currentItem();
  // With no current node the result is "", the same as the root.
  return item ? cp(item->data(0, kFolderRole).toString()) : std::string();
}

std::vector<std::string> ArchiveWindow::selectedMessages() const {
  std::vector<std::string> paths;
  // One path per selected row, in the order selectedItems returns them.
  for (const QTreeWidgetItem* item : list_->selectedItems()) paths.push_back(cp(item->data(0, kPathRole).toString()));
  return paths;
}

void ArchiveWindow::folderMenu(QPoint at) {
  // A right click on a node makes it current, so the menu acts on it. On empty space the previous
  // current node stays.
  if (QTreeWidgetItem* item = tree_->itemAt(at)) tree_->setCurrentItem(item);
  // Delete and Rename are disabled for the root (empty name) and when nothing is current. Create
  // stays enabled; under the root it makes a top-level folder.
  const bool folder = tree_->currentItem() && !selectedFolder().empty();
  QMenu menu;
  connect(menu.addAction(qs(texts::kShowFolder)), &QAction::triggered, this, [this] { listFolder(selectedFolder()); });
  QAction* remove = menu.addAction(qs(texts::kDeleteFolder));
  remove->setEnabled(folder);
  connect(remove, &QAction::triggered, this, &ArchiveWindow::deleteFolder);
  connect(menu.addAction(qs(texts::kCreateFolder)), &QAction::triggered, this, &ArchiveWindow::createFolder);
  QAction* rename = menu.addAction(qs(texts::kRenameFolder));
  rename->setEnabled(folder);
  connect(rename, &QAction::triggered, this, &ArchiveWindow::renameFolder);
  // exec blocks until the menu closes, so a chosen action's slot runs while `menu` still exists.
  menu.exec(tree_->viewport()->mapToGlobal(at));
}

void ArchiveWindow::messageMenu(QPoint at) {
  // Captured by value now, so the actions act on the selection as it was when the menu opened.
  const auto paths = selectedMessages();
  QMenu menu;
  QAction* forward = menu.addAction(qs(texts::kForward));
  // Forward uses the current row, not the selection, so it needs a current item even when several
  // rows are selected.
  forward->setEnabled(list_->currentItem() != nullptr);
  connect(forward, &QAction::triggered, this, &ArchiveWindow::forwardMessage);
  QAction* remove = menu.addAction(qs(texts::kDelete));
  remove->setEnabled(!paths.empty());
  connect(remove, &QAction::triggered, this, [this, paths] {
    // The folder listed when the action runs is captured. After the deletion the tree is reloaded
    // for its counts and that same folder is listed again.
    mover_.run({app::MoveKind::Delete, "", paths}, [this, folder = listed_] {
      loadTree();
      listFolder(folder);
    });
  });
  QMenu* sendTo = menu.addMenu(qs(texts::kSendTo));
  sendTo->setEnabled(!paths.empty());
  for (const auto& folder : sendTo_)
    connect(sendTo->addAction(qs(folder)), &QAction::triggered, this, [this, paths, folder] {
      // After a move the target folder is listed, so the moved messages are on screen.
      mover_.run({app::MoveKind::Archive, folder, paths}, [this, folder] {
        loadTree();
        listFolder(folder);
      });
    });
  menu.exec(list_->viewport()->mapToGlobal(at));
}

void ArchiveWindow::forwardMessage() {
  const QTreeWidgetItem* item = list_->currentItem();
  // Nothing happens without a current row or without a forward callback.
  if (!item || !forward_) return;
  const std::string path = cp(item->data(0, kPathRole).toString());
  forward_(path.substr(0, path.size() - 5));  // the base path, without ".pvlx"
}

bool ArchiveWindow::dropOn(QTreeWidgetItem* target, const QObject* source) {
  // Only drags from this window's two views are taken. Anything else, or a drop outside any node,
  // is refused.
  if (!target || (source != list_ && source != tree_)) return false;
  // "" when the drop lands on the root node.
  const std::string into = cp(target->data(0, kFolderRole).toString());
  if (source == list_) {
    const auto paths = selectedMessages();
    // Onto the folder that already holds them: they stay as they are.
    if (paths.empty() || into == listed_) return true;
    // Moves the messages just as "send to" does, then shows the target folder.
    mover_.run({app::MoveKind::Archive, into, paths}, [this, into] {
      loadTree();
      listFolder(into);
    });
    return true;
  }
  // A folder drag moves the tree's current folder, the one the drag started from. The root ("") is
  // never moved, but the drop still counts as taken.
  const std::string folder = selectedFolder();
  if (folder.empty()) return true;
  try {
    app::moveArchiveFolder(core_, folder, into);
  } catch (const std::exception&) {
    // A move the file system refuses (into itself, name taken) changes nothing and says nothing.
  }
  // Reloaded even when the move failed, so the tree shows the folders as they now are.
  loadTree();
  return true;
}

bool ArchiveWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only the tree's viewport is handled. Drag events reach the viewport, not the tree, which is
  // why the filter sits there.
  if (watched != tree_->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const bool fromHere = drag->source() == list_ || drag->source() == tree_;
      // DragEnter is accepted wherever it enters, so Qt keeps sending DragMove events. DragMove is
      // accepted only over a node, which gives the cursor its drop or no-drop look.
      if (fromHere && (event->type() == QEvent::DragEnter || tree_->itemAt(drag->position().toPoint())))
        drag->acceptProposedAction();
      else
        drag->ignore();
      // Returning true keeps the event from the tree's own drag handling.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // Taken here, never by the tree itself, which would move its items on its own.
      if (dropOn(tree_->itemAt(drop->position().toPoint()), drop->source()))
        drop->acceptProposedAction();
      else
        drop->ignore();
      return true;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void ArchiveWindow::createFolder() {
  // The new folder goes under the current one. Parent "A" and name "B" create "A/B"; under the
  // root ("") the name alone is created.
  const std::string parent = selectedFolder();
  FolderNameDialog dialog(FolderNameDialog::Mode::Create, parent, this);
  if (dialog.exec() != QDialog::Accepted || dialog.name().empty()) return;
  try {
    app::createArchiveFolder(core_, parent.empty() ? dialog.name() : parent + "/" + dialog.name());
  } catch (const std::exception& e) {
    inform(this, texts::kCaptionAttention, e.what(), QMessageBox::Warning);
  }
  // Reloaded even after a failure, so the tree matches the folders as they are.
  loadTree();
}

void ArchiveWindow::renameFolder() {
  const std::string folder = selectedFolder();
  // The root cannot be renamed.
  if (folder.empty()) return;
  FolderNameDialog dialog(FolderNameDialog::Mode::Rename, folder, this);
  if (dialog.exec() != QDialog::Accepted || dialog.name().empty()) return;
  try {
    app::renameArchiveFolder(core_, folder, dialog.name());
  } catch (const std::exception&) {
    // A rename the file system refuses changes nothing and says nothing.
  }
  // The tree is reloaded whether or not the rename went through.
  loadTree();
}

void ArchiveWindow::deleteFolder() {
  const std::string folder = selectedFolder();
  // The root is excluded, and nothing is removed without a Yes.
  if (folder.empty() || !askYesNo(this, texts::kCaptionAttention, texts::kAskDeleteFolder, QMessageBox::Warning))
    return;
  try {
    app::removeArchiveFolder(core_, folder);
  } catch (const std::exception& e) {
    inform(this, texts::kCaptionAttention, e.what(), QMessageBox::Warning);
  }
  loadTree();
  // The list is cleared because the folder it showed may be the one removed or one inside it.
  list_->clear();
}

void ArchiveWindow::openMessage(QTreeWidgetItem* item) {
  // Same base-path rule as forwardMessage: the last five characters of the stored path are
  // dropped.
  if (!item || !openStored_) return;
  const std::string path = cp(item->data(0, kPathRole).toString());
  openStored_(path.substr(0, path.size() - 5));  // the base path, without ".pvlx"
}

FolderNameDialog::FolderNameDialog(Mode mode, std::string folder, QWidget* parent) : QDialog(parent) {
  setObjectName("folderNameDialog");
  const bool create = mode == Mode::Create;
  // In rename mode the title is followed by the full folder name. The field starts with the
  // folder's last segment when renaming, or with the default new name when creating.
  setWindowTitle(qs(create ? std::string(texts::kCreateFolderTitle) : std::string(texts::kRenameFolderTitle) + folder));
  auto* frame = new QGroupBox(qs(create ? texts::kCreateFolderFrame : texts::kRenameFolderFrame));
  field_ = new QLineEdit(qs(create ? texts::kNewFolderName : lastName(folder)));
  button_ = new QPushButton(qs(create ? texts::kCreateFolderButton : texts::kRenameFolderButton));
  auto* inner = new QVBoxLayout(frame);
  inner->addWidget(field_);
  inner->addWidget(button_, 0, Qt::AlignRight);
  (new QVBoxLayout(this))->addWidget(frame);
  connect(button_, &QPushButton::clicked, this, [this] {
    // The name is trimmed. An empty one rejects the dialog, so the caller sees a dialog that was
    // not accepted.
    const std::string name(text::trim(cp(field_->text())));
    if (name.empty()) {
      reject();
      return;
    }
    // A name ending in either suffix, in any case, makes the click do nothing: the dialog stays
    // open with the text as typed.
    if (text::endsWithIgnoreCase(name, "TE8P") || text::endsWithIgnoreCase(name, "FI8E")) return;
    name_ = name;
    accept();
  });
  // Enter in the field acts as a click on the button.
  connect(field_, &QLineEdit::returnPressed, button_, &QPushButton::click);
}

// Returns the dialog and hands back its tree through `tree`. The dialog is not deleted on close;
// the caller owns it.
QDialog* makeArchiveFolderChooser(app::Application& core, QWidget* parent, QTreeWidget** tree) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName("archiveFolderChooser");
  dialog->setWindowTitle(qs(texts::kChooserTitle));
  dialog->resize(380, 420);
  auto* frame = new QGroupBox(qs(texts::kChooserFrame));
  *tree = new QTreeWidget;
  (*tree)->setHeaderHidden(true);
  auto* button = new QPushButton(qs(texts::kChooserButton));
  (new QVBoxLayout(frame))->addWidget(*tree);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(frame);
  layout->addWidget(button, 0, Qt::AlignRight);
  auto* root = new QTreeWidgetItem(*tree, {qs(texts::kChooserRoot)});
  // The root node carries kArchiveRootMarker rather than a folder name; chooseArchiveFolder maps
  // it back to "".
  root->setData(0, kFolderRole, qs(app::kArchiveRootMarker));
  fillTree(root, app::archiveFolders(core),
           [](const app::ArchiveFolder& f) { return qs(lastName(f.name)); });
  (*tree)->expandAll();
  QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
  return dialog;
}

std::optional<std::string> chooseArchiveFolder(app::Application& core, QWidget* parent) {
  QTreeWidget* tree = nullptr;
  // The unique_ptr deletes the dialog, and the tree inside it, on return, so the tree is read
  // before that.
  std::unique_ptr<QDialog> dialog(makeArchiveFolderChooser(core, parent, &tree));
  // The button accepts, but closing the window any other way is treated the same.
  dialog->exec();  // whatever closed it, the selection counts
  const QTreeWidgetItem* item = tree->currentItem();
  // No current node, or a current node that is not selected, gives no choice at all.
  if (!item || !item->isSelected()) return std::nullopt;
  const std::string folder = cp(item->data(0, kFolderRole).toString());
  return folder == app::kArchiveRootMarker ? std::string() : folder;
}

}  // namespace plumeroc::ui
