#pragma once
// The program's main window without its pixels (`MainWindow`): the owner of the application's
// parts, made and ended in the order their references need, and the life cycle that runs them
// (the start-up loading, the showings, the close, the end of the session, the settings window's
// opening and closing, the timers' tick handlers).
//
//   ConfigurationStore  the configuration and its files
//   UserData            templates, address book, agenda, anti-spam lists, filter rules
//   StoredMail          the message catalogue, the left-on-server list, the stored count
//   Presentation        tabs, lists, tree, menus as data, view state, gauges (reads the three above)
//   Transfers           operation flags, task queue, IMAP operations, worker control, stops
//
// References go one way, down that table: the configuration, the user's lists and the stored mail
// know none of the others; the presentation reads them; the transfers write the log and the
// status gauge only. The transfer side (TransferOperations) reaches every part through the
// Application. What the core must show modally goes through UiCallbacks.
#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/activity_log.h"
#include "app/app_state.h"
#include "app/configuration_store.h"
#include "app/database_purge_job.h"
#include "app/presentation.h"
#include "app/stored_mail.h"
#include "app/transfers.h"
#include "app/ui_callbacks.h"
#include "app/user_data.h"
#include "platform/main_thread.h"
#include "platform/program_paths.h"

namespace plumeroc::app {

// What the close of the main window came to; the window acts on it.
enum class CloseOutcome {
  HiddenToTray,    // a plain close: the window goes to the tray
  QuitAbandoned,   // the user said no, or sending was started instead
  ShowStopWindow,  // operations run: open the stop window with them ticked
  Quit,            // end the process (exit code 0)
  EndNow,          // the session ends: end the process at once
};

class Application {
 public:
  using Clock = std::function<std::time_t()>;

  // `workers` may be null until the engine exists: stops and starts then do nothing.
  Application(platform::ProgramPaths paths, config::ScrambleKeys keys, platform::MainThread& mainThread,
              UiCallbacks& ui, WorkerControl* workers = nullptr, Clock clock = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // ---- The main window's life ----
  // Start-up: data directory, LOG.OVT, the first-start check, ARCHIVE/.
  void create();
  // The first showing loads everything in the program's order; later ones only show
  // the open message windows again. On a first start (firstStart()) the window shows its welcome
  // window before calling this; the first showing clears the flag.
  void show();
  // The close: saves the view state and the identifier lists, then hides to the tray or, when a
  // quit was requested, goes through the quit questions.
  CloseOutcome close();
  // Hides every open reading and compose window (the close, and the reduction to the tray);
  // the next showing shows them again.
  void hideMessageWindows();
  // The end of the desktop session: database.OVT is saved and the process must end at once.
  void endSession();

  // ---- Configuration ----
  // Loads the database, the configuration and everything built from it; false when conf.ini was
  // missing and the defaults were taken.
  bool loadConfigurationAndStore();
  // Writes conf.ini, dossier.ini, ConfSmtp.cof and confpop3.ini. Throws
  // std::system_error when a file cannot be written (the error reaches the error report).
  bool saveConfiguration();

  // ---- The settings window ----
  // Before it opens: while a check or a retrieval runs, or an IMAP operation is registered, the
  // user is asked whether to stop them (and they are stopped); false when the user said no.
  bool beforeSettings();
  // After it closed and saved (through saveConfiguration): the retrieval menus again and, when the
  // accounts, the folders or the window's layout changed, the tabs.
  void afterSettings(bool rebuildTabs);

  // ---- Timers (the windows call these on each tick) ----
  // Every second: tab captions and information texts.
  void onStatusTimer();
  // After a minute: starts the database purge once and stops.
  void onPurgeTimer();
  // The purge ran to its end (its result is in the database).
  bool purgeFinished() const { return purgeFinished_; }

  // ---- The parts ----
  ConfigurationStore& config() { return configuration_; }
  const ConfigurationStore& config() const { return configuration_; }
  UserData& userData() { return userData_; }
  StoredMail& storedMail() { return storedMail_; }
  Presentation& presentation() { return presentation_; }
  const Presentation& presentation() const { return presentation_; }
  Transfers& transfers() { return transfers_; }
  const Transfers& transfers() const { return transfers_; }

  // ---- What every part shares ----
  const platform::ProgramPaths& paths() const { return paths_; }
  // The thread that owns all this; workers reach it through sync().
  platform::MainThread& mainThread() { return mainThread_; }
  ActivityLog& log() { return log_; }
  // The modal questions and messages of the commands.
  UiCallbacks& ui() { return ui_; }
  const TimerState& timers() const { return timers_; }
  WindowRegistries& windows() { return windows_; }

  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }
  bool startupDone() const { return startupDone_; }
  bool firstStart() const { return firstStart_; }
  bool sessionEnding() const { return sessionEnding_; }
  // "startth": what to start once loading is done (0 nothing, 1 a check, 2 a retrieval).
  int startupAction() const { return startupAction_; }
  // Once the start is over (welcome window, start-up password): "startth" 1 runs one automatic
  // check, 2 the retrieval of every account, through the server operations.
  void runStartupAction();

 private:
  void firstShowing();
  void showMessageWindows();
  void finishLoading();
  CloseOutcome quitPath();
  void reportUnreadable(std::string_view path);
  std::time_t now() const { return clock_(); }

  platform::ProgramPaths paths_;
  platform::MainThread& mainThread_;
  UiCallbacks& ui_;
  Clock clock_;
  ActivityLog log_;

  // In the order of their references: each part is made after, and ended before, what it reads.
  ConfigurationStore configuration_;
  UserData userData_;
  StoredMail storedMail_;
  Presentation presentation_;
  Transfers transfers_;

  WindowRegistries windows_;
  TimerState timers_;

  bool quitRequested_ = false;
  bool startupDone_ = false;
  bool firstStart_ = false;
  bool sessionEnding_ = false;
  int startupAction_ = 0;

  bool purgeFinished_ = false;
  // Last: it is ended first, while everything its steps touch still exists.
  std::unique_ptr<DatabasePurgeJob> purge_;
};

}  // namespace plumeroc::app
