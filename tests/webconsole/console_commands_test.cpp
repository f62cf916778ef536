// The command table and its actions on a real core (its files in a temporary folder).
#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <memory>

#include "app/application.h"
#include "app/app_fixture.h"
#include "contacts/agenda.h"
#include "contacts/contact_file.h"
#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "webconsole/console_commands.h"
#include "webconsole/webconsole_texts.h"

namespace plumeroc::webconsole {
namespace {

using app::testing::ScriptedUi;

class Console : public ::testing::Test {
 protected:
  Console() { settings.functions.fill(true); }

  std::unique_ptr<app::Application> start() {
    app::testing::useUtc();
    auto core = std::make_unique<app::Application>(platform::ProgramPaths{dir.path(), "bob", "bob", data()},
                                                   config::ScrambleKeys::defaults(), mainThread, ui, nullptr,
                                                   [] { return app::testing::kNow; });
    core->create();
    core->show();
    return core;
  }

  std::string data(std::string_view name = {}) const { return dir.path() + "bob/" + std::string(name); }

  // The answer of the main thread, with its body still to build when it is built elsewhere.
  ConsoleResponse answer(std::string document, std::string query = {}) {
    return commands.handle({"GET", std::move(document), std::move(query), {}, "10.1.2.3", 4242, "T0K3N", false});
  }
  // The answer as it is sent, its body built as the connection thread builds it.
  ConsoleResponse get(std::string document, std::string query = {}) {
    auto response = answer(std::move(document), std::move(query));
    if (response.render) response.body = std::async(std::launch::async, response.render).get();
    return response;
  }
  ConsoleResponse post(std::string document, std::string body, bool withToken = true) {
    return commands.handle(
        {"POST", std::move(document), withToken ? "jeton=T0K3N" : "", std::move(body), "10.1.2.3", 4242, "T0K3N", withToken});
  }

  // A stored message the catalogue knows.
  std::string storeMessage(const std::string& relative, const std::string& subject) {
    app::testing::MessageSpec fields;
    fields.subject = subject;
    fields.from = "Eve <script>x</script> <eve@example.org>";
    // Written as the program writes (cp1252 names), so that a name like the store's "01°12°2025" reads.
    const std::string path = dir.path() + relative;
    platform::ensureDirectory(path.substr(0, path.rfind('/')));
    platform::writeFileAtomically(path, app::testing::containerBytes(fields));
    auto message = app::testing::storedMessage(dir.path() + relative, "42", "09/12/2026 13:05:09");
    message.subject = subject;
    app->storedMail().catalog().add(message);
    return relative;
  }

