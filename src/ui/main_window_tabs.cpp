// The tabs of the main window and what they hold, drawn from the core's tab set: one page per
// tab in the core's order, rebuilt whenever the core builds its tabs again; the folder tree and
// the folder selector follow them.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <limits>

#include "app/list_commands.h"
#include "app/message_moves.h"
#include "ui/message_commands_ui.h"
#include "reading/reading_opener.h"
#include "ui/antispam_texts.h"
#include "ui/dialog_texts.h"
#include "ui/list_images.h"
#include "ui/imap_tab.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/rule_wizard.h"
#include "ui/spam_recovery_dialog.h"
#include "ui/tab_captions.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

// Handles the core's tab-set notices. ListsGoing only drops the pages; a later Rebuilt builds them
// anew. Captions and Visibility update the existing pages, or rebuild them if they no longer match
// the core.
void MainWindow::tabsChanged(app::TabSet::ChangeKind kind) {
  switch (kind) {
    case app::TabSet::ChangeKind::ListsGoing:
      // The account and folder lists are about to be destroyed: their views go first.
      releasePages();
      return;
    case app::TabSet::ChangeKind::Rebuilt:
      releasePages();
      buildPages();
      return;
    case app::TabSet::ChangeKind::Captions:
      applyCaptions();
      return;
    case app::TabSet::ChangeKind::Visibility:
      applyVisibility();
      return;
  }
}

// True only when the widget has as many pages as the core's set, and each page's object name
// equals the tab name at the same position.
bool MainWindow::pagesMatch() const {
  const app::TabSet& set = core_.presentation().tabs();
  if (static_cast<std::size_t>(tabs_->count()) != set.size()) return false;
  for (std::size_t i = 0; i < set.size(); ++i)
    if (tabs_->widget(static_cast<int>(i))->objectName() != qs(set[i].name)) return false;
  return true;
}

void MainWindow::releasePages() {
  // The current page's name is kept in currentTab_, so that buildPages can select the same tab
  // again.
  if (tabs_->currentWidget()) currentTab_ = cp(tabs_->currentWidget()->objectName());
  // Blocking signals keeps currentChanged from firing for each removal, which would refresh the
  // selector and synchronise IMAP tabs that are being deleted.
  const QSignalBlocker blocker(tabs_);
  // views_ is emptied first, so listView can never return a view that is about to be deleted.
  views_.clear();
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    // removeTab does not delete the page. Deleting it here also deletes the list views it holds.
    delete page;
  }
}

// Adds one page per tab in the core's order, each named after its tab. A tab is made current when
// its name equals currentTab_; otherwise the widget keeps whichever page it made current. The
// refreshes follow once every page exists.
void MainWindow::buildPages() {
  const app::TabSet& set = core_.presentation().tabs();
  {
    const QSignalBlocker blocker(tabs_);
    for (std::size_t i = 0; i < set.size(); ++i) {
      const app::Tab& t = set[i];
      QWidget* page = makePage(t);
      page->setObjectName(qs(t.name));
      // The text is left empty here. showCaptions fills it once every page is added, because it
      // returns early while the count differs from the set.
      const int index = tabs_->addTab(page, tabIcon(t.image), QString());
      tabs_->setTabVisible(index, t.visible);
      if (t.name == currentTab_) tabs_->setCurrentIndex(index);
    }
  }
  showCaptions();
  rebuildFolderTree();
  refreshFolderSelector();
  refreshInformation();
  refreshActivity();
}

// Picks how the list behaves from the tab kind. Information, and any kind that leaves the switch,
// gets the information page.
QWidget* MainWindow::makePage(const app::Tab& tab) {
  // A page holds its list, so that both keep their names (tab "k58i" + F, list "k59i" + F).
  const auto listPage = [this](app::ListModel& list, ListUse use) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeList(list, use, page));
    return page;
  };
  switch (tab.kind) {
    case app::TabKind::ServerListing:
      return listPage(*tab.list, ListUse::ServerListing);
    case app::TabKind::AccountSummary:
      return listPage(*tab.list, ListUse::Plain);
    case app::TabKind::Spam:
      return listPage(*tab.list, ListUse::Spam);
    case app::TabKind::Outbox:
      return listPage(*tab.list, ListUse::Outbox);
    case app::TabKind::NewMessages:
    case app::TabKind::Favourites:
    case app::TabKind::Pop3Account:
    case app::TabKind::UserFolder:
      return listPage(*tab.list, ListUse::Messages);
    case app::TabKind::ImapAccount:
      return makeImapPage(tab);
    case app::TabKind::Information:
      break;
  }
  return makeInformationPage();
}

