#include "app/application.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <system_error>

#include "app/app_texts.h"
#include "app/list_loading.h"
#include "app/message_moves.h"
#include "app/status_refresh.h"
#include "config/config_texts.h"
#include "config/text_list_file.h"
#include "contacts/contact_file.h"
#include "platform/file_io.h"
#include "store/container_mover.h"
#include "store/store_layout.h"
#include "text/match_list.h"
#include "text/name_filters.h"

namespace plumeroc::app {
namespace {

constexpr std::string_view kConfIni = "conf.ini";
constexpr std::string_view kTemplatesFile = "reponse.dat";
constexpr std::string_view kContactsFile = "carnadr.dat";
constexpr std::string_view kAgendaFile = "calendar.dat";
constexpr std::string_view kAntispamFile = "antispam.dat";
constexpr std::string_view kRulesFile = "rule.ovt";
constexpr std::string_view kTempFolder = "temp/";

// A timer period of "RECOIS" or "ENVOIE" minutes. A hand-edited conf.ini may hold any number: a
// negative one stops the timer, a huge one waits as long as a timer can.
int minutesToMs(int minutes) {
  const long long ms = static_cast<long long>(minutes) * 60000;
  return ms <= 0 ? 0 : static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

}  // namespace

Application::Application(platform::ProgramPaths paths, config::ScrambleKeys keys, platform::MainThread& mainThread,
                         UiCallbacks& ui, WorkerControl* workers, Clock clock)
    : paths_(std::move(paths)),
      files_{paths_.dataDir, paths_.userFolder, std::move(keys)},
      mainThread_(mainThread),
      ui_(ui),
      workers_(workers),
      clock_(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })),
      log_(paths_.programDir, clock_) {}

Application::~Application() = default;

void Application::create() {
  log_.markTrace("Tform1 FormCreate");
  flags_.clear();
  platform::ensureDataDirectory(paths_);
  log_.ensureLogFile();
  if (!platform::fileExists(files_.path(kConfIni))) {
    log_.logAndShow(std::string(texts::kFirstStart) + paths_.userFolder);
    firstStart_ = true;
  }
  platform::ensureDirectory(paths_.dataDir + std::string(store::kArchiveFolder) + "/");
}

void Application::show() {
  if (!startupDone_) {
    firstShowing();
  } else {
    log_.markTrace("Tform1 FormShow");
  }
  showMessageWindows();
  timers_.agenda = true;
}

void Application::firstShowing() {
  log_.markTrace("Tform1 FormShow");
  // The welcome window (first start) is the window's to show; it has been told by now.
  firstStart_ = false;
  log_.logAndShow(std::to_string(TimerState::kHeartbeatMs));
  loading_.visible = true;
  loadUserLists();
  loadConfigurationAndStore();
  startupDone_ = true;
}

void Application::showMessageWindows() {
  for (auto& entry : windows_.reading) entry.second->show();
  for (auto* window : windows_.compose) window->show();
}

void Application::reportUnreadable(std::string_view path) {
  ui_.inform(texts::kCaptionAttention, std::string(texts::kUnreadableFile) + std::string(path), MessageIcon::Error);
}

void Application::loadUserLists() {
  // Each loader throws, and changes nothing, when its file is there but cannot be read.
  const auto load = [&](std::string_view file, const auto& step) {
    try {
      step();
    } catch (const std::exception&) {
      reportUnreadable(files_.path(file));
    }
  };
  load(kTemplatesFile, [&] { templates_ = filtering::loadTemplates(files_.path(kTemplatesFile)); });
  load(kContactsFile, [&] { contacts::loadContactFile(files_.path(kContactsFile), contacts_); });
  load(kAgendaFile, [&] { agenda_ = contacts::loadCalendar(files_.path(kAgendaFile)); });
  load(kAntispamFile, [&] { filtering::loadAntispamLists(paths_.dataDir, antispam_); });
}