  plumeroc::testing::TempDir dir;
  platform::HeadlessMainThread mainThread;
  ScriptedUi ui;
  std::unique_ptr<app::Application> app = start();
  ConsoleSettings settings;
  RequestLog log;
  std::vector<std::string> addresses{"127.0.0.1"};
  ConsoleCommands commands{*app, settings, log, addresses};
};

bool holds(const std::string& body, std::string_view text) { return body.find(text) != std::string::npos; }

TEST_F(Console, TheIndexShowsTheFunctionsOnAsLinksAndTheOthersInRed) {
  settings = ConsoleSettings{};  // the defaults: logs, agenda, writing
  const auto index = get("/").body;
  EXPECT_TRUE(holds(index, "<li><a href=\"log.ovt\">Log et informations sur la machine</a></li>"));
  EXPECT_TRUE(holds(index, "<li><a href=\"agenda.ovt\">Agenda</a></li>"));
  EXPECT_TRUE(holds(index, "<li><a href=\"ecr.ovt\">Ecriture des mails</a></li>"));
  EXPECT_TRUE(holds(index, "<li class=\"Style9\">Gestion du carnet d'adresses</li>"));
  EXPECT_TRUE(holds(index, "<li class=\"Style9\">Lecture des mails</li>"));
  // A function that is off gives the index, and a posted contact is not added.
  EXPECT_EQ(post("/adr.ovt", "nom=A&mail=a%40b.c&grp=&adrrep=&adresse=&telephone=&other=&Submit=Ajouter+%21").body, index);
  EXPECT_TRUE(app->userData().contacts().empty());
  EXPECT_EQ(get("/nimporte.ovt").body, index);
  EXPECT_EQ(log.entries()[2], log.entries()[2].substr(0, 11) + "Fichier : /nimporte.ovt");
}

TEST_F(Console, AddsAContactSavesItAndShowsItsNameAsText) {
  const std::string body =
      "nom=%3Cb%3EBold%3C%2Fb%3E+%3Cscript%3Ealert(1)%3C%2Fscript%3E&mail=ana%40example.org&grp=Amis&adrrep=&"
      "adresse=1+rue+de+la+Paix&telephone=0102&other=%C9t%E9&Submit=Ajouter+%21";
  const auto page = post("/adr.ovt", body);
  ASSERT_EQ(app->userData().contacts().size(), 1u);
  const auto& contact = app->userData().contacts()[0];
  EXPECT_EQ(contact.name, "<b>Bold</b> <script>alert(1)</script>");
  EXPECT_EQ(contact.email, "ana@example.org");
  EXPECT_EQ(contact.postalAddress, "1 rue de la Paix");
  EXPECT_EQ(contact.other, "\xC9t\xE9");
  EXPECT_TRUE(holds(page.body, "<h3 class=\"Style9\"> &lt;b&gt;Bold&lt;/b&gt; &lt;script&gt;alert(1)&lt;/script&gt; </h3>"));
  EXPECT_FALSE(holds(page.body, "<script>"));
  contacts::ContactBook saved;
  ASSERT_TRUE(contacts::loadContactFile(data("carnadr.dat"), saved));
  EXPECT_EQ(saved.contacts(), app->userData().contacts().contacts());

  // An encoded line break adds a line, and the form no longer has its shape: nothing added.
  post("/adr.ovt", "nom=A%0D%0AB&mail=a&grp=&adrrep=&adresse=&telephone=&other=&Submit=Ajouter+%21");
  EXPECT_EQ(app->userData().contacts().size(), 1u);
}

TEST_F(Console, RefusesAChangeWithoutTheSessionToken) {
  const struct {
    std::string document, body;
  } changes[] = {
      {"/adr.ovt", "nom=A&mail=a&grp=&adrrep=&adresse=&telephone=&other=&Submit=Ajouter+%21"},
      {"/addnote.ovt", "Date=01%2F02%2F2005&Titre=T&texte=x&Submit=Ajouter+la+note"},
      {"/deletenote.ovt", "Date=01%2F02%2F2005&Submit=Supprimer"},
      {"/verifgone.ovt", "Verifier=on&Submit=Verifier"},
      {"/telegone.ovt", "Telecharger=on&Submit=Telecharger"},
      {"/aenvoyer.ovt", "a=x%40y.z&titre=t&texte=m&Submit=Envoyer+le+mail"},
      {"/exit2.ovt", "fermer=on&Submit=Suite"},
  };
  for (const auto& change : changes) {
    const auto response = post(change.document, change.body, false);
    EXPECT_EQ(response.status, 403) << change.document;
    EXPECT_FALSE(response.shutDown);
    EXPECT_TRUE(holds(log.entries().front(), "Commande refus\xE9""e (jeton de session absent ou faux) de 10.1.2.3:4242"));
  }
  EXPECT_TRUE(app->userData().contacts().empty());
  EXPECT_TRUE(app->userData().agenda().empty());
  EXPECT_TRUE(engine::listOutboxItems(data()).empty());
  // The pages that lead to them carry the token in their forms' actions.
  EXPECT_TRUE(holds(get("/addcc.ovt").body, "action=\"adr.ovt?jeton=T0K3N\""));
  EXPECT_TRUE(holds(get("/exit.ovt").body, "action=\"exit2.ovt?jeton=T0K3N\""));
  EXPECT_TRUE(holds(get("/ecr.ovt").body, "action=\"aenvoyer.ovt?jeton=T0K3N\""));
  // With it, the console closes (without its token the check box alone does nothing).
  EXPECT_TRUE(post("/exit2.ovt", "fermer=on&Submit=Suite").shutDown);
  EXPECT_FALSE(post("/exit2.ovt", "Submit=Suite").shutDown);
}

TEST_F(Console, AddsChangesAndDeletesNotesOnlyForWellFormedDates) {
  post("/addnote.ovt", "Date=1%2F2%2F2005&Titre=Non&texte=x&Submit=Ajouter+la+note");
  post("/addnote.ovt", "Date=01%2F02%2F20%0A5&Titre=Non&texte=x&Submit=Ajouter+la+note");  // would not read back
  EXPECT_TRUE(app->userData().agenda().empty());
  post("/addnote.ovt", "Date=01%2F02%2F2005&Titre=R%E9union&texte=ligne+1%0D%0Aligne+%3Cb%3E2&Submit=Ajouter+la+note");
  ASSERT_EQ(app->userData().agenda().size(), 1u);
  EXPECT_EQ(app->userData().agenda()[0], (contacts::Note{"01/02/2005", "R\xE9union", "ligne 1\r\nligne <b>2"}));
  const auto page = post("/addnote.ovt", "Date=01%2F02%2F2005&Titre=Autre&texte=y&Submit=Ajouter+la+note").body;
  ASSERT_EQ(app->userData().agenda().size(), 1u);
  EXPECT_EQ(app->userData().agenda()[0].title, "Autre");
  EXPECT_TRUE(holds(page, "<li> Titre : Autre</li>"));
  EXPECT_EQ(contacts::loadCalendar(data("calendar.dat")), app->userData().agenda());
  EXPECT_TRUE(holds(get("/addnote.ovt").body, "<title>Ajouter une note dans l'agenda !</title>"));

  post("/deletenote.ovt", "Date=01%2F02%2F2006&Submit=Supprimer");
  EXPECT_EQ(app->userData().agenda().size(), 1u);
  EXPECT_TRUE(holds(post("/deletenote.ovt", "Date=01%2F02%2F2005&Submit=Supprimer").body,
                    "Aucune note journali&egrave;re ! "));
  EXPECT_TRUE(contacts::loadCalendar(data("calendar.dat")).empty());
}

TEST_F(Console, ANulSentInANoteLeavesTheAgendaFileWhole) {
  // calendar.dat ends each field with a NUL: one inside a value would cut every note after it.
  post("/addnote.ovt", "Date=01%2F02%2F2005&Titre=A%00B&texte=x%00y&Submit=Ajouter+la+note");
  post("/addnote.ovt", std::string("Date=02%2F02%2F2005&Titre=C\0D&texte=z&Submit=Ajouter+la+note", 60));
  ASSERT_EQ(app->userData().agenda().size(), 2u);
  EXPECT_EQ(app->userData().agenda()[0], (contacts::Note{"01/02/2005", "AB", "xy"}));
  EXPECT_EQ(app->userData().agenda()[1].title, "CD");
  EXPECT_EQ(contacts::loadCalendar(data("calendar.dat")), app->userData().agenda());
}

TEST_F(Console, QueuesAMailInTheOutboxOrSaysThereIsNoRecipient) {
  EXPECT_TRUE(holds(post("/aenvoyer.ovt", "a=+++&titre=t&texte=m&Submit=Envoyer+le+mail").body, texts::kNoRecipient));
  EXPECT_TRUE(engine::listOutboxItems(data()).empty());
  const auto page = post("/aenvoyer.ovt", "a=ana%40example.org&titre=Bonjour+%E9t%E9&texte=L1%0D%0AL2&Submit=Envoyer");
  EXPECT_TRUE(holds(page.body, texts::kSending));
  const auto items = engine::listOutboxItems(data());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(holds(items[0], "/BOITEENVOI/Webserver "));
  const auto mail = engine::parseOutboxMail(*platform::readFile(items[0]));
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->fields.subject, "Bonjour \xE9t\xE9");
  EXPECT_EQ(mail->fields.to, "ana@example.org");
  ASSERT_EQ(mail->parts.size(), 2u);
  EXPECT_EQ(mail->parts[0].text, "L1\r\nL2\r\n");
  EXPECT_EQ(*platform::readFile(items[0].substr(0, items[0].size() - 5) + ".pack"), "   0");
  // The compose page fills the recipient from the reply link, as text.
  EXPECT_TRUE(holds(get("/ecr.ovt", "per=%22A%22+%3Ca%40b.c%3E").body,
                    "value=\"&quot;A&quot; &lt;a@b.c&gt;\" id=\"a\""));
}

TEST_F(Console, ListsAndReadsStoredMailByItsCatalogueNameOnly) {
  const std::string first = storeMessage("bob/compteA/M1.pvlx", "<script>alert('sujet')</script>");
  const std::string second = storeMessage("bob/COMPTEA/M\xB0" "2 1.pvlx", "Second");
  const auto folders = get("/lectu.ovt").body;
  EXPECT_TRUE(holds(folders, "<p><a href=\"opendir.ovt?dir=bob/compteA/\">bob/compteA/</a></p>"));
  EXPECT_FALSE(holds(folders, "COMPTEA"));  // one line per folder, whatever its case

  const auto folder = get("/opendir.ovt", "dir=bob%2FcompteA%2F").body;
  EXPECT_TRUE(holds(folder, "<h3 class=\"Style9\"> Sujet : &lt;script&gt;alert(&#39;sujet&#39;)&lt;/script&gt; </h3>"));
  EXPECT_TRUE(holds(folder, "<a href=\"liremail.ovt?dir=bob/compteA/M1.pvlx\">"));
  EXPECT_FALSE(holds(folder, "Second"));

  const auto mail = get("/liremail.ovt", "dir=" + first).body;
  EXPECT_TRUE(holds(mail, "<title>Lecture du mail : bob/compteA/M1 </title>"));
  EXPECT_TRUE(holds(mail, "<p>De : Eve &lt;script&gt;x&lt;/script&gt; &lt;eve@example.org&gt;</p>"));
  EXPECT_FALSE(holds(mail, "<script>"));
  EXPECT_TRUE(holds(get("/liremail.ovt", "dir=bob%2FCOMPTEA%2FM%B02%201.pvlx").body, "Sujet du message : Second"));
  const auto text = commands.handle({"GET", "/read.ovt", "dir=bob/compteA/M1", {}, "p", 1, "t", false});
  EXPECT_EQ(text.body, "<html><body>texte</body></html>");
  EXPECT_TRUE(text.sandboxed);
  // Nothing unpacked is left beside the container.
  EXPECT_FALSE(platform::fileExists(dir.path() + "bob/compteA/M1.tmel"));

  // Names the catalogue does not hold read nothing, whatever the file system has there.
  plumeroc::testing::writeBytes(dir.path() + "bob/compteA/M3.pvlx", app::testing::containerBytes({}));
  ASSERT_EQ(::symlink("/etc/passwd", (dir.path() + "bob/lien.pvlx").c_str()), 0);
  auto outside = app::testing::storedMessage(dir.path() + "bob/lien.pvlx", "1", "09/12/2026 13:05:09");
  app->storedMail().catalog().add(outside);
  for (const std::string& query : std::vector<std::string>{"dir=bob/compteA/M3.pvlx", "dir=bob/compteA/../compteA/M1.pvlx",
                                  "dir=" + dir.path() + first, "dir=..%2F..%2F..%2Fetc%2Fpasswd", "dir=bob/lien.pvlx"}) {
    EXPECT_TRUE(holds(get("/liremail.ovt", query).body, "Impossible de lire le mail")) << query;
  }
  for (const std::string query : {"dir=../../etc/passwd", "dir=bob/lien", "dir=%2Fetc%2Fpasswd"})
    EXPECT_TRUE(holds(get("/read.ovt", query).body, "Impossible de lire le texte")) << query;
}

TEST_F(Console, TheStoredMailListsAreBuiltOffTheMainThreadFromTheCatalogueAsItWas) {
  storeMessage("bob/compteA/M1.pvlx", "Premier");
  storeMessage("bob/compteA/M2.pvlx", "Deuxi\xE8me");
  const auto folders = answer("/lectu.ovt");
  const auto folder = answer("/opendir.ovt", "dir=bob%2FcompteA%2F");
  ASSERT_TRUE(folders.render && folder.render);
  EXPECT_TRUE(folder.body.empty());  // nothing of the page built on the main thread

  // The catalogue changes before the connection thread builds the pages it was answered: they
  // show the catalogue as it was, and a second build of them gives the same bytes.
  storeMessage("bob/compteB/M3.pvlx", "Troisi\xE8me");
  ASSERT_TRUE(app->storedMail().catalog().move(dir.path() + "bob/compteA/M2.pvlx", dir.path() + "bob/compteB/M2.pvlx"));
  const auto built = std::async(std::launch::async, folder.render).get();
  EXPECT_TRUE(holds(built, "Sujet : Premier") && holds(built, "Sujet : Deuxi\xE8me"));
  EXPECT_FALSE(holds(built, "Troisi\xE8me"));
  EXPECT_EQ(folder.render(), built);
  EXPECT_FALSE(holds(folders.render(), "compteB"));

  // The next requests see the change.
  const auto after = get("/opendir.ovt", "dir=bob%2FcompteA%2F").body;
  EXPECT_TRUE(holds(after, "Sujet : Premier"));
  EXPECT_FALSE(holds(after, "Deuxi\xE8me"));
  const auto other = get("/opendir.ovt", "dir=bob%2FcompteB%2F").body;
  EXPECT_TRUE(holds(other, "Sujet : Deuxi\xE8me") && holds(other, "Sujet : Troisi\xE8me"));
  EXPECT_TRUE(holds(get("/lectu.ovt").body, "<p><a href=\"opendir.ovt?dir=bob/compteB/\">bob/compteB/</a></p>"));
  // A folder no message lies in lists nothing.
  const auto none = get("/opendir.ovt", "dir=bob%2FcompteC%2F").body;
  EXPECT_TRUE(holds(none, "Mails disponibles dans : bob/compteC/"));
  EXPECT_FALSE(holds(none, "Sujet"));
}

TEST_F(Console, TheProgressPagesRefreshUntilTheOperationsEnd) {
  EXPECT_TRUE(holds(get("/verifgone2.ovt").body, "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5; URL=verif.ovt\">"));
  app->transfers().flags().checking = true;
  EXPECT_TRUE(holds(get("/verifgone2.ovt").body, "CONTENT=\"5; URL=verifgone2.ovt\">"));
  EXPECT_TRUE(holds(get("/telegone2.ovt").body, "CONTENT=\"5; URL=telegone2.ovt\">"));
  app->transfers().flags().checking = false;
  EXPECT_TRUE(holds(get("/tele.ovt").body, "Aucun message dans la table de messages  !"));
  EXPECT_TRUE(holds(get("/verif.ovt").body, "Aucun compte !"));
}

}  // namespace
}  // namespace plumeroc::webconsole
