/*
 * Drives the main window's start-up and settings saving. The constructor wires the paths, clock,
 * log, configuration, stored mail, presentation and transfers together. create(), then show() run
 * first; the first show loads the user lists, the configuration and the stored mail, then
 * finishLoading starts the timers. Ticks come back through onStatusTimer and onPurgeTimer.
 * Unreadable list files are reported through one box helper.
 */
#include "app/application.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <system_error>

#include "app/app_texts.h"
#include "config/config_texts.h"
#include "platform/file_io.h"
#include "store/store_layout.h"
#include "text/name_filters.h"

namespace plumeroc::app {
namespace {

constexpr std::string_view kConfIni = "conf.ini";
constexpr std::string_view kTempFolder = "temp/";

// A timer period of "RECOIS" or "ENVOIE" minutes. A hand-edited conf.ini may hold any number: a
// negative one stops the timer, a huge one waits as long as a timer can.
int minutesToMs(int minutes) {
  // The product is taken in long long so it cannot overflow int. 40000 minutes gives 2.4e9 ms,
  // clamped to 2147483647; 0 or any negative value gives 0, which stops the timer.
  const long long ms = static_cast<long long>(minutes) * 60000;
  return ms <= 0 ? 0 : static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

}  // namespace

// Members are initialised in declaration order. log_, storedMail_ and presentation_ read clock_,
// paths_ and configuration_, so those three must be declared before them.
Application::Application(platform::ProgramPaths paths, config::ScrambleKeys keys, platform::MainThread& mainThread,
                         UiCallbacks& ui, WorkerControl* workers, Clock clock)
    : paths_(std::move(paths)),
      mainThread_(mainThread),
      ui_(ui),
      clock_(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })),
      log_(paths_.programDir, clock_),
      configuration_(config::ConfigFiles{paths_.dataDir, paths_.userFolder, std::move(keys)}),
      storedMail_(configuration_.files().path(store::kDatabaseFileName),
                  configuration_.files().path(store::kLeftOnServerFileName),
                  [this](std::string_view path) { reportUnreadable(path); }),
      presentation_(paths_.dataDir, configuration_.configuration(), storedMail_, userData_, log_, ui_, clock_),
      transfers_(log_, presentation_.statusProgress(), workers) {}

Application::~Application() = default;

void Application::create() {
  log_.markTrace("Tform1 FormCreate");
  transfers_.flags().clear();
  platform::ensureDataDirectory(paths_);
  log_.ensureLogFile();
  // A missing conf.ini in the user folder alone marks a first start; it only sets firstStart_ and
  // logs a line.
  if (!platform::fileExists(configuration_.files().path(kConfIni))) {
    log_.logAndShow(std::string(texts::kFirstStart) + paths_.userFolder);
    firstStart_ = true;
  }
  platform::ensureDirectory(paths_.dataDir + std::string(store::kArchiveFolder) + "/");
}