// Builds a list view and gives it the actions of its use. Every use except Outbox can sort; Plain
// gets sorting only. The view goes into views_ so that listView can find it and releasePages can
// forget it.
MessageListView* MainWindow::makeList(app::ListModel& list, ListUse use, QWidget* parent) {
  auto* view = new MessageListView(list, {}, parent);
  MessageListView::Actions actions;
  // The outbox rows stand at the index of their item's path: that list keeps its order.
  if (use != ListUse::Outbox)
    actions.sort = [this, &list](std::size_t column) { core_.presentation().sortList(list, column); };
  if (use == ListUse::Messages) {
    actions.open = [this, view] { openRow(*view); };
    actions.menu = [this, view](QPoint at) { listMenu(*view, at); };
  } else if (use == ListUse::ServerListing) {
    actions.deleteKey = [this, view] {
      const auto rows = view->selectedRows();
      // The Delete key acts only when server operations exist and at least one row is selected.
      if (auto* ops = core_.transfers().serverOperations(); ops && !rows.empty()) ops->deleteSelected(rows);
    };
    actions.menu = [this, view](QPoint at) { listingMenu(*view, at); };
  } else if (use == ListUse::Spam) {
    actions.menu = [this, view](QPoint at) { spamListMenu(core_, messageCommands_->mover(), *view, at, this); };
  } else if (use == ListUse::Outbox) {
    actions.open = [this, view] { openOutboxRow(*view); };
    actions.deleteKey = [this, view] { app::deleteOutboxItems(core_, view->selectedRows()); };
    actions.menu = [this, view](QPoint at) { outboxMenu(*view, at); };
  }
  view->setActions(std::move(actions));
  views_.push_back(view);
  return view;
}

// Both lists are created without a parent and handed to the ImapTab, together with imap_ as it is
// at this moment.
QWidget* MainWindow::makeImapPage(const app::Tab& tab) {
  return new ImapTab(core_, tab, imap_, makeList(*tab.list, ListUse::Messages, nullptr),
                     makeList(*tab.serverList, ListUse::Plain, nullptr));
}

// Keeps the operations pointer. Existing pages are rebuilt so that IMAP pages made earlier receive
// it; with no pages yet, buildPages will pass it later.
void MainWindow::watchImap(app::ImapOperations& operations) {
  imap_ = &operations;
  if (tabs_->count() == 0) return;
  releasePages();
  buildPages();
}

QWidget* MainWindow::makeInformationPage() {
  // Scrolled, so that the page does not set the main window's least height.
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* page = new QWidget;
  scroll->setWidget(page);
  infoHeaders_ = new QLabel(page);
  infoTabs_ = new QLabel(page);
  infoSlowdown_ = new QLabel(page);
  infoOpenMails_ = new QLabel(page);
  auto* activity = new QGroupBox(page);
  auto* activityLayout = new QVBoxLayout(activity);
  const std::array<std::string_view, 4> captions = {texts::kActivityCheck, texts::kActivityRetrieve,
                                                    texts::kActivitySend, texts::kActivityDelete};
  // The boxes follow the order check, retrieve, send, delete, which matches the running array in
  // refreshActivity that ticks them.
  for (std::size_t i = 0; i < captions.size(); ++i) {
    auto* box = new QCheckBox(qs(captions[i]), activity);
    // They show what runs; the user does not tick them.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    activityLayout->addWidget(box);
    activity_[i] = box;
  }
  auto* stop = new QPushButton(toolIcon(ToolImage::Stop), qs(texts::kToolStop), page);
  stop->setObjectName("informationStop");
  stop->setToolTip(qs(texts::kToolStopHint));
  connect(stop, &QPushButton::clicked, this, [this] { stopEverything(); });
  infoStop_ = stop;
  auto* layout = new QVBoxLayout(page);
  for (QLabel* label : {infoHeaders_.data(), infoTabs_.data(), infoSlowdown_.data(), infoOpenMails_.data()})
    layout->addWidget(label);
  layout->addWidget(activity);
  layout->addWidget(makeTransferPanel(page));
  layout->addWidget(stop, 0, Qt::AlignLeft);
  layout->addStretch(1);
  return scroll;
}

