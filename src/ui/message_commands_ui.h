#pragma once
// The windows' side of the commands on stored messages: the mover tasks they start, the lists'
// context menu entries and shortcuts (Ctrl+R archive, Ctrl+N unread, Ctrl+L read), and the ways
// into the archive and search windows.
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/message_moves.h"

class QMainWindow;

namespace plumeroc::ui {

class MessageListView;
class ArchiveWindow;
class SearchWindow;

// Runs mover tasks and keeps them until they end.
class MoveRunner final : public QObject {
 public:
  MoveRunner(app::Application& core, QWidget* parent);
  ~MoveRunner() override;
  // Starts the task; `after` runs on the main thread once every message is done. A refused
  // target is shown in a box.
  void run(app::MoveRequest request, std::function<void()> after = {});

 private:
  app::Application& core_;
  QWidget* parent_;
  std::vector<std::unique_ptr<app::MessageMover>> movers_;
};

class MessageCommandsUi final : public QObject {
 public:
  // `currentView`: the message list of the current tab, if it has one. `messagesMenu`: the
  // main window's "Messages" menu, which gets "&Envoyer tout" and the ways into the archive and
  // the search windows.
  MessageCommandsUi(app::Application& core, QMainWindow& window, QMenu& messagesMenu,
                    std::function<MessageListView*()> currentView, std::function<void()> sendAll,
                    std::function<void(const std::string& basePath)> openStored,
                    std::function<void(const std::string& basePath)> forward);
  ~MessageCommandsUi() override;

  // The message entries at the head of a list's context menu, enabled as the list and its
  // selection allow.
  void addEntries(QMenu& menu, MessageListView& view);
  // "&Transferer" entry `target` for the selected rows of `list`.
  void transfer(std::size_t target, app::ListModel& list, const std::vector<std::size_t>& rows);
  void openArchives();
  void openSearch();
  MoveRunner& mover() { return *runner_; }
  ArchiveWindow* archiveWindow() const;
  SearchWindow* searchWindow() const;

 private:
  void moveSelected(app::MoveKind kind, MessageListView& view, bool chooseFolder = false);

  app::Application& core_;
  QMainWindow& window_;
  std::function<MessageListView*()> currentView_;
  std::function<void(const std::string&)> openStored_;
  std::function<void(const std::string&)> forward_;
  MoveRunner* runner_;
  QPointer<ArchiveWindow> archives_;
  QPointer<SearchWindow> search_;
};

}  // namespace plumeroc::ui
