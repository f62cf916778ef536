/*
 * Checks that refreshStatus writes each tab's row count into its caption and builds the
 * information texts from the lists, the settings and the open-mail count. The first test fills the
 * fixed lists and two added tabs, then compares all nine captions in tab order along with the
 * header total, the tab count and the open mails. The second test goes through the four
 * combinations of the two slow-start settings on an empty tab set.
 */
#include "app/status_refresh.h"

#include <gtest/gtest.h>

namespace plumeroc::app {
namespace {

TEST(StatusRefresh, CaptionsCountTheRowsOfEveryList) {
  TabSet tabs;
  tabs.setSpamTab(true);
  config::Account pop;
  pop.name = "Bob";
  tabs.addAccountTab(pop, 0);
  tabs.addUserFolderTab({"Travail", "travail"}, 0);
  tabs.serverListing().append({"", 0, {"pop"}});
  tabs.spamList().assign(std::vector<ListRow>(2));
  tabs.favourites().assign(std::vector<ListRow>(3));
  // Index 7 is the account tab added for Bob, the eighth caption expected below; its 1300 rows
  // push the header total past the advice threshold.
  tabs[7].list->assign(std::vector<ListRow>(1300));

  // The last argument is the open-mail count, which the openMails text reports as 2.
  const StatusRefresh r = refreshStatus(tabs, config::Settings{}, 2);
  std::vector<std::string> captions;
  for (const auto& t : tabs.tabs()) captions.push_back(t.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Mail(s) disponible(s) sur les serveurs ( 1 )",
                                                "Contact avec les serveurs", "Nouveau(x) message(s) ( 0 )",
                                                "Bo\xEEte d'envoi ( 0 )",
                                                "Courrier Filtr\xE9 AntiSpam ( 2 )", "Mes Mails Favoris ( 3 )",
                                                "Informations et aide", "Bob ( 1300 )", "Travail ( 0 )"}));
  // The icon is set here, while the empty tab set of the second test leaves it off.
  EXPECT_TRUE(r.newMailIcon);
  // 1305 is 1 + 2 + 3 + 1300, the rows of the server listing, spam list, favourites and Bob's tab;
  // above 1200 the advice clause is appended.
  EXPECT_EQ(r.information.headers,
            "1305 header(s) charg\xE9(s) en m\xE9moire"
            " ( Pour un chargement optimal, stockez vos mails dans les archives )");
  EXPECT_EQ(r.information.tabs, "9 tabsheets activ\xE9s");
  EXPECT_EQ(r.information.openMails, "Vous avez 2 mail(s) ouvert(s) en m\xE9moire !");
}

TEST(StatusRefresh, TheInformationTabNamesWhatSlowsTheStartDown) {
  struct Case {
    bool transparency, cleanup;
    const char* text;
  };
  // One case per combination of the two settings; each slowing item follows its own arrow,
  // transparency before the automatic cleanup.
  const Case cases[] = {
      {false, false, "Le d\xE9marrage est optimal"},
      {true, false, "Ces \xE9l\xE9ments peuvent ralentir le chargement -> transparence "},
      {false, true, "Ces \xE9l\xE9ments peuvent ralentir le chargement -> d\xE9lestage automatique "},
      {true, true, "Ces \xE9l\xE9ments peuvent ralentir le chargement -> transparence -> d\xE9lestage automatique "},
  };
  for (const auto& c : cases) {
    TabSet tabs;
    config::Settings s;
    s.useTransparency = c.transparency;
    s.cleanLeftoversAtStartup = c.cleanup;
    const StatusRefresh r = refreshStatus(tabs, s, 0);
    EXPECT_EQ(r.information.slowdown, c.text);
    EXPECT_EQ(r.information.headers, "0 header(s) charg\xE9(s) en m\xE9moire");  // 1200 or fewer: no advice
    EXPECT_FALSE(r.newMailIcon);
  }
}

}  // namespace
}  // namespace plumeroc::app
