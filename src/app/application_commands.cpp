// Commands on the lists and the tick handlers of the main window's timers.
#include "app/app_texts.h"
#include "app/application.h"
#include "app/list_loading.h"
#include "app/status_refresh.h"
#include "text/case.h"

namespace plumeroc::app {

// The direction is the one the dated insert in registerStoredMessage also follows, so a new row
// lands where the current sort puts it.
void Application::sortList(ListModel& list, std::size_t column) {
  sortByHeaderClick(list, column, sortDirection_, log_);
}

void Application::setTabView(TabView view) {
  viewState_.view = view;
  tabs_.applyView(view);
}

// A hidden node is kept in the view state's hidden list; showAllTreeNodes empties that list and
// rebuilds the tree.
bool Application::hideTreeNode(const std::vector<std::size_t>& path) {
  return app::hideTreeNode(tree_, path, viewState_.hiddenNodes);
}

void Application::showAllTreeNodes() {
  viewState_.hiddenNodes.clear();
  rebuildTree();
}

// The message gets two rows. One is inserted by date into the list of the first transfer target
// whose folder matches, case aside. The other carries the server, the user and the reception text
// and is appended to the new messages tab. Returns false when no target matched; only the tab row
// then exists.
bool Application::registerStoredMessage(const store::StoredMessage& message, const Arrival& arrival) {
  catalog_.add(message);
  ListRow row = messageRow(message, loadedOnText(now()));
  ListRow arrived{row.caption,
                  row.icon,
                  {row.subItems[0], arrival.server, arrival.user, row.subItems[1], message.subject, message.sender,
                   message.recipients, arrival.receptionText},
                  message.path};
  ListModel* list = nullptr;
  for (const auto& target : transferTargets_)
    if (text::equalsIgnoreCase(target.folder, arrival.folder)) {
      list = target.list;
      break;
    }
  if (list) insertByDate(*list, std::move(row), sortDirection_, log_);
  tabs_.newMessages().append(std::move(arrived));
  return list != nullptr;
}

void Application::onStatusTimer() {
  const StatusRefresh refresh = refreshStatus(tabs_, config_.settings, windows_.reading.size());
  information_ = refresh.information;
  newMailIcon_ = refresh.newMailIcon;
}

void Application::onPurgeTimer() {
  // Runs at most once: the flag is cleared here, and an existing job blocks a second start.
  if (!timers_.purge || purge_) return;
  timers_.purge = false;
  purge_ = std::make_unique<DatabasePurgeJob>(catalog_, mainThread_, [this](std::size_t) { purgeFinished_ = true; });
}

}  // namespace plumeroc::app
