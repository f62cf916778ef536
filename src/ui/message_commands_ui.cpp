/*
 * Connects the message lists' commands to the core. The constructor adds the send-all, archive and
 * search entries to the Messages menu and sets up the window-wide shortcuts, and addEntries fills
 * each list's context menu. Moves, transfers and deletions become requests handed to one
 * MoveRunner, which keeps each MessageMover alive until it reports completion and then drops it on
 * a later turn of the event loop. The archive and search windows are built on first use and reused
 * after that.
 */
#include "ui/message_commands_ui.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QShortcut>
#include <QTimer>

#include "app/message_list_commands.h"
#include "ui/antispam_texts.h"
#include "ui/archive_search_texts.h"
#include "ui/archive_window.h"
#include "ui/message_box.h"
#include "ui/message_list_view.h"
#include "ui/qt_text.h"
#include "ui/rule_wizard.h"
#include "ui/search_window.h"

namespace plumeroc::ui {

MoveRunner::MoveRunner(app::Application& core, QWidget* parent) : QObject(parent), core_(core), parent_(parent) {}

MoveRunner::~MoveRunner() = default;

void MoveRunner::run(app::MoveRequest request, std::function<void()> after) {
  try {
    // The empty slot is added before the mover is built, so a constructor that throws leaves one
    // empty entry behind, which the catch block pops.
    auto* const slot = &movers_.emplace_back();
    *slot = std::make_unique<app::MessageMover>(core_, std::move(request), app::MessageMover::Report{},
                                               [this, after = std::move(after)] {
                                                 if (after) after();
                                                 // Not from inside the task's own step.
                                                 QTimer::singleShot(0, this, [this] {
                                                   // Removes every finished mover and any empty slot,
                                                   // not just the one whose callback queued this call.
                                                   std::erase_if(movers_, [](const auto& m) { return !m || m->finished(); });
                                                 });
                                               });
  } catch (const std::invalid_argument& e) {
    // Nothing else is added between the emplace and here, so the entry popped is the empty slot
    // from above.
    movers_.pop_back();
    inform(parent_, texts::kCaptionAttention, e.what(), QMessageBox::Warning);
  }
}

MessageCommandsUi::MessageCommandsUi(app::Application& core, QMainWindow& window, QMenu& messagesMenu,
                                     std::function<MessageListView*()> currentView, std::function<void()> sendAll,
                                     std::function<void(const std::string&)> openStored,
                                     std::function<void(const std::string&)> forward)
    : QObject(&window),
      core_(core),
      window_(window),
      currentView_(std::move(currentView)),
      openStored_(std::move(openStored)),
      forward_(std::move(forward)),
      runner_(new MoveRunner(core, &window)) {
  QAction* all = messagesMenu.addAction(qs(texts::kSendAll));
  all->setObjectName("sendAll");
  connect(all, &QAction::triggered, this, [sendAll = std::move(sendAll)] { sendAll(); });
  messagesMenu.addSeparator();
  QAction* archives = messagesMenu.addAction(qs(texts::kOpenArchives));
  archives->setObjectName("openArchives");
  connect(archives, &QAction::triggered, this, [this] { openArchives(); });
  QAction* search = messagesMenu.addAction(qs(texts::kOpenSearch));
  search->setObjectName("openSearch");
  connect(search, &QAction::triggered, this, [this] { openSearch(); });

  // Each shortcut belongs to the window and acts on the current tab's list; it does nothing while
  // the current tab has no list.
  const auto shortcut = [&](QKeyCombination key, std::function<void(MessageListView&)> run) {
    auto* s = new QShortcut(QKeySequence(key), &window);
    connect(s, &QShortcut::activated, this, [this, run = std::move(run)] {
      if (MessageListView* view = currentView_()) run(*view);
    });
  };
  shortcut(Qt::CTRL | Qt::Key_R, [this](MessageListView& v) { moveSelected(app::MoveKind::Archive, v); });
  shortcut(Qt::CTRL | Qt::Key_N, [this](MessageListView& v) {
    // markSelected's last argument is false for unread (Ctrl+N) and true for read (Ctrl+L),
    // matching the context menu entries below.
    if (auto* list = v.listModel().list()) app::markSelected(core_, *list, v.selectedRows(), false);
  });
  shortcut(Qt::CTRL | Qt::Key_L, [this](MessageListView& v) {
    if (auto* list = v.listModel().list()) app::markSelected(core_, *list, v.selectedRows(), true);
  });
}

MessageCommandsUi::~MessageCommandsUi() = default;

void MessageCommandsUi::moveSelected(app::MoveKind kind, MessageListView& view, bool chooseFolder) {
  app::ListModel* list = view.listModel().list();
  if (!list || view.selectedRows().empty()) return;
  app::ArchiveFolderChooser chooser;
  // The chooser stays empty unless chooseFolder is set, and only the archive-chosen entry passes
  // true.
  if (chooseFolder) chooser = [this] { return chooseArchiveFolder(core_, &window_); };
  if (auto request = app::confirmMove(core_, kind, *list, view.selectedRows(), chooser))
    runner_->run(std::move(*request));
}

void MessageCommandsUi::addEntries(QMenu& menu, MessageListView& view) {
  app::ListModel* list = view.listModel().list();
  const bool selected = list && !view.selectedRows().empty();
  // Entries are inserted before the menu's current first action, so they land at its head in the
  // order they are added. On an empty menu the null anchor makes insertAction append them.
  QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().front();
  const auto add = [&](std::string_view caption, const char* name, std::function<void()> run, bool enabled,
                       QKeySequence key = {}) {
    auto* action = new QAction(qs(caption), &menu);
    action->setObjectName(name);
    // The key shown with an entry matches the window's shortcuts for Ctrl+N, Ctrl+L and Ctrl+R set
    // up in the constructor.
    action->setShortcut(key);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, std::move(run));
    menu.insertAction(first, action);
  };
  MessageListView* v = &view;
  // These lambdas fetch the list again when triggered. The entries are enabled only if a list and
  // a selection existed when the menu was built.
  add(texts::kMarkUnread, "markUnread", [this, v] { app::markSelected(core_, *v->listModel().list(), v->selectedRows(), false); },
      selected, QKeySequence(Qt::CTRL | Qt::Key_N));
  add(texts::kMarkRead, "markRead", [this, v] { app::markSelected(core_, *v->listModel().list(), v->selectedRows(), true); },
      selected, QKeySequence(Qt::CTRL | Qt::Key_L));
  add(texts::kToFavourites, "toFavourites", [this, v] { moveSelected(app::MoveKind::Favourites, *v); },
      selected && list != &core_.presentation().tabs().favourites());
  add(texts::kArchiveChosen, "archiveChosen", [this, v] { moveSelected(app::MoveKind::Archive, *v, true); }, selected);
  add(texts::kArchive, "archive", [this, v] { moveSelected(app::MoveKind::Archive, *v); }, selected,
      QKeySequence(Qt::CTRL | Qt::Key_R));
  add(texts::kDelete, "delete", [this, v] { moveSelected(app::MoveKind::Delete, *v); }, selected,
      QKeySequence(Qt::Key_Delete));
  add(texts::kBlockSender, "blockSender",
      [this, v] { app::blockSelectedSenders(core_, *v->listModel().list(), v->selectedRows()); }, selected);
  add(texts::kBlockSubject, "blockSubject",
      [this, v] { app::blockSelectedSubjects(core_, *v->listModel().list(), v->selectedRows()); }, selected);
  add(texts::kListRuleWizard, "ruleWizard",
      [this, v] { showRuleWizard(core_, app::ruleWizardInput(core_, *v->listModel().list(), v->selectedRows()), &window_); },
      selected);
  add(texts::kAddSenders, "addSenders",
      [this, v] { app::addSelectedSendersToContacts(core_, *v->listModel().list(), v->selectedRows()); }, selected);
  // The separator goes between the new entries and the ones already in the menu, so a menu that
  // was empty gets none.
  if (first) menu.insertSeparator(first);
}

void MessageCommandsUi::transfer(std::size_t target, app::ListModel& list, const std::vector<std::size_t>& rows) {
  if (auto request = app::transferRequest(core_, target, list, rows)) runner_->run(std::move(*request));
}

ArchiveWindow* MessageCommandsUi::archiveWindow() const { return archives_; }

SearchWindow* MessageCommandsUi::searchWindow() const { return search_; }

void MessageCommandsUi::openArchives() {
  // archives_ is a QPointer, so once the window has been destroyed it reads null and a new window
  // is built; the window is parented to the main window.
  if (!archives_) archives_ = new ArchiveWindow(core_, *runner_, openStored_, forward_, &window_);
  archives_->showAndLoad();
}

void MessageCommandsUi::openSearch() {
  if (!search_) search_ = new SearchWindow(core_, *runner_, openStored_, &window_);
  search_->show();
  search_->raise();
}

}  // namespace plumeroc::ui
