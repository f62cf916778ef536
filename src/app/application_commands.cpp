// Commands on the lists and the tick handlers of the main window's timers.
#include "app/app_texts.h"
#include "app/application.h"
#include "app/list_loading.h"
#include "app/status_refresh.h"
#include "text/case.h"

namespace plumeroc::app {

void Application::sortList(ListModel& list, std::size_t column) {
  sortByHeaderClick(list, column, sortDirection_, log_);
}

void Application::setTabView(TabView view) {
  viewState_.view = view;
  tabs_.applyView(view);
}

bool Application::hideTreeNode(const std::vector<std::size_t>& path) {
  return app::hideTreeNode(tree_, path, viewState_.hiddenNodes);
}

void Application::showAllTreeNodes() {
  viewState_.hiddenNodes.clear();
  rebuildTree();
}

bool Application::registerStoredMessage(const StoredMessage& m) {
  const store::TVENCODE& record = m.record;
  if (!database_.mailexistedansdatabase(record.path)) database_.databaseencode(record);
  const std::string key = PathIndex::key(record.identifier, record.date);
  if (!pathIndex_.holds(key, record.path)) pathIndex_.add(key, record.path);

  const ListRow row = messageRow(record, loadedOnText(now()));
  const std::string_view folder = m.targetFolder.empty() ? std::string_view(record.origin) : m.targetFolder;
  ListModel* list = nullptr;
  for (const auto& target : transferTargets_)
    if (text::equalsIgnoreCase(target.folder, folder)) {
      list = target.list;
      break;
    }
  if (list) {
    list->append(row);
    sortByDate(*list, sortDirection_, log_);
  }
  tabs_.newMessages().append(
      {row.caption,
       row.icon,
       {record.identifier, m.server, m.user, record.date, record.subject, record.sender, record.recipients,
        m.receptionText}});
  return list != nullptr;
}

void Application::onStatusTimer() {
  const StatusRefresh refresh = refreshStatus(tabs_, config_.settings, windows_.reading.size());
  information_ = refresh.information;
  newMailIcon_ = refresh.newMailIcon;
}

void Application::onPurgeTimer() {
  if (!timers_.purge || purge_) return;
  timers_.purge = false;
  purge_ = std::make_unique<DatabasePurgeJob>(database_, mainThread_, [this](std::size_t) { purgeFinished_ = true; });
}

}  // namespace plumeroc::app