bool Application::loadConfigurationAndStore() {
  log_.markTrace("Tform1 loadConfigurationAndStore");
  // database.OVT is read and indexed on a thread of its own while the configuration loads, the
  // tabs are made and the folders are listed. Nothing touches the catalogue before
  // awaitDatabase(), which also runs before anything else is reported, so that the reports keep
  // their order.
  databaseLoading_ = std::async(std::launch::async, [this, path = files_.path(store::kDatabaseFileName)] {
    return catalog_.loadFile(path);
  });
  const std::string leftPath = files_.path(store::kLeftOnServerFileName);
  leftOnServerLoaded_ = true;
  if (platform::fileExists(leftPath)) {
    const auto content = platform::readFile(leftPath);
    if (content) {
      leftOnServer_.load(*content, now());
    } else {
      leftOnServerLoaded_ = false;
      awaitDatabase();
      reportUnreadable(leftPath);
    }
  }

  log_.logAndShow(texts::kLoadingConfiguration);
  statusProgress_.set(0, 6);
  const config::LoadReport report = config::loadConfiguration(files_, config_);
  if (!report.failures.empty()) awaitDatabase();
  for (const auto failure : report.failures) ui_.inform(texts::kCaptionAttention, failure, MessageIcon::Error);
  if (!report.confIniFound) {
    awaitDatabase();
    statusProgress_.setPosition(6);
    log_.logAndShow(texts::kDefaultConfiguration);
    startupDone_ = true;
    finishLoading();
    return false;
  }

  const config::Settings& settings = config_.settings;
  startupAction_ = settings.startupAction;
  tabs_.setInformationTabShown(settings.showInformationTab);
  try {
    viewState_ = loadViewState(files_.path(kViewStateFileName));
  } catch (const std::exception&) {
    awaitDatabase();
    ui_.inform(texts::kCaptionAttention, config::texts::kLoadAccountsFailed, MessageIcon::Error);
  }

  buildTabsAndLists();
  loading_.visible = true;
  reloadOutbox();
  if (settings.spamFiltering) {
    const text::MatchList noExemptions;
    ListLoadContext context{paths_.dataDir, catalog_,     log_,      ui_,          sortDirection_, loading_.progress,
                            settings,       noExemptions, contacts_, storedCount_, now()};
    fillSpamList(context, tabs_.spamList());
  }
  fillAccountSummary();

  timers_.checkMs = minutesToMs(settings.checkIntervalMinutes);
  timers_.sendMs = minutesToMs(settings.sendIntervalMinutes);
  statusProgress_.setPosition(6);
  log_.logAndShow(texts::kConfigurationLoaded);
  finishLoading();
  return true;
}

void Application::awaitDatabase() {
  if (!databaseLoading_.valid()) return;
  databaseLoaded_ = databaseLoading_.get();
  if (!databaseLoaded_) reportUnreadable(files_.path(store::kDatabaseFileName));
}

void Application::finishLoading() {
  try {
    updateRetrievalMenus();
  } catch (const std::exception&) {
    ui_.inform(texts::kCaptionAttention, texts::kMenuUpdateFailed, MessageIcon::Error);
  }
  const config::Settings& settings = config_.settings;
  if (settings.cleanLeftoversAtStartup) {
    std::vector<std::string> userFolders, accountFolders;
    for (const auto& f : config_.folders) userFolders.push_back(f.dirName);
    for (const auto& a : config_.accounts) accountFolders.push_back(text::accountFolderName(a.server, a.user));
    loading_.progress.set(0, static_cast<int>(userFolders.size() + accountFolders.size() + 2));
    store::startupCleanup(paths_.dataDir, userFolders, accountFolders, [&] { loading_.progress.step(); });
  }
  timers_.status = true;
  onStatusTimer();
  try {
    rules_ = filtering::loadRules(files_.path(kRulesFile));
  } catch (const std::exception&) {
    reportUnreadable(files_.path(kRulesFile));
  }
  timers_.startup = true;
  timers_.connection = true;
  timers_.purge = true;
  loading_.visible = false;
}

bool Application::saveConfiguration() {
  log_.markTrace("Tform1 saveConfiguration");
  platform::removeTree(paths_.programDir + std::string(kTempFolder));
  log_.logAndShow(texts::kSavingConfiguration);
  statusProgress_.set(1, 5);
  config::saveSettingsFile(files_, config_.settings);
  statusProgress_.setPosition(2);
  statusProgress_.setPosition(3);
  config::saveUserFolders(files_.path("dossier.ini"), files_.keys.folders, config_.folders);
  config::saveTextList(files_.path("ConfSmtp.cof"), config_.identities);
  config::saveAccountsFile(files_, config_.accounts);
  statusProgress_.setPosition(4);
  timers_.checkMs = minutesToMs(config_.settings.checkIntervalMinutes);
  timers_.sendMs = minutesToMs(config_.settings.sendIntervalMinutes);
  statusProgress_.setPosition(5);
  log_.logAndShow(texts::kSaveDone);
  startupDone_ = true;
  log_.logOnly(texts::kSettingsSaved);
  return true;
}

