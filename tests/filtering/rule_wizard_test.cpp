// The rule wizard's content and the entries it and the list pages add to the anti-spam lists.
#include "filtering/rule_wizard.h"

#include <gtest/gtest.h>

#include "filtering/antispam_lists.h"

namespace plumeroc::filtering {
namespace {

using Strings = std::vector<std::string>;

// Each case traces ruleWizardContent: titles keep whole trimmed subjects, and words split at
// blanks, commas and dots with no empty word. Words already collected are dropped, so "Promo.jour"
// adds nothing after "Promo du jour". Blank entries are left out, and senders are kept whole,
// angle brackets included.
TEST(RuleWizard, TitlesSendersAndWordsTable) {
  struct Case {
    const char* name;
    Strings subjects, senders;
    Strings titles, words, keptSenders;
  } const cases[] = {
      {"three words by a comma and a blank", {"Gagnez, vite gratuit"}, {}, {"Gagnez, vite gratuit"},
       {"Gagnez", "vite", "gratuit"}, {}},
      {"a word already listed is not repeated", {"Promo du jour", "Promo.jour"}, {}, {"Promo du jour", "Promo.jour"},
       {"Promo", "du", "jour"}, {}},
      {"blank subjects and senders are left out, the others trimmed", {"   ", "  Soldes  "}, {" ", " a@b.c "},
       {"Soldes"}, {"Soldes"}, {"a@b.c"}},
      {"letter case makes another word", {"PROMO promo"}, {"Vente <v@x.org>"}, {"PROMO promo"}, {"PROMO", "promo"},
       {"Vente <v@x.org>"}},
  };
  for (const auto& c : cases) {
    // Tags any failing expectation below with the case name, since the loop would otherwise hide
    // which case failed.
    SCOPED_TRACE(c.name);
    const RuleWizardContent content = ruleWizardContent(c.subjects, c.senders);
    EXPECT_EQ(content.titles, c.titles);
    EXPECT_EQ(content.words, c.words);
    EXPECT_EQ(content.senders, c.keptSenders);
  }
}

TEST(RuleWizard, BlockedEntriesSkipBlanksAndWhatIsListedInAnyCase) {
  text::MatchList titles({"Casino"});
  // Only "Loterie" counts: "casino" matches "Casino" whatever the case, both blanks are skipped,
  // and "LOTERIE" matches the "Loterie" just added. The return value is the number of entries
  // added, and new ones go after the old.
  EXPECT_EQ(addBlockedEntries(titles, {"casino", "", "  ", "Loterie", "LOTERIE"}), 1u);
  EXPECT_EQ(titles.items(), (Strings{"Casino", "Loterie"}));
}

// Empty and whitespace-only text is refused with false; anything else is put at the front exactly
// as typed, so " neuf " keeps its blanks.
TEST(AntispamLists, TypedEntryGoesOnTopUnlessBlank) {
  text::MatchList list({"premier"});
  EXPECT_FALSE(addTypedEntry(list, " \t "));
  EXPECT_FALSE(addTypedEntry(list, ""));
  EXPECT_TRUE(addTypedEntry(list, " neuf "));
  EXPECT_EQ(list.items(), (Strings{" neuf ", "premier"}));
}

}  // namespace
}  // namespace plumeroc::filtering
