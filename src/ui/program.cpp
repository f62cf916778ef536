#include "ui/program.h"

#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/socket.h>
#include <unistd.h>

#include "app/application.h"
#include "app/outside_request.h"
#include "app/transfer_operations.h"
#include "config/configuration.h"
#include "config/scramble.h"
#include "platform/connectivity.h"
#include "platform/network_manager_dial_up.h"
#include "platform/message_file_type.h"
#include "platform/file_io.h"
#include "platform/program_paths.h"
#include "platform/registry_store.h"
#include "platform/single_instance.h"
#include "compose/outbox_writer.h"
#include "reading/reading_opener.h"
#include "text/case.h"
#include "text/cp1252.h"
#include "ui/compose_window.h"
#include "ui/error_box.h"
#include "ui/forward_dialog.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/message_view.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_main_thread.h"
#include "ui/qt_text.h"
#include "ui/qt_ui_callbacks.h"
#include "ui/reading_window.h"
#include "ui/repair_window.h"
#include "ui/secured_windows.h"
#include "ui/startup_windows.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {
namespace {

// PLUMEROC_TRACE_FILE names a file that receives one line per start and per request handed
// over: what tests and the screenshot tool wait for instead of guessing with delays.
void trace(std::string_view line) {
  const char* path = std::getenv("PLUMEROC_TRACE_FILE");
  if (!path || !*path) return;
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line << '\n';
}

// The end of the session arrives as SIGTERM (or SIGHUP); the handler only wakes the event loop.
int signalPipe[2] = {-1, -1};
void onTerminate(int) {
  const char byte = 1;
  (void)!::write(signalPipe[1], &byte, 1);
}

void writeRegistry(platform::RegistryStore& registry, std::string_view name, std::string_view value) {
  try {
    registry.write(platform::kProgramRegistryKey, name, value);
  } catch (const std::exception&) {
    // Start-up and shutdown go on without the values.
  }
}

std::string programFilePath() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : platform::fromNativePath(exe);
}

// The lists and the requests from outside open their messages in reading windows. A message
// file from outside is read from its copy in the program directory (a copy that fails leaves
// whatever the directory holds under that name, as before).
void connectMessageWindows(MainWindow& window, app::Application& core, reading::ReadingServices& services) {
  window.messageWindows.openStored = [&services](const std::string& basePath) {
    reading::openStoredMessage(services, basePath, readingWindowFactory());
  };
  window.messageWindows.reply = [&services](const std::string& basePath) {
    reading::openStoredMessage(services, basePath, readingWindowFactory(), true);
  };
  window.messageWindows.forward = [&core, &window](const std::string& basePath) {
    ForwardWindows(core, &window).forwardFromList(basePath);
  };
  window.messageWindows.openFile = [&core, &services](const std::string& path) {
    const std::string copy = app::messageFileCopyPath(core.paths().programDir, path);
    const std::string basePath = reading::basePathOf(copy);
    bool open = false;
    for (const auto& entry : core.windows().reading) open = open || entry.first == basePath;
    if (!open && copy != path) {
      try {
        platform::removeFile(copy);
        platform::copyFileNoReplace(path, copy);
      } catch (const std::exception&) {
      }
    }
    reading::openStoredMessage(services, basePath, readingWindowFactory());
  };
}

// "mailto:" links and files handed to the program open a compose window, addressed or with the
// files attached.
void connectComposeWindows(MainWindow& window, ComposeWindows& compose) {
  window.messageWindows.newMessage = [&compose] { compose.newMessage(); };
  window.messageWindows.compose = [&compose](const app::OutsideRequest& request) {
    ComposeWindow* opened = compose.open();
    if (request.kind == app::OutsideRequest::Kind::WriteTo) {
      opened->setRecipients(request.to);
      opened->setSubject(request.subject);
      opened->setWindowFlag(Qt::WindowStaysOnTopHint);
    } else {
      opened->setSubject(std::string(texts::kSendFilesSubject));
      for (const auto& file : request.files) opened->attachFile(file);
    }
    opened->show();
  };
}

}  // namespace

