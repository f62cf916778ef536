#pragma once
// The main window over a real application core, on a data directory a test prepares: accounts,
// folders and stored messages made from their formats.
#include <memory>
#include <string>

#include "app/app_fixture.h"
#include "app/application.h"
#include "config/configuration.h"
#include "platform/file_io.h"
#include "store/database_line.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/qt_main_thread.h"
#include "ui/qt_ui_callbacks.h"

namespace plumeroc::testing {

class CoreFixture {
 public:
  CoreFixture() { app::testing::useUtc(); }
  ~CoreFixture() {
    // The window lets go of the core's models before they go.
    window.reset();
    core.reset();
  }

  std::string data(std::string_view name = {}) const { return dir.path() + "jean/" + std::string(name); }
  config::ConfigFiles files() const { return {data(), "jean", config::ScrambleKeys::defaults()}; }

  // Two accounts (POP3 "Bob", IMAP "Al"), a user folder "Travail", messages in each, one of
  // them listed in database.OVT, and one outbox item.
  void prepareStore(bool outboxItem = false) {
    config::Configuration c;
    c.settings.checkIntervalMinutes = 3;
    c.settings.folderTreeOnLeft = true;
    c.settings.toolBarWithText = true;
    config::Account pop;
    pop.server = "pop.example.org";
    pop.user = "bob";
    pop.name = "Bob";
    config::Account imap;
    imap.server = "imap.example.org";
    imap.user = "al";
    imap.name = "Al";
    imap.protocol = config::MailProtocol::Imap;
    c.accounts = {pop, imap};
    c.folders = {{"Travail", "travail"}};
    platform::ensureDirectory(data());
    config::saveConfiguration(files(), c);

    using app::testing::writeContainer;
    writeContainer(data("popRexampleRorgbob/a.pvlx"),
                   {.identifier = "1", .subject = "urgent", .date = "Tue, 8 Dec 2026 10:00:00 +0000", .priority = 1});
    writeContainer(data("popRexampleRorgbob/c.pvlx"),
                   {.identifier = "3", .subject = "Bilan", .date = "Wed, 9 Dec 2026 09:00:00 +0000"});
    writeContainer(data("imapRexampleRorgal/d.pvlx"), {.identifier = "4"});
    writeContainer(data("travail/e.pvlx"), {.identifier = "5", .attachment = true});
    const auto line = store::encodeDatabaseLine(
        app::testing::record(data("popRexampleRorgbob/b.pvlx"), "2", "01/12/2026 08:00:00"));
    writeContainer(data("popRexampleRorgbob/b.pvlx"), {.identifier = "2"});
    writeBytes(data("database.OVT"), line + "\r\n");
    if (outboxItem) {
      writeBytes(data("BOITEENVOI/o.mail"), "From: moi@example.org\r\nTo: toi@example.org\r\nSubject: envoi\r\n\r\n");
      writeBytes(data("BOITEENVOI/o.pack"), "   0");
    }
  }

  // The core and its window, through the first showing.
  void start(app::WorkerControl* workers = nullptr) {
    core = std::make_unique<app::Application>(platform::ProgramPaths{dir.path(), "jean", "jean", data()},
                                              config::ScrambleKeys::defaults(), mainThread, callbacks, workers);
    core->create();
    window = std::make_unique<ui::MainWindow>(*core);
    callbacks.setWindow(window.get(), [w = window.get()] { w->showAttention(); });
  }
  void startAndLoad(app::WorkerControl* workers = nullptr) {
    start(workers);
    window->loadAtFirstShowing();
    window->setStartupDone();
  }

  TempDir dir;
  ui::QtMainThread mainThread;
  ui::QtUiCallbacks callbacks;
  std::unique_ptr<app::Application> core;
  std::unique_ptr<ui::MainWindow> window;
};

}  // namespace plumeroc::testing
