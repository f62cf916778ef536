/*
 * Drives Application end to end over a temporary data directory, a headless main thread, scripted
 * dialog answers and fake workers, IMAP activity and windows. Most tests build the store with
 * prepareStore, then run create and show through start. They check the tabs, lists, menus, timers
 * and log that the start produces. Later steps exercise close and quit dialogs, the settings
 * window, saving, message registration and the background purge. Assertions read the log oldest
 * first through logMessages and inOrder, and read the files on disk back through readBytes and the
 * loaders.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <limits>
#include <mutex>

#include "app_fixture.h"
#include "config/config_texts.h"
#include "config/text_list_file.h"
#include "platform/file_io.h"
#include "store/left_on_server.h"

namespace plumeroc::app {
namespace {

using namespace plumeroc::app::testing;

// The log's messages, oldest first, without their dates.
std::vector<std::string> logMessages(const ActivityLog& log) {
  // The log keeps its lines newest first, so they are walked in reverse. The 7 skips the " ----> "
  // marker, leaving only the message text after the timestamp.
  std::vector<std::string> out;
  for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it)
    out.push_back(it->substr(it->find(" ----> ") + 7));
  return out;
}

// Whether `wanted` appear in `all` in this order.
bool inOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
  // Subsequence test: other lines may sit between the wanted ones. For example, {a, x, b} contains
  // {a, b} but not {b, a}.
  std::size_t next = 0;
  for (const auto& line : all)
    if (next < wanted.size() && line == wanted[next]) ++next;
  return next == wanted.size();
}

// Records each stop in call order and counts sending starts, so tests can check which operations a
// command ended.
class FakeWorkers final : public WorkerControl {
 public:
  std::vector<Operation> stopped;
  int sendingStarted = 0;
  void stop(Operation op) override { stopped.push_back(op); }
  void startSending() override { ++sendingStarted; }
};

// Idle exactly when not running, and stopAll clears running. This lets a test set up an IMAP
// operation that is active until the core stops it.
class FakeImap final : public ImapActivity {
 public:
  bool idle() const override { return !running; }
  void stopAll() override { running = false; }
  bool running = false;
};

// Every window writes "verb name" into one shared vector, so the order of show, hide and close
// across several windows can be asserted.
class FakeWindow final : public MessageWindow {
 public:
  FakeWindow(std::string name, std::vector<std::string>& events) : name_(std::move(name)), events_(events) {}
  void show() override { events_.push_back("show " + name_); }
  void hide() override { events_.push_back("hide " + name_); }
  void closeWithoutAsking() override { events_.push_back("close " + name_); }

 private:
  std::string name_;
  std::vector<std::string>& events_;
};

class Core : public ::testing::Test {
 protected:
  void SetUp() override { useUtc(); }

  // Paths under the user's data folder "bob/" inside the temporary directory; no argument gives
  // the folder itself.
  std::string data(std::string_view name = {}) const { return dir.path() + "bob/" + std::string(name); }

  // Two accounts (POP3 and IMAP), one user folder, messages in each, a favourite, an outbox item.
  void prepareStore() {
    // The intervals of 3 and 7 minutes later show up as timer periods of 180000 and 420000 ms.
    config::ConfigFiles files{data(), "bob", config::ScrambleKeys::defaults()};
    config::Configuration c;
    c.settings.checkIntervalMinutes = 3;
    c.settings.sendIntervalMinutes = 7;
    c.settings.spamFiltering = true;
    config::Account pop;
    pop.server = "pop.example.org";
    pop.user = "bob";
    pop.name = "Bob";
    config::Account imap;
    imap.server = "imap.example.org";
    imap.user = "al";
    imap.name = "Al";
    imap.protocol = config::MailProtocol::Imap;
    // The POP account comes first and the IMAP account second, which fixes the order of their
    // tabs, menus and summary rows.
    c.accounts = {pop, imap};
    c.folders = {{"Travail", "travail"}};
    platform::ensureDirectory(data());
    config::saveConfiguration(files, c);

    // Priority 1 makes this row's caption "1" and its colour red in the account list.
    writeContainer(data("popRexampleRorgbob/a.pvlx"), {.identifier = "1", .priority = 1});
    writeContainer(data("popRexampleRorgbob/b.pvlx"), {.identifier = "2"});
    writeContainer(data("imapRexampleRorgal/c.pvlx"), {.identifier = "3"});
    writeContainer(data("travail/d.pvlx"), {.identifier = "4"});
    writeContainer(data("FAVORIS/e.pvlx"), {.identifier = "5"});
    writeContainer(data("SPAM/f.pvlx"), {.identifier = "6"});
    plumeroc::testing::writeBytes(data("BOITEENVOI/o.mail"),
                                  "From: moi@example.org\r\nTo: toi@example.org\r\nSubject: envoi\r\n\r\n");
    plumeroc::testing::writeBytes(data("BOITEENVOI/o.pack"), "   0");
    // Only b.pvlx has a database line. The other containers are read directly, which marks the
    // catalogue changed at start.
    const auto line = store::encodeDatabaseLine(record(data("popRexampleRorgbob/b.pvlx"), "2", "01/12/2026 08:00:00"));
    plumeroc::testing::writeBytes(data("database.OVT"), line + "\r\n");
    // Two left-on-server lines: the start keeps only the first.
    plumeroc::testing::writeBytes(data("ontheserveur.OVT"),
                                  "08/12/2026 10:00:00Sujet120\r\n01/01/2026 10:00:00Vieux99\r\n");
  }

  std::unique_ptr<Application> start() {
    // The clock is fixed to kNow. create runs before show, as every test here does.
    auto app = std::make_unique<Application>(platform::ProgramPaths{dir.path(), "bob", "bob", data()},
                                             config::ScrambleKeys::defaults(), mainThread, ui, &workers,
                                             [] { return kNow; });
    app->create();
    app->show();
    return app;
  }

  plumeroc::testing::TempDir dir;
  platform::HeadlessMainThread mainThread;
  ScriptedUi ui;
  FakeWorkers workers;
};

TEST_F(Core, AnEmptyDataDirectoryStartsWithTheDefaults) {
  // No worker control, and no prepareStore: the empty data directory is what makes this a first
  // start.
  Application app(platform::ProgramPaths{dir.path(), "bob", "bob", data()}, config::ScrambleKeys::defaults(),
                  mainThread, ui, nullptr, [] { return kNow; });
  app.create();
  EXPECT_TRUE(app.firstStart());
  EXPECT_TRUE(platform::directoryExists(data("ARCHIVE")));
  EXPECT_TRUE(platform::fileExists(dir.file("LOG.OVT")));
  app.show();

  EXPECT_TRUE(app.startupDone());
  EXPECT_TRUE(inOrder(logMessages(app.log()),
                      {"Premier d\xE9marrage pour l'utilisateur bob", "600000",
                       "Chargement de la configuration de plumeroc",
                       "VIDE -> Chargement de la configuration par d\xE9""faut"}));
  const config::Settings& s = app.config().configuration().settings;
  EXPECT_EQ(s.opacity, 255);
  EXPECT_TRUE(s.showInformationTab);
  EXPECT_EQ(s.cleanupAgeDays, 30);
  EXPECT_EQ(s.cleanupMinimumCount, 200);
  EXPECT_EQ(s.spamAssistantDelay, 4);
  EXPECT_EQ(s.cleanupMode, 1);
  std::vector<std::string> captions;
  for (const auto& t : app.presentation().tabs().tabs()) captions.push_back(t.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Mail(s) disponible(s) sur les serveurs ( 0 )",
                                                "Contact avec les serveurs", "Nouveau(x) message(s) ( 0 )",
                                                "Bo\xEEte d'envoi ( 0 )", "Mes Mails Favoris ( 0 )",
                                                "Informations et aide"}));
  EXPECT_TRUE(app.timers().status);
  EXPECT_TRUE(app.timers().purge);
  EXPECT_EQ(app.timers().checkMs, 0);
  // The status progress ends at 6 once the start is done.
  EXPECT_EQ(app.presentation().statusProgress().position(), 6);
  EXPECT_FALSE(app.presentation().loadingWindow().visible);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(Core, StartUpBuildsTheTabsAndFillsEveryListFromTheStore) {
  prepareStore();
  auto app = start();
  const TabSet& tabs = app->presentation().tabs();

  std::vector<std::string> names, captions;
  for (const auto& t : tabs.tabs()) {
    names.push_back(t.name);
    captions.push_back(t.caption);
  }
  // The first seven tabs are fixed, followed by the user folder and then the accounts in
  // configuration order. Indexes 7, 8 and 9 are used below for Travail, the POP account and the
  // IMAP account.
  EXPECT_EQ(names, (std::vector<std::string>{"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet5", "ANTISPAM",
                                             "TabSheet4", "TabSheet6", "y58itravail", "k58ipopRexampleRorgbob",
                                             "k58iimapRexampleRorgal"}));
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "Mail(s) disponible(s) sur les serveurs ( 0 )", "Contact avec les serveurs",
                          "Nouveau(x) message(s) ( 0 )", "Bo\xEEte d'envoi ( 1 )", "Courrier Filtr\xE9 AntiSpam ( 1 )",
                          "Mes Mails Favoris ( 1 )", "Informations et aide", "Travail ( 1 )", "Bob ( 2 )",
                          "Al ( 1 )"}));
  EXPECT_EQ(tabs[8].list->name(), "k59ipopRexampleRorgbob");
  EXPECT_EQ(tabs[9].list->name(), "k59iimapRexampleRorgalIMAPXLKIKIKILEZOKJEI");
  // Only the IMAP tab gets a second list, for the server side.
  EXPECT_EQ(tabs[9].serverList->name(), "k59iimapRexampleRorgalIMAPXLKIKIKILEZOKJEI2");
  EXPECT_EQ(tabs[9].image, 5);
  EXPECT_EQ(tabs[7].list->name(), "y59itravail");
  EXPECT_EQ(tabs[8].list->row(0).caption, "1");
  EXPECT_EQ(tabs[8].list->colour(0), TextColour::Red);

  EXPECT_TRUE(inOrder(logMessages(app->log()),
                      {"Chargement de la configuration de plumeroc",
                       "Cr\xE9""ation des fen\xEAtres en fonction des utilisateurs et des comptes",
                       "Chargement des mails pop.example.org : bob", "Chargement des mails imap.example.org : al",
                       "Chargement des messages favoris", "La configuration a \xE9t\xE9 charg\xE9""e"}));
  // Six headers here because all six containers are loaded.
  EXPECT_EQ(app->presentation().information(),
            (InformationTexts{"6 header(s) charg\xE9(s) en m\xE9moire", "10 tabsheets activ\xE9s",
                              "Le d\xE9marrage est optimal", "Vous avez 0 mail(s) ouvert(s) en m\xE9moire !"}));
  EXPECT_EQ(app->presentation().tabs().accountSummary().rows(),
            (std::vector<ListRow>{{"pop.example.org", -1, {"bob", "", "", ""}},
                                  {"imap.example.org", -1, {"al", "", "", ""}}}));
  // Only the POP account gets retrieval menus, two entries for it. The IMAP account has none.
  EXPECT_EQ(app->presentation().retrievalMenus(),
            (std::vector<MenuEntry>{{"MNU_RETR0", "Sur pop.example.org -> bob", 0},
                                    {"MNU_RET0", "Sur pop.example.org -> bob", 0}}));
  EXPECT_EQ(app->presentation().transferMenus(), (std::vector<MenuEntry>{{"MNU_ADR0", "Travail", 0},
                                                          {"MNU_ADR1", "pop.example.org : bob", 1},
                                                          {"MNU_ADR2", "imap.example.org : al", 2}}));
  EXPECT_EQ(app->presentation().outboxPaths(), std::vector<std::string>{data("BOITEENVOI/o.mail")});
  EXPECT_EQ(app->storedMail().storedCount(), 5u);
  EXPECT_EQ(app->timers().checkMs, 180000);
  EXPECT_EQ(app->timers().sendMs, 420000);
  EXPECT_EQ(app->presentation().folderTree().size(), 4u);
  EXPECT_EQ(app->storedMail().leftOnServer().lines(), std::vector<std::string>{"08/12/2026 10:00:00Sujet120"});
  EXPECT_TRUE(ui.shown.empty());

  // A plain close hides to the tray and writes the lists, with the lines of the containers read
  // directly; the next start lists everything from the database.
  EXPECT_EQ(app->close(), CloseOutcome::HiddenToTray);
  store::MessageDatabase saved;
  ASSERT_TRUE(saved.loadFile(data("database.OVT")));
  EXPECT_EQ(saved.size(), 6u);
  EXPECT_EQ(plumeroc::testing::readBytes(data("ontheserveur.OVT")), "08/12/2026 10:00:00Sujet120\r\n");
  EXPECT_EQ(plumeroc::testing::readBytes(data("filtrage.ovt")), "0\r\n\r\n");
  // After the restart the catalogue comes from the database written above, still six entries with
  // two rows for the POP account.
  app.reset();
  auto again = start();
  EXPECT_EQ(again->storedMail().catalog().size(), 6u);
  EXPECT_EQ(again->presentation().tabs()[8].list->rows().size(), 2u);
}

TEST_F(Core, TheViewStateIsKeptFromOneRunToTheNext) {
  prepareStore();
  {
    auto app = start();
    app->presentation().setTabView(TabView::AccountsOnly);
    // {3, 0} is the first child of the fourth top-level node of the folder tree.
    ASSERT_TRUE(app->presentation().hideTreeNode({3, 0}));  // "Travail"
    app->close();
  }
  // The view state file holds the tab view as a digit, then the hidden node's entry.
  EXPECT_EQ(plumeroc::testing::readBytes(data("filtrage.ovt")), "1\r\nTravail7\r\n");
  auto app = start();
  EXPECT_EQ(app->presentation().viewState(), (ViewState{TabView::AccountsOnly, "Travail7"}));
  EXPECT_FALSE(app->presentation().tabs()[7].visible);
  EXPECT_TRUE(app->presentation().tabs()[8].visible);
  EXPECT_FALSE(app->presentation().tabs()[0].visible);
  EXPECT_TRUE(app->presentation().folderTree()[3].children.empty());
  app->presentation().showAllTreeNodes();
  EXPECT_EQ(app->presentation().folderTree()[3].children.size(), 1u);
}

TEST_F(Core, ACloseBeforeLoadingNeverWritesEmptyListsOverTheFiles) {
  prepareStore();
  const std::string before = plumeroc::testing::readBytes(data("database.OVT"));
  // create alone loads nothing. This close must leave the files as they were instead of saving the
  // empty lists.
  Application app(platform::ProgramPaths{dir.path(), "bob", "bob", data()}, config::ScrambleKeys::defaults(),
                  mainThread, ui);
  app.create();
  EXPECT_EQ(app.close(), CloseOutcome::HiddenToTray);
  EXPECT_EQ(plumeroc::testing::readBytes(data("database.OVT")), before);
  EXPECT_FALSE(platform::fileExists(data("filtrage.ovt")));
}

TEST_F(Core, FilesThatCannotBeReadAreReportedAndNeverSavedOver) {
  prepareStore();
  // Sparse files beyond what the readers accept.
  std::filesystem::resize_file(data("database.OVT"), (std::uintmax_t{1} << 30) + 1);
  plumeroc::testing::writeBytes(data("carnadr.dat"), "");
  // The address book grows to 65 MiB of zeros, also beyond what its reader accepts.
  std::filesystem::resize_file(data("carnadr.dat"), std::uintmax_t{65} << 20);
  auto app = start();
  std::vector<std::string> texts;
  for (const auto& m : ui.shown) texts.push_back(m.caption + " " + m.text);
  // Reports come in the order the start reads the files, the address book before the database.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "ATTENTION Lecture impossible, le fichier est conserv\xE9 tel quel : " + data("carnadr.dat"),
                       "ATTENTION Lecture impossible, le fichier est conserv\xE9 tel quel : " + data("database.OVT")}));
  EXPECT_EQ(app->presentation().tabs()[8].list->size(), 2u);  // the lists are read from the containers
  app->close();
  // The unreadable database keeps its size after close, so it was not overwritten.
  EXPECT_EQ(std::filesystem::file_size(data("database.OVT")), (std::uintmax_t{1} << 30) + 1);
}

// database.OVT is loaded on a thread of its own while the configuration loads and the folders
// are listed; what cannot be read is still reported in the order the start reads it.
TEST_F(Core, ReportsKeepTheirOrderWhileTheDatabaseLoadsBeside) {
  prepareStore();
  // Three files are oversized at once. The database load overlaps the rest of the start, yet the
  // reports must still come in read order.
  std::filesystem::resize_file(data("database.OVT"), (std::uintmax_t{1} << 30) + 1);
  std::filesystem::resize_file(data("ontheserveur.OVT"), (std::uintmax_t{1} << 30) + 1);
  plumeroc::testing::writeBytes(data("filtrage.ovt"), std::string(std::size_t{2} << 20, '1'));  // the view state
  auto app = start();
  std::vector<std::string> texts;
  for (const auto& m : ui.shown) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Lecture impossible, le fichier est conserv\xE9 tel quel : " + data("database.OVT"),
                                             "Lecture impossible, le fichier est conserv\xE9 tel quel : " +
                                                 data("ontheserveur.OVT"),
                                             std::string(config::texts::kLoadAccountsFailed)}));
  EXPECT_EQ(app->presentation().tabs()[8].list->size(), 2u);
  EXPECT_EQ(app->storedMail().catalog().size(), 6u);  // every container read directly
}

TEST_F(Core, TheDatabaseIsWrittenAtCloseOnlyWhenTheCatalogueChanged) {
  prepareStore();
  const std::string path = data("database.OVT");
  {
    // Containers without a line get one: written.
    auto app = start();
    // The containers without database lines give the catalogue changes to write.
    EXPECT_TRUE(app->storedMail().catalog().changed());
    app->close();
  }
  const std::string written = plumeroc::testing::readBytes(path);
  store::MessageDatabase saved;
  ASSERT_TRUE(saved.loadFile(path));
  EXPECT_EQ(saved.size(), 6u);
  // An old time, which a rewrite would change.
  namespace fs = std::filesystem;
  // Setting the modification time 48 hours back makes any rewrite show up as a changed time.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(platform::nativePath(path), old);
  {
    auto app = start();
    EXPECT_FALSE(app->storedMail().catalog().changed());
    EXPECT_EQ(app->close(), CloseOutcome::HiddenToTray);
    EXPECT_EQ(plumeroc::testing::readBytes(path), written);
    EXPECT_EQ(fs::last_write_time(platform::nativePath(path)), old);
    // A message read: the next close writes it.
    ASSERT_TRUE(app->storedMail().catalog().markRead(data("travail/d.pvlx")));
    app->close();
    EXPECT_NE(fs::last_write_time(platform::nativePath(path)), old);
    ASSERT_TRUE(saved.loadFile(path));
    EXPECT_TRUE(saved.message(data("travail/d.pvlx"))->read);
    EXPECT_FALSE(app->storedMail().catalog().changed());
  }
  // A missing file is written, as the program always left one.
  platform::removeFile(path);
  auto app = start();
  EXPECT_TRUE(app->storedMail().catalog().changed());
  app->close();
  ASSERT_TRUE(saved.loadFile(path));
  EXPECT_EQ(saved.size(), 6u);
}

TEST_F(Core, TheStartupCleanupRemovesLeftoversWhenSwitchedOn) {
  prepareStore();
  config::ConfigFiles files{data(), "bob", config::ScrambleKeys::defaults()};
  config::Configuration c;
  config::loadConfiguration(files, c);
  // The switch is saved to the settings file so that the next start reads it.
  c.settings.cleanLeftoversAtStartup = true;
  config::saveSettingsFile(files, c.settings);
  // A .tmel left beside a container and a .mail without its .pack are the leftovers. The container
  // itself stays.
  plumeroc::testing::writeBytes(data("popRexampleRorgbob/a.tmel"), "left over");
  plumeroc::testing::writeBytes(data("BOITEENVOI/lonely.mail"), "From: x\r\n\r\n");
  auto app = start();
  EXPECT_FALSE(platform::fileExists(data("popRexampleRorgbob/a.tmel")));
  EXPECT_TRUE(platform::fileExists(data("popRexampleRorgbob/a.pvlx")));
  EXPECT_FALSE(platform::fileExists(data("BOITEENVOI/lonely.mail")));
  // The information panel then warns that such leftovers slow the start.
  EXPECT_EQ(app->presentation().information().slowdown,
            "Ces \xE9l\xE9ments peuvent ralentir le chargement -> d\xE9lestage automatique ");
}

TEST_F(Core, QuittingAsksInTheProgramsOrder) {
  prepareStore();
  auto app = start();
  std::vector<std::string> events;
  FakeWindow r1("r1", events), r2("r2", events), c1("c1", events);
  const auto openWindows = [&] {
    // Two reading windows keyed by path and one compose window; the quit dialog counts them.
    app->windows().reading = {{data("x"), &r1}, {data("y"), &r2}};
    app->windows().compose = {&c1};
  };

  // Mail in the outbox: "Yes" sends it and the program stays.
  app->requestQuit();
  ui.answers = {Answer::Yes};
  EXPECT_EQ(app->close(), CloseOutcome::QuitAbandoned);
  EXPECT_EQ(ui.shown.back().text, "Il y'a des mails dans votre bo\xEEte d'envoi.\rVoulez vous les envoyer ?");
  EXPECT_EQ(workers.sendingStarted, 1);
  EXPECT_FALSE(app->quitRequested());

  // Operations running: never a quit; "Yes" opens the stop window.
  app->transfers().flags().sending = true;
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    app->requestQuit();
    // The first No declines sending. The second answer replies to the running-operations question,
    // which never lets the quit go on.
    ui.answers = {Answer::No, answer};
    EXPECT_EQ(app->close(), answer == Answer::Yes ? CloseOutcome::ShowStopWindow : CloseOutcome::QuitAbandoned);
    EXPECT_FALSE(app->quitRequested());
  }
  app->transfers().flags().clear();

  // An IMAP operation alone: "No" keeps the program, "Yes" stops it and the quit goes on.
  FakeImap imap;
  app->transfers().attachImap(&imap);
  imap.running = true;
  app->requestQuit();
  ui.answers = {Answer::No, Answer::No};
  EXPECT_EQ(app->close(), CloseOutcome::QuitAbandoned);
  EXPECT_TRUE(imap.running);
  app->requestQuit();
  ui.shown.clear();
  // The answers are no to sending, yes to stopping IMAP, yes to the final question. The IMAP
  // question is therefore the second one shown.
  ui.answers = {Answer::No, Answer::Yes, Answer::Yes};
  EXPECT_EQ(app->close(), CloseOutcome::Quit);
  EXPECT_FALSE(imap.running);
  EXPECT_EQ(ui.shown[1].text,
            "Attention des op\xE9rations sur le serveur sont encore actives, vous devez arr\xEAter ces op\xE9rations "
            "\rVoulez vous arr\xEAter ces op\xE9rations ?");
  app->transfers().attachImap(nullptr);

  // Open windows: "No" shows them again; "Yes" closes them from the last to the first.
  openWindows();
  app->requestQuit();
  ui.shown.clear();
  // The windows are hidden before the question. The second No puts them back in their original
  // order.
  ui.answers = {Answer::No, Answer::No};
  EXPECT_EQ(app->close(), CloseOutcome::QuitAbandoned);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].caption, "Plumeroc");
  EXPECT_EQ(ui.shown[1].text, "Des fen\xEAtres sont encore ouvertes, souhaitez vous tout de m\xEAme quitter ?\r\n"
                              "2 Mails ouvert(s)\r\n1 fen\xEAtre d'\xE9""criture(s) ouverte(s)");
  EXPECT_EQ(events, (std::vector<std::string>{"hide r1", "hide r2", "hide c1", "show r1", "show r2", "show c1"}));

  events.clear();
  app->requestQuit();
  // The answers are no to sending, yes to closing windows, no to quitting. The windows are already
  // closed by then: reading windows last to first (r2, r1), then compose.
  ui.answers = {Answer::No, Answer::Yes, Answer::No};
  EXPECT_EQ(app->close(), CloseOutcome::QuitAbandoned);
  EXPECT_EQ(ui.shown.back().text, "Voulez-vous Quitter ?");
  EXPECT_EQ(events, (std::vector<std::string>{"hide r1", "hide r2", "hide c1", "close r2", "close r1", "close c1"}));
  EXPECT_TRUE(app->windows().reading.empty());

  app->requestQuit();
  // With no windows left, only the sending question and the final confirmation remain.
  ui.answers = {Answer::No, Answer::Yes};
  EXPECT_EQ(app->close(), CloseOutcome::Quit);

  // The end of the session saves database.OVT only, and the close that follows ends at once.
  plumeroc::testing::writeBytes(data("ontheserveur.OVT"), "");
  app->endSession();
  EXPECT_TRUE(app->sessionEnding());
  EXPECT_EQ(plumeroc::testing::readBytes(data("ontheserveur.OVT")), "");
  // After endSession, close ends at once without asking anything.
  EXPECT_EQ(app->close(), CloseOutcome::EndNow);
}

TEST_F(Core, StoppingWorkersClearsTheFlags) {
  prepareStore();
  auto app = start();
  app->transfers().flags().checking = true;
  app->transfers().flags().sending = true;
  // Only the flagged operations are stopped, check before send. The status and progress then show
  // the end of the processes.
  app->transfers().stopWorkers();
  EXPECT_EQ(workers.stopped, (std::vector<Operation>{Operation::Check, Operation::Send}));
  EXPECT_FALSE(app->transfers().flags().any());
  EXPECT_EQ(app->log().statusText(), "Fin des processus");
  EXPECT_EQ(app->presentation().statusProgress().position(), 10);

  workers.stopped.clear();
  // stopAllOperations stops four operations even though no flag is set. Its log line has an empty
  // operation name, hence the double space.
  app->transfers().stopAllOperations();
  EXPECT_EQ(workers.stopped.size(), 4u);
  EXPECT_EQ(app->log().statusText(), "Fin du processus");
  EXPECT_EQ(logMessages(app->log()).back(), "Le thread  a \xE9t\xE9 stopp\xE9 par l'utilisateur !");
}

TEST_F(Core, TheSettingsWindowStopsRunningOperationsOnlyWhenTheUserAgrees) {
  prepareStore();
  auto app = start();
  // Nothing runs: no question.
  EXPECT_TRUE(app->beforeSettings());
  EXPECT_TRUE(ui.shown.empty());

  // Sending alone does not hold the settings window back; a check does.
  app->transfers().flags().sending = true;
  // Sending alone lets the settings window open without a question.
  EXPECT_TRUE(app->beforeSettings());
  app->transfers().flags().checking = true;
  ui.answers = {Answer::No};
  // No leaves the check running: nothing is stopped and the settings window stays closed.
  EXPECT_FALSE(app->beforeSettings());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].caption, "Attention");
  EXPECT_EQ(ui.shown[0].text,
            "Pour configurer le logiciel, les actions sur le serveur en cours doivent \xEAtre stopp\xE9""es ! Voulez "
            "vous continuer ?");
  EXPECT_EQ(ui.shown[0].icon, MessageIcon::Information);
  EXPECT_TRUE(workers.stopped.empty());

  FakeImap imap;
  app->transfers().attachImap(&imap);
  imap.running = true;
  ui.answers = {Answer::Yes};
  // Yes stops the flagged workers in check then send order, clears every flag and stops IMAP too.
  EXPECT_TRUE(app->beforeSettings());
  EXPECT_EQ(workers.stopped, (std::vector<Operation>{Operation::Check, Operation::Send}));
  EXPECT_FALSE(app->transfers().flags().any());
  EXPECT_FALSE(imap.running);

  // An IMAP operation alone asks the same question.
  imap.running = true;
  ui.shown.clear();
  ui.answers = {Answer::No};
  EXPECT_FALSE(app->beforeSettings());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_TRUE(imap.running);
  app->transfers().attachImap(nullptr);
}

TEST_F(Core, ClosingTheSettingsRebuildsTheTabsOnlyWhenAsked) {
  prepareStore();
  auto app = start();
  std::vector<TabSet::ChangeKind> heard;
  app->presentation().tabs().subscribe([&](const TabSet::Change& c) {
    // Caption updates are filtered out, so only structural changes are collected.
    if (c.kind != TabSet::ChangeKind::Captions) heard.push_back(c.kind);
  });
  config::Account added;
  added.server = "pop.other.org";
  added.user = "eve";
  added.name = "Eve";
  app->config().configuration().accounts.push_back(added);
  // Saving alone does not rebuild the tabs; afterSettings(false) then leaves the ten tabs as they
  // are.
  app->saveConfiguration();

  app->afterSettings(false);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(app->presentation().tabs().size(), 10u);
  // The retrieval menus follow the accounts in every case.
  EXPECT_EQ(app->presentation().retrievalMenus().size(), 4u);

  app->afterSettings(true);
  // The windows let go of the old lists before they are destroyed.
  using K = TabSet::ChangeKind;
  // The windows hear ListsGoing before the rebuild; Visibility then reapplies the saved view and a
  // second Rebuilt follows.
  EXPECT_EQ(heard, (std::vector{K::ListsGoing, K::Rebuilt, K::Visibility, K::Rebuilt}));
  ASSERT_EQ(app->presentation().tabs().size(), 11u);
  EXPECT_EQ(app->presentation().tabs()[10].name, "k58ipopRotherRorgeve");
  EXPECT_EQ(app->presentation().tabs()[10].caption, "Eve ( 0 )");
  // The lists were filled again, without a second line for any message.
  EXPECT_EQ(app->presentation().tabs()[8].list->size(), 2u);
  EXPECT_EQ(app->storedMail().catalog().size(), 6u);
}

TEST_F(Core, AnIndividualStopEndsThatOperationAlone) {
  prepareStore();
  auto app = start();
  app->transfers().flags().retrieving = true;
  app->transfers().flags().sending = true;
  // Only the retrieval worker is stopped, and the sending flag stays set.
  app->transfers().stopOperation(Operation::Retrieve);
  EXPECT_EQ(workers.stopped, std::vector<Operation>{Operation::Retrieve});
  EXPECT_FALSE(app->transfers().flags().retrieving);
  EXPECT_TRUE(app->transfers().flags().sending);
  EXPECT_EQ(app->log().statusText(), "Fin du processus pour la r\xE9""ception");
  EXPECT_EQ(logMessages(app->log()).back(), "Le thread de r\xE9""ception a \xE9t\xE9 stopp\xE9 par l'utilisateur !");
  EXPECT_EQ(app->presentation().statusProgress().position(), 10);
}

TEST_F(Core, EveryRowCarriesItsStoredMessage) {
  prepareStore();
  auto app = start();
  const ListModel& account = *app->presentation().tabs()[8].list;
  ASSERT_EQ(account.size(), 2u);
  // The paths are sorted because the test does not fix the order of the two rows.
  std::vector<std::string> paths{account.row(0).messagePath, account.row(1).messagePath};
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{data("popRexampleRorgbob/a.pvlx"), data("popRexampleRorgbob/b.pvlx")}));
  EXPECT_EQ(app->presentation().tabs().favourites().row(0).messagePath, data("FAVORIS/e.pvlx"));
  EXPECT_EQ(app->presentation().tabs().spamList().row(0).messagePath, data("SPAM/f.pvlx"));
  // Rows that are no stored message have none.
  EXPECT_EQ(app->presentation().tabs().outbox().row(0).messagePath, "");
  EXPECT_EQ(app->presentation().tabs().accountSummary().row(0).messagePath, "");

  // Two messages with the same identifier and date are still two rows leading to two containers.
  store::StoredMessage m = storedMessage(data("popRexampleRorgbob/n.pvlx"), "77", "10/12/2026 09:00:00");
  app->presentation().registerStoredMessage(m, {"popRexampleRorgbob", "pop.example.org", "bob", ""});
  m.path = data("popRexampleRorgbob/twin.pvlx");
  app->presentation().registerStoredMessage(m, {"popRexampleRorgbob", "pop.example.org", "bob", ""});
  const ListModel& arrived = app->presentation().tabs().newMessages();
  ASSERT_EQ(arrived.size(), 2u);
  EXPECT_EQ(arrived.row(0).messagePath, data("popRexampleRorgbob/n.pvlx"));
  EXPECT_EQ(arrived.row(1).messagePath, data("popRexampleRorgbob/twin.pvlx"));
  // The two new rows go above the two older ones in the account list, in arrival order.
  ASSERT_EQ(account.size(), 4u);
  EXPECT_EQ(account.row(0).messagePath, data("popRexampleRorgbob/n.pvlx"));
  EXPECT_EQ(account.row(1).messagePath, data("popRexampleRorgbob/twin.pvlx"));
}

TEST_F(Core, SaveconfWritesTheConfigurationAndEmptiesTheScratchFolder) {
  prepareStore();
  auto app = start();
  // A file in the program's temp folder. Saving the configuration removes the whole folder.
  plumeroc::testing::writeBytes(dir.file("temp/secret.txt"), "x");
  app->config().configuration().settings.checkIntervalMinutes = 12;
  app->config().configuration().folders.push_back({"Perso", "perso"});
  EXPECT_TRUE(app->saveConfiguration());

  EXPECT_FALSE(platform::directoryExists(dir.file("temp")));
  // 12 minutes become 720000 ms; the save leaves progress at 5 and the status at "Fin de la
  // sauvegarde".
  EXPECT_EQ(app->timers().checkMs, 720000);
  EXPECT_EQ(app->presentation().statusProgress().position(), 5);
  EXPECT_EQ(app->log().statusText(), "Fin de la sauvegarde");
  EXPECT_TRUE(inOrder(logMessages(app->log()), {"Sauvegarde de la configuration de plumeroc", "Fin de la sauvegarde",
                                                 "Le logiciel a sauvegard\xE9 ses param\xE8tres"}));
  config::Configuration reread;
  config::loadConfiguration({data(), "bob", config::ScrambleKeys::defaults()}, reread);
  EXPECT_EQ(reread.settings.checkIntervalMinutes, 12);
  EXPECT_EQ(reread.folders.size(), 2u);
  EXPECT_EQ(reread.accounts.size(), 2u);

  // Periods from a hand-edited file stay within what a timer takes.
  app->config().configuration().settings.checkIntervalMinutes = 2000000000;
  app->config().configuration().settings.sendIntervalMinutes = -3;
  app->saveConfiguration();
  EXPECT_EQ(app->timers().checkMs, std::numeric_limits<int>::max());
  EXPECT_EQ(app->timers().sendMs, 0);
}

TEST_F(Core, ARegisteredMessageJoinsItsListTheNewMessagesAndTheCatalogue) {
  prepareStore();
  auto app = start();
  store::StoredMessage m = storedMessage(data("travail/n.pvlx"), "77", "10/12/2026 09:00:00", "2");
  m.subject = "Nouveau";
  m.sender = "Carol <carol@example.org>";
  m.recipients = "bob@example.org";
  m.hasAttachments = true;
  m.origin = "popRexampleRorgbob";
  // A rule chose the user folder.
  const Arrival arrival{"TRAVAIL", "pop.example.org", "bob", "Re\xE7u le 10/12/2026"};
  ListModel& folder = *app->presentation().tabs()[7].list;
  std::vector<ListModel::Change> heard;
  folder.subscribe([&](const ListModel::Change& c) { heard.push_back(c); });
  std::vector<MessageCatalog::Change> told;
  app->storedMail().catalog().subscribe([&](const MessageCatalog::Change& c) { told.push_back(c); });

  EXPECT_TRUE(app->presentation().registerStoredMessage(m, arrival));
  ASSERT_EQ(folder.size(), 2u);
  // One sorted insert, the newest first.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].kind, ListModel::ChangeKind::Inserted);
  EXPECT_EQ(heard[0].row, 0u);
  EXPECT_EQ(folder.row(0).caption, "2");
  EXPECT_EQ(folder.row(0).icon, 5);
  EXPECT_EQ(folder.row(0).messagePath, m.path);
  EXPECT_EQ(std::vector<std::string>(folder.row(0).subItems.begin(), folder.row(0).subItems.begin() + 5),
            (std::vector<std::string>{"77", "10/12/2026 09:00:00", "Nouveau", "Carol <carol@example.org>",
                                      "bob@example.org"}));
  // The sort after the insert sets this status text.
  EXPECT_EQ(app->log().statusText(), "Colonnes rang\xE9""es");
  EXPECT_EQ(app->presentation().tabs().newMessages().rows(),
            (std::vector<ListRow>{{"2",
                                   5,
                                   {"77", "pop.example.org", "bob", "10/12/2026 09:00:00", "Nouveau",
                                    "Carol <carol@example.org>", "bob@example.org", "Re\xE7u le 10/12/2026"},
                                   m.path}}));
  // The catalogue gets one Added entry: unread, keeping the origin and attachment flag, with its
  // notification pending.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, MessageCatalog::ChangeKind::Added);
  EXPECT_EQ(told[0].path, m.path);
  const auto line = app->storedMail().catalog().find(m.path);
  ASSERT_TRUE(line);
  EXPECT_FALSE(line->read);
  EXPECT_EQ(line->origin, "popRexampleRorgbob");
  EXPECT_EQ(line->notification, store::NotificationState::Pending);
  EXPECT_TRUE(line->hasAttachments);

  // Without a rule it goes to the account's list; a folder without a tab gets no row.
  m.path = data("popRexampleRorgbob/n.pvlx");
  EXPECT_TRUE(app->presentation().registerStoredMessage(m, {"popRexampleRorgbob", "pop.example.org", "bob", ""}));
  EXPECT_EQ(app->presentation().tabs()[8].list->size(), 3u);
  m.path = data("unknown/n.pvlx");
  // An unknown folder gets no row, so the call returns false, but the message is still catalogued.
  EXPECT_FALSE(app->presentation().registerStoredMessage(m, {"unknown", "pop.example.org", "bob", ""}));
  EXPECT_TRUE(app->storedMail().catalog().contains(m.path));
  // The status timer refreshes the captions: three new messages, one per registration above.
  app->onStatusTimer();
  EXPECT_EQ(app->presentation().tabs()[2].caption, "Nouveau(x) message(s) ( 3 )");
}

TEST_F(Core, ThePurgeStartsOnceAfterAMinuteAndDropsLinesOfVanishedContainers) {
  prepareStore();
  auto app = start();
  // The container is gone but its catalogue entry remains until the purge runs.
  platform::removeFile(data("popRexampleRorgbob/b.pvlx"));
  EXPECT_TRUE(app->storedMail().catalog().contains(data("popRexampleRorgbob/b.pvlx")));
  std::vector<MessageCatalog::Change> told;
  app->storedMail().catalog().subscribe([&](const MessageCatalog::Change& c) { told.push_back(c); });

  // The purge timer switches itself off. The purge posts its steps to the main thread, which runs
  // only while this loop pumps it in 50 ms slices, for at most 20 seconds.
  app->onPurgeTimer();
  EXPECT_FALSE(app->timers().purge);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!app->purgeFinished() && std::chrono::steady_clock::now() < deadline)
    mainThread.runFor(std::chrono::milliseconds(50));
  ASSERT_TRUE(app->purgeFinished());
  EXPECT_FALSE(app->storedMail().catalog().contains(data("popRexampleRorgbob/b.pvlx")));
  EXPECT_EQ(app->storedMail().catalog().size(), 5u);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, MessageCatalog::ChangeKind::Removed);
  EXPECT_EQ(told[0].path, data("popRexampleRorgbob/b.pvlx"));
  // A second timer tick does not start another purge.
  app->onPurgeTimer();  // once only
  EXPECT_TRUE(app->purgeFinished());
}

// The main thread as the purge sees it, telling when the purge has queued its first step.
class WatchedMainThread final : public platform::MainThread {
 public:
  explicit WatchedMainThread(platform::HeadlessMainThread& inner) : inner_(inner) {}
  void post(std::function<void()> fn) override {
    inner_.post(std::move(fn));
    std::call_once(once_, [&] { posted_.set_value(); });
  }
  bool isMainThread() const override { return inner_.isMainThread(); }
  // Callable once per object, because a promise hands out its future only once.
  void waitForFirstPost() { posted_.get_future().wait(); }

 private:
  platform::HeadlessMainThread& inner_;
  std::once_flag once_;
  std::promise<void> posted_;
};

TEST_F(Core, TheCoreCanGoWhileThePurgeWaitsForTheMainThread) {
  prepareStore();
  WatchedMainThread watched(mainThread);
  auto app = std::make_unique<Application>(platform::ProgramPaths{dir.path(), "bob", "bob", data()},
                                           config::ScrambleKeys::defaults(), watched, ui);
  app->create();
  app->show();
  app->onPurgeTimer();
  // The main thread serves nothing, so the purge's first step waits; destroying the core ends it.
  watched.waitForFirstPost();
  app.reset();
  // Running the queued step after the core is gone must do nothing harmful; exactly one step was
  // pending.
  EXPECT_EQ(mainThread.runPending(), 1u);  // the queued step is now harmless
}

}  // namespace
}  // namespace plumeroc::app
