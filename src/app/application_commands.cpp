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
  store::TVENCODE record;
  record.readFlag = "0";
  record.identifier = m.identifier;
  record.date = m.dateText;
  record.sender = m.sender;
  record.recipients = m.recipients;
  record.subject = m.subject;
  record.path = m.containerPath;
  record.origin = m.accountFolder;
  record.attachments = m.hasAttachments ? "1" : "0";
  record.priority = m.priority;
  record.notification = "00";
  if (!database_.mailexistedansdatabase(m.containerPath)) database_.databaseencode(record);
  const std::string key = PathIndex::key(m.identifier, m.dateText);
  if (!pathIndex_.holds(key, m.containerPath)) pathIndex_.add(key, m.containerPath);

  const ListRow row = messageRow(record, loadedOnText(now()));
  const std::string_view folder = m.targetFolder.empty() ? std::string_view(m.accountFolder) : m.targetFolder;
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
       {m.identifier, m.server, m.user, m.dateText, m.subject, m.sender, m.recipients, m.receptionText}});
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