// Every tab is to fit the window's width, names shortened as far as need be (tab_captions.h); until
// the tabs are on screen only the longest names are.
void MainWindow::showCaptions() {
  // Does nothing while the page count differs from the core's set, as happens mid-rebuild.
  const app::TabSet& set = core_.presentation().tabs();
  if (static_cast<std::size_t>(tabs_->count()) != set.size()) return;
  std::vector<TabCaption> captions;
  for (std::size_t i = 0; i < set.size(); ++i) {
    const QString caption = qs(set[i].caption);
    TabCaption parts = splitCaption(caption);
    parts.hasIcon = !tabs_->tabIcon(static_cast<int>(i)).isNull();
    parts.visible = set[i].visible;
    captions.push_back(std::move(parts));
    // The tool tip keeps the full caption, and refreshFolderSelector reads the caption back from
    // it.
    if (tabs_->tabToolTip(static_cast<int>(i)) != caption) tabs_->setTabToolTip(static_cast<int>(i), caption);
  }
  const QStringList shown =
      fittedTabTexts(*tabs_->tabBar(), captions, tabs_->isVisible() ? tabs_->width() : std::numeric_limits<int>::max());
  // The captions are refreshed every second: a tab is only touched when its text changes.
  for (int i = 0; i < shown.size(); ++i)
    if (tabs_->tabText(i) != shown[i]) tabs_->setTabText(i, shown[i]);
}

// Rebuilds every page when the pages no longer match the core's tabs; otherwise it renames them in
// place.
void MainWindow::applyCaptions() {
  if (!pagesMatch()) {
    releasePages();
    buildPages();
    return;
  }
  showCaptions();
  refreshFolderSelector();
}

void MainWindow::applyVisibility() {
  if (!pagesMatch()) {
    releasePages();
    buildPages();
    return;
  }
  const app::TabSet& set = core_.presentation().tabs();
  // Visibility is applied before showCaptions, which fits the captions by the visible flags.
  for (std::size_t i = 0; i < set.size(); ++i) tabs_->setTabVisible(static_cast<int>(i), set[i].visible);
  showCaptions();
  const auto view = static_cast<std::size_t>(core_.presentation().viewState().view);
  if (view < viewActions_.size()) viewActions_[view]->setChecked(true);
  refreshFolderSelector();
}

// Lists the visible tabs in order, each item holding its tab index. When the same tabs appear in
// the same order, the items are only renamed; otherwise the box is cleared and refilled. Signals
// are blocked, so the refill and reselection emit nothing.
void MainWindow::refreshFolderSelector() {
  if (!folderSelector_) return;
  const QSignalBlocker blocker(folderSelector_);
  std::vector<int> shown;
  for (int i = 0; i < tabs_->count(); ++i)
    if (tabs_->isTabVisible(i)) shown.push_back(i);
  bool same = static_cast<std::size_t>(folderSelector_->count()) == shown.size();
  for (std::size_t k = 0; same && k < shown.size(); ++k)
    same = folderSelector_->itemData(static_cast<int>(k)).toInt() == shown[k];
  // Captions change every second: the items are only renamed, so that an open list stays open.
  if (!same) folderSelector_->clear();
  // The box is as wide as its least contents; a longer caption is shortened in its name.
  const QFontMetrics metrics = folderSelector_->fontMetrics();
  // With the minimum contents length of 24 set in buildToolBars and an 'x' 7 pixels wide, room is
  // 168 pixels.
  const int room = folderSelector_->minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('x'));
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const int tab = shown[k];
    const QString caption = tabs_->tabToolTip(tab);
    const QString text = shortenedCaption(metrics, caption, room);
    if (same)
      folderSelector_->setItemText(static_cast<int>(k), text);
    else
      folderSelector_->addItem(tabs_->tabIcon(tab), text, tab);
    folderSelector_->setItemData(static_cast<int>(k), caption, Qt::ToolTipRole);
    // When the current tab is hidden, no item matches, and the box keeps whatever selection Qt
    // left.
    if (tab == tabs_->currentIndex()) folderSelector_->setCurrentIndex(static_cast<int>(k));
  }
}