void Application::buildTabsAndLists() {
  log_.markTrace("Tform1 windcompte");
  if (tabs_.hasDynamicTabs()) removeDynamicTabs();
  log_.logAndShow(texts::kBuildingTabs);
  const config::Settings& settings = config_.settings;
  // Before the tree and the targets are made, so that the tab indices they keep stay true.
  tabs_.setSpamTab(settings.spamFiltering);
  for (std::size_t i = 0; i < config_.folders.size(); ++i) {
    const Tab& t = tabs_.addUserFolderTab(config_.folders[i], i);
    if (store::isMessageFolderName(t.folder)) platform::ensureDirectory(store::messageFolder(paths_.dataDir, t.folder));
  }
  for (std::size_t i = 0; i < config_.accounts.size(); ++i) {
    const Tab& t = tabs_.addAccountTab(config_.accounts[i], i);
    if (store::isMessageFolderName(t.folder)) platform::ensureDirectory(store::messageFolder(paths_.dataDir, t.folder));
  }
  transferTargets_ = transferTargets(tabs_, config_.accounts);
  transferMenus_ = transferMenuEntries(transferTargets_);
  fillLists();
  loading_.visible = false;
  tabs_.applyView(viewState_.view);
  rebuildTree();
  tabs_.rebuilt();
}

void Application::fillLists() {
  // Each folder is listed once: the listings give the stored-message count (the progress bar's
  // maximum and the clean-up's store size) before any list is filled.
  std::vector<const Tab*> folderTabs;
  std::vector<std::string> folderNames;
  const auto listFolder = [&](const Tab& t) {
    folderTabs.push_back(&t);
    folderNames.push_back(t.folder);
  };
  for (const auto& t : tabs_.tabs())
    if (t.kind == TabKind::Pop3Account || t.kind == TabKind::ImapAccount) listFolder(t);
  for (const auto& t : tabs_.tabs())
    if (t.kind == TabKind::UserFolder) listFolder(t);
  for (const auto& t : tabs_.tabs())
    if (t.kind == TabKind::Favourites) listFolder(t);
  if (store::hasInterruptedMoves(paths_.dataDir)) {  // a crash cut moves short: finished before listing
    awaitDatabase();
    finishInterruptedMoves(paths_.dataDir, catalog_);
  }
  auto containers = folderContainers(paths_.dataDir, folderNames);
  // Before the loading window hears of the progress: the desktop handles events as it repaints
  // that window, and nothing may reach the catalogue while the load runs.
  awaitDatabase();
  storedCount_ = 0;
  for (const auto& c : containers) storedCount_ += c.size();
  loading_.progress.set(0, static_cast<int>(storedCount_));

  const text::MatchList exemptions(config_.cleanupExceptions);
  ListLoadContext context{paths_.dataDir,   catalog_,   log_,      ui_,          sortDirection_, loading_.progress,
                          config_.settings, exemptions, contacts_, storedCount_, now()};
  for (std::size_t i = 0; i < folderTabs.size(); ++i) {
    const Tab& tab = *folderTabs[i];
    if (tab.kind == TabKind::Pop3Account || tab.kind == TabKind::ImapAccount) {
      const config::Account& a = config_.accounts[tab.index];
      log_.logAndShow(std::string(texts::kLoadingAccountMails) + a.server + " : " + a.user);
    } else if (tab.kind == TabKind::Favourites) {
      log_.logAndShow(texts::kLoadingFavourites);
    }
    fillMessageList(context, *tab.list, std::move(containers[i]), tab.folder);
  }
}

void Application::removeDynamicTabs() {
  log_.markTrace("Tform1 Killwind");
  log_.logAndShow(texts::kRemovingTabs);
  transferMenus_.clear();
  transferTargets_.clear();
  tabs_.removeDynamicTabs();
}

void Application::updateRetrievalMenus() { retrievalMenus_ = retrievalMenuEntries(config_.accounts); }

void Application::reloadOutbox() { fillOutboxList(paths_.dataDir, tabs_.outbox(), outboxPaths_); }

void Application::fillAccountSummary() {
  std::vector<ListRow> rows;
  for (const auto& a : config_.accounts) rows.push_back({a.server, -1, {a.user, "", "", ""}});
  tabs_.accountSummary().assign(std::move(rows));
}

void Application::rebuildTree() { tree_ = buildFolderTree(tabs_, viewState_.hiddenNodes); }

}  // namespace plumeroc::app