void Application::show() {
  // Only the first show loads anything; later shows just mark the trace. The message windows are
  // shown again and the agenda timer is switched on at every call.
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
  // The heartbeat period itself, in ms, becomes the log line ("600000").
  log_.logAndShow(std::to_string(TimerState::kHeartbeatMs));
  presentation_.loadingWindow().visible = true;
  userData_.loadLists(configuration_.files(), log_, [this](std::string_view path) { reportUnreadable(path); });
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

bool Application::loadConfigurationAndStore() {
  log_.markTrace("Tform1 loadConfigurationAndStore");
  // database.OVT is read and indexed on a thread of its own while the configuration loads, the
  // tabs are made and the folders are listed. Nothing touches the catalogue before
  // awaitDatabase(), which also runs before anything else is reported, so that the reports keep
  // their order.
  storedMail_.startLoadingDatabase();
  storedMail_.loadLeftOnServer(now());

  log_.logAndShow(texts::kLoadingConfiguration);
  Progress& progress = presentation_.statusProgress();
  progress.set(0, 6);
  const config::LoadReport report = configuration_.load();
  // On failure the database wait comes first, so the failure boxes come after the loader's own
  // reports.
  if (!report.failures.empty()) storedMail_.awaitDatabase();
  for (const auto failure : report.failures) ui_.inform(texts::kCaptionAttention, failure, MessageIcon::Error);
  // Without conf.ini nothing from the settings is applied: the timers keep their periods and no
  // tabs are built, but finishLoading still runs and false is returned.
  if (!report.confIniFound) {
    storedMail_.awaitDatabase();
    progress.setPosition(6);
    log_.logAndShow(texts::kDefaultConfiguration);
    startupDone_ = true;
    finishLoading();
    return false;
  }

  const config::Settings& settings = configuration_.configuration().settings;
  startupAction_ = settings.startupAction;
  presentation_.tabs().setInformationTabShown(settings.showInformationTab);
  // A view state that fails to load is reported, and loading carries on with the tabs.
  try {
    presentation_.setViewState(loadViewState(configuration_.files().path(kViewStateFileName)));
  } catch (const std::exception&) {
    storedMail_.awaitDatabase();
    ui_.inform(texts::kCaptionAttention, config::texts::kLoadAccountsFailed, MessageIcon::Error);
  }

  presentation_.buildTabsAndLists();
  presentation_.loadingWindow().visible = true;
  presentation_.reloadOutbox();
  if (settings.spamFiltering) presentation_.fillSpamList();
  presentation_.fillAccountSummary();

  // Intervals are converted by minutesToMs, so a hand-edited negative or huge value cannot break
  // the timers.
  timers_.checkMs = minutesToMs(settings.checkIntervalMinutes);
  timers_.sendMs = minutesToMs(settings.sendIntervalMinutes);
  progress.setPosition(6);
  log_.logAndShow(texts::kConfigurationLoaded);
  finishLoading();
  return true;
}

void Application::finishLoading() {
  try {
    presentation_.updateRetrievalMenus();
  } catch (const std::exception&) {
    ui_.inform(texts::kCaptionAttention, texts::kMenuUpdateFailed, MessageIcon::Error);
  }
  const config::Configuration& config = configuration_.configuration();
  if (config.settings.cleanLeftoversAtStartup) {
    std::vector<std::string> userFolders, accountFolders;
    for (const auto& f : config.folders) userFolders.push_back(f.dirName);
    for (const auto& a : config.accounts) accountFolders.push_back(text::accountFolderName(a.server, a.user));
    Progress& progress = presentation_.loadingWindow().progress;
    // One step per user folder and per account folder, plus two. With 3 folders and 2 accounts,
    // the maximum is 7, and each cleanup callback advances one step without passing it.
    progress.set(0, static_cast<int>(userFolders.size() + accountFolders.size() + 2));
    store::startupCleanup(paths_.dataDir, userFolders, accountFolders, [&] { progress.step(); });
  }
  timers_.status = true;
  // The status timer is switched on and ticked once at once, so the information texts exist before
  // its first period.
  onStatusTimer();
  userData_.loadRules(configuration_.files(), [this](std::string_view path) { reportUnreadable(path); });
  timers_.startup = true;
  timers_.connection = true;
  timers_.purge = true;
  presentation_.loadingWindow().visible = false;
}

// Removes the temp folder, saves settings, then folders and accounts, and recomputes the timer
// periods from the saved settings so new intervals take effect at once. It returns true on every
// path that reaches its end.
bool Application::saveConfiguration() {
  log_.markTrace("Tform1 saveConfiguration");
  platform::removeTree(paths_.programDir + std::string(kTempFolder));
  log_.logAndShow(texts::kSavingConfiguration);
  Progress& progress = presentation_.statusProgress();
  progress.set(1, 5);
  configuration_.saveSettings();
  // Positions 2 and 3 are set back to back, so the bar moves by two steps here.
  progress.setPosition(2);
  progress.setPosition(3);
  configuration_.saveFoldersAndAccounts();
  progress.setPosition(4);
  const config::Settings& settings = configuration_.configuration().settings;
  timers_.checkMs = minutesToMs(settings.checkIntervalMinutes);
  timers_.sendMs = minutesToMs(settings.sendIntervalMinutes);
  progress.setPosition(5);
  log_.logAndShow(texts::kSaveDone);
  startupDone_ = true;
  log_.logOnly(texts::kSettingsSaved);
  return true;
}

// The refresh is given the number of open reading windows for the information tab.
void Application::onStatusTimer() { presentation_.refreshStatus(windows_.reading.size()); }

void Application::onPurgeTimer() {
  // At most one purge job is made: the purge flag is turned off before the job starts, and while
  // purge_ holds a job every tick returns here. The job's completion only sets purgeFinished_.
  if (!timers_.purge || purge_) return;
  timers_.purge = false;
  purge_ = std::make_unique<DatabasePurgeJob>(storedMail_.catalog(), mainThread_,
                                              [this](std::size_t) { purgeFinished_ = true; });
}

}  // namespace plumeroc::app