namespace {

// Builds the tree from the core's nodes recursively. Each item holds its tab index in UserRole, or
// -1 for a node with no tab. A node with children is always expanded.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<app::TreeNode>& nodes) {
  for (const app::TreeNode& node : nodes) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, qs(node.caption));
    item->setToolTip(0, qs(node.caption));  // the tree is narrow
    item->setData(0, Qt::UserRole, node.tab ? static_cast<int>(*node.tab) : -1);
    addNodes(item, tree, node.children);
    item->setExpanded(node.expanded || !node.children.empty());
  }
}

// The child indices from the roots down to the item, as the core names a node.
std::vector<std::size_t> nodePath(QTreeWidgetItem* item) {
  // Walks up to the root, inserting each index at the front. The second child of the third
  // top-level item gives {2, 1}.
  std::vector<std::size_t> path;
  for (; item; item = item->parent()) {
    const int index = item->parent() ? item->parent()->indexOfChild(item) : item->treeWidget()->indexOfTopLevelItem(item);
    path.insert(path.begin(), static_cast<std::size_t>(index));
  }
  return path;
}

}  // namespace

void MainWindow::rebuildFolderTree() {
  // The whole tree is cleared and redrawn, so expansion changes made by the user are lost.
  tree_->clear();
  addNodes(nullptr, tree_, core_.presentation().folderTree());
}

void MainWindow::connectFolderTree() {
  // A double click moves to a tab only when the stored index exists and is visible; nodes holding
  // -1 are ignored.
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const int tab = item->data(0, Qt::UserRole).toInt();
    if (tab >= 0 && tab < tabs_->count() && tabs_->isTabVisible(tab)) tabs_->setCurrentIndex(tab);
  });
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    QTreeWidgetItem* item = tree_->itemAt(at);
    QMenu menu;
    QAction* hide = menu.addAction(qs(texts::kTreeHide));
    hide->setEnabled(item != nullptr);
    QAction* all = menu.addAction(qs(texts::kTreeShowAll));
    QAction* chosen = menu.exec(tree_->viewport()->mapToGlobal(at));
    // Hide acts on the node under the cursor, not on the selection. Its path goes to the core, and
    // the tree is then redrawn.
    if (chosen == hide && item) {
      core_.presentation().hideTreeNode(nodePath(item));
      rebuildFolderTree();
    } else if (chosen == all) {
      core_.presentation().showAllTreeNodes();
      rebuildFolderTree();
    }
  });
}

void MainWindow::refreshInformation() {
  // Does nothing until the information page has been built.
  if (!infoHeaders_) return;
  const app::InformationTexts& info = core_.presentation().information();
  infoHeaders_->setText(qs(info.headers));
  infoTabs_->setText(qs(info.tabs));
  infoSlowdown_->setText(qs(info.slowdown));
  infoOpenMails_->setText(qs(info.openMails));
}

MessageListView* MainWindow::listView(const app::ListModel& list) const {
  // A linear search; the result is null when no view shows the list.
  for (MessageListView* view : views_)
    if (view->listModel().list() == &list) return view;
  return nullptr;
}