int runPlumeroc(int argc, char** argv, std::function<void(MainWindow&)> afterStart) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(text::utf8ToCp1252(argv[i]));
  const std::string first = arguments.empty() ? std::string() : arguments[0];

  platform::ProgramPaths paths = platform::currentProgramPaths();
  platform::ensureDirectory(paths.programDir);

  // One instance per user: a later launch hands its request over and ends.
  platform::SingleInstance::Outcome outcome{};
  auto instance = platform::SingleInstance::claim(platform::instanceSocketPath(paths.programDir),
                                                  platform::requestTextFromArguments(arguments), outcome);
  if (outcome == platform::SingleInstance::Outcome::HandedOver) return 0;
  if (!instance) {
    std::fputs("plumeroc: the running instance did not answer\n", stderr);
    return 1;
  }

  // The reading windows' web view needs its scheme and shared contexts before the application.
  prepareMessageViews();
  PlumerocApplication application(argc, argv);
  QApplication::setApplicationName(qs(texts::kProgramName));
  QApplication::setApplicationDisplayName(qs(texts::kProgramName));
  QApplication::setQuitOnLastWindowClosed(false);  // closing the window only hides it

  if (first == "safemode") {
    // Repair mode: the repair window alone, nothing else loaded; a repair ends the process.
    RepairWindow repair(paths, {paths.dataDir, paths.userFolder, config::ScrambleKeys::forProgramDirectory(paths.programDir)},
                        true, endProgramNow);
    repair.exec();
    return 0;
  }
  if (argc > 0 && std::string_view(argv[0]).find("maj.exe") != std::string_view::npos) return 0;

  const bool reduce = text::trim(first) == "reduce";
  std::unique_ptr<QSplashScreen> splash = makeSplash();
  if (!reduce) {
    splash->show();
    QApplication::processEvents();
  }

  // The values other programs read to find the running instance.
  auto registry = platform::RegistryStore::forProgramDirectory(paths.programDir);
  writeRegistry(registry, "handle", std::to_string(::getpid()));
  writeRegistry(registry, "app", "\"" + programFilePath() + "\"");
  writeRegistry(registry, "isrunning", "true");
  struct NotRunningAtEnd {
    platform::RegistryStore& registry;
    ~NotRunningAtEnd() { writeRegistry(registry, "isrunning", "false"); }
  } notRunningAtEnd{registry};
  application.setSupportAddress(supportAddress(registry));
  platform::removeFile(paths.programDir + "maj.exe");

  QtMainThread mainThread;
  QtUiCallbacks callbacks;
  app::Application core(paths, config::ScrambleKeys::forProgramDirectory(paths.programDir), mainThread, callbacks);
  core.create();
  // Whatever way this function ends, the listener stops before the main thread it posts to.
  struct StopListening {
    std::unique_ptr<platform::SingleInstance>& instance;
    ~StopListening() { instance.reset(); }
  } stopListening{instance};
  // The server operations: the check, retrieval, deletion and sending threads and their starters.
  platform::SystemConnectivity connectivity;
  app::TransferOperations transfers(core, mainThread, callbacks, connectivity);
  // The connection the automatic work brings up when the settings ask for it.
  platform::NetworkManagerDialUp network;
  app::DialUpManager dialUp(core.log(), mainThread, network, core.config().configuration().settings);
  transfers.setDialUp(&dialUp);
  struct ForgetDialUp {
    app::TransferOperations& transfers;
    ~ForgetDialUp() { transfers.setDialUp(nullptr); }
  } forgetDialUp{transfers};
  // The IMAP tabs' operations, which end before the core.
  app::ImapOperations imap(core, mainThread, callbacks, {});
  // The compose windows queue into the outbox; "send now" sends the one item at once.
  compose::OutboxWriter outbox;
  ComposeServices composeServices{core, [&transfers](const std::string& mailPath) { transfers.sendItem(mailPath); }, {}, {}};
  ComposeWindows composeWindows(composeServices);
  SecuredWindows securedWindows;
  reading::ReadingServices readingServices{core, callbacks, &composeWindows, &securedWindows, &outbox, {}, {}};
  MainWindow window(core);
  callbacks.setWindow(&window, [&window] { window.showAttention(); });
  connectMessageWindows(window, core, readingServices);
  connectComposeWindows(window, composeWindows);
  window.watchNewMail(transfers.models().newMail);
  window.watchTransfers(transfers);
  window.watchImap(imap);
  window.watchDialUp(dialUp, connectivity);
  callbacks.setJunkAssistant([&window] { window.showJunkAssistant(); });
  callbacks.setRuleReports([&window] { window.showRuleReports(); });
  window.messageWindows.openOutbox = [&readingServices](const std::string& mailPath) {
    reading::openOutboxItem(readingServices, mailPath, readingWindowFactory());
  };
  window.requestObserver = [&window](const std::string& request) {
    trace("request:" + request);
    trace(window.isVisible() && !window.isMinimized() ? "forward:shown" : "forward:hidden");
  };

  // The end of the session: everything stops at once.
  std::unique_ptr<QSocketNotifier> terminate;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
    terminate = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(terminate.get(), &QSocketNotifier::activated, &window, [&window] { window.endSession(); });
    std::signal(SIGTERM, onTerminate);
    std::signal(SIGHUP, onTerminate);
  }

  // The first showing: everything is loaded in the program's order, then the welcome window of
  // a first start, the command line, the start-up password.
  const bool firstStart = core.firstStart();
  window.loadAtFirstShowing();
  // Stored-message files open here from the file managers; the desktop may refuse, silently.
  try {
    platform::registerMessageFileType(programFilePath());
  } catch (const std::exception&) {
  }
  splash->finish(&window);
  splash.reset();
  if (firstStart && !window.sessionEnding()) {
    trace("welcome");
    window.runWelcome();
  }
  // A session that ended during the start leaves at once.
  if (window.sessionEnding()) return 0;
  if (app::commandLineRequest(arguments)) trace("command line:" + platform::requestTextFromArguments(arguments));
  window.handleCommandLine(arguments);
  const config::Settings& settings = core.config().configuration().settings;
  if (settings.askStartupPassword && !checkStartupPassword(paths.userFolder, settings.startupPassword, nullptr))
    return window.sessionEnding() ? 0 : 1;
  window.setStartupDone();

  if (reduce) {
    window.startReduced();
  } else {
    window.show();
  }
  core.runStartupAction();
  // Requests of later launches were received and held while the program started (a launch only
  // waits a few seconds for its answer); they are handled from now on.
  instance->listen([&mainThread, &window](std::string request) {
    mainThread.post([&window, request = std::move(request)] { window.handleRequest(request); });
  });
  trace(reduce ? "ready:reduce" : "ready");
  if (afterStart) QTimer::singleShot(0, &window, [&window, afterStart] { afterStart(window); });

  const int code = QApplication::exec();
  instance.reset();  // no request arrives any more
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  terminate.reset();
  for (int& fd : signalPipe)
    if (fd >= 0) ::close(std::exchange(fd, -1));
  mainThread.shutDown();
  return code;
}

}  // namespace plumeroc::ui