void MainWindow::openRow(MessageListView& view) {
  const auto rows = view.selectedRows();
  app::ListModel* list = view.listModel().list();
  if (rows.empty() || !list) return;
  core_.log().logAndShow(texts::kReadingMessage);
  std::vector<std::string> messages;
  // A row beyond the list's size gets an empty path, so it is neither marked nor opened.
  for (std::size_t row : rows) messages.push_back(row < list->size() ? list->row(row).messagePath : std::string());
  // Every selected row is marked read, as the mark-read command does; the first one opens.
  std::vector<std::string> known;
  std::copy_if(messages.begin(), messages.end(), std::back_inserter(known), [](const auto& m) { return !m.empty(); });
  app::markMessages(core_, known, true);
  // Only the first selected row opens, and only if its path is known.
  if (messages.front().empty()) return;
  const std::string base = reading::basePathOf(messages.front());
  // When no opening callback is set, the container path is only logged.
  if (messageWindows.openStored)
    messageWindows.openStored(base);
  else
    core_.log().logOnly(std::string(texts::kWouldOpen) + reading::containerPath(base));
}

void MainWindow::listMenu(MessageListView& view, QPoint at) {
  app::ListModel* list = view.listModel().list();
  if (!list) return;
  const auto rows = view.selectedRows();
  QMenu menu;
  QAction* open = menu.addAction(qs(texts::kListOpen));
  open->setEnabled(!rows.empty());
  // The view is captured by reference; menu.exec below runs the menu before this function returns.
  connect(open, &QAction::triggered, this, [this, &view] { openRow(view); });
  QAction* forward = menu.addAction(qs(texts::kListForward));
  forward->setObjectName("forwardEntry");
  forward->setEnabled(!rows.empty() && list != &core_.presentation().tabs().outbox());
  connect(forward, &QAction::triggered, this, [this, &view] { forwardRow(view); });
  QMenu* transfer = menu.addMenu(qs(texts::kListTransfer));
  transfer->setObjectName("transferMenu");
  for (const app::MenuEntry& entry : core_.presentation().transferMenus()) {
    QAction* action = transfer->addAction(qs(entry.caption));
    action->setObjectName(qs(entry.name));
    // list and rows are captured by value as the menu opens, so the transfer acts on the rows
    // selected at that moment.
    connect(action, &QAction::triggered, this, [this, list, rows, target = entry.target] {
      if (messageWindows.transfer) messageWindows.transfer(target, *list, rows);
    });
  }
  // Never from the new messages; the other lists once a row is chosen and moving exists.
  transfer->setEnabled(list != &core_.presentation().tabs().newMessages() && !rows.empty() && messageWindows.transfer &&
                       !core_.presentation().transferMenus().empty());
  messageCommands_->addEntries(menu, view);
  menu.exec(at);
}

void MainWindow::listingMenu(MessageListView& view, QPoint at) {
  const auto rows = view.selectedRows();
  app::ServerOperations* ops = core_.transfers().serverOperations();
  QMenu menu;
  QAction* remove = menu.addAction(qs(texts::kListingDelete));
  remove->setEnabled(ops && !rows.empty());
  QAction* blockTitle = menu.addAction(qs(texts::kListingBlockTitle));
  blockTitle->setEnabled(!rows.empty());
  QAction* blockSender = menu.addAction(qs(texts::kListingBlockSender));
  blockSender->setEnabled(!rows.empty());
  QAction* wizard = menu.addAction(qs(texts::kListingRuleWizard));
  wizard->setEnabled(!rows.empty());
  QAction* selected = menu.addAction(qs(texts::kListingRetrieveSelected));
  selected->setEnabled(ops && !rows.empty());
  QAction* all = menu.addAction(qs(texts::kListingRetrieveAll));
  all->setEnabled(ops && !core_.presentation().tabs().serverListing().empty());
  QAction* chosen = menu.exec(at);
  // Blocking titles or senders and the rule wizard need no server operations. Deleting and
  // retrieving return when ops is null, and when the menu was dismissed, chosen is null.
  if (chosen == blockTitle) return app::blockListingTitles(core_, rows);
  if (chosen == blockSender) return app::blockListingSenders(core_, rows);
  if (chosen == wizard) {
    showRuleWizard(core_, app::listingRuleWizardInput(core_, rows), this);
    return;
  }
  if (!ops || !chosen) return;
  if (chosen == remove)
    ops->deleteSelected(rows);
  else if (chosen == selected)
    ops->retrieveSelected(rows);
  else if (chosen == all)
    ops->retrieveAll();
}

}  // namespace plumeroc::ui
