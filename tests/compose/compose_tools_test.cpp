// The compose window's editing helpers: the source editor's completion lists, font sizes and
// colours, the date insertion, loading and saving the body, the page background.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "compose/compose_html.h"
#include "compose/compose_tools.h"

namespace plumeroc::compose {
namespace {

// The Insert list holds 21 entries, each a label and the text it inserts. completionText looks an
// entry up by its label.
TEST(CompletionLists, HoldTheirEntriesInOrder) {
  const auto insert = completionEntries(CompletionList::Insert);
  ASSERT_EQ(insert.size(), 21u);
  EXPECT_EQ(insert.front().label, "Ins\xE9rer une image");
  EXPECT_EQ(insert.back().text, "<TR> <TD> Cellule 1 </TD> </TR>");
  EXPECT_EQ(completionText(CompletionList::Insert, "Cr\xE9""er un tableau"),
            "<TABLE  width=\"x%\" border=x cellpadding=x cellspacing=x> </TABLE>");
  EXPECT_EQ(completionEntries(CompletionList::SpecialCharacters).size(), 10u);
  // In the special-characters list, the label "\"" inserts the numeric entity shown.
  EXPECT_EQ(completionText(CompletionList::SpecialCharacters, "\"") , "&#132;");
  EXPECT_EQ(completionEntries(CompletionList::Colours).size(), 12u);
  EXPECT_EQ(completionText(CompletionList::Colours, "Bleu fonc\xE9"), "#00009C");
  // A label that is in no list gives an empty text rather than failing.
  EXPECT_EQ(completionText(CompletionList::Colours, "Inconnu"), "");
}

// The search ignores case, since "LIEN" finds two lower-case labels. An empty word gives all 21
// labels, and a word that appears in none gives an empty list.
TEST(CompletionLists, InsertNarrowsToTheWordBeingTyped) {
  EXPECT_EQ(matchingInsertLabels("").size(), 21u);
  EXPECT_EQ(matchingInsertLabels("LIEN"),
            (std::vector<std::string>{"Ins\xE9rer un lien", "Ins\xE9rer un lien vers un e-mail"}));
  EXPECT_TRUE(matchingInsertLabels("zzz").empty());
}

// Each typed character either opens a list after a delay or opens nothing. A blank opens Insert
// after 2000 ms, "&" and "#" open their lists after 1000 ms, and a letter opens none.
TEST(CompletionLists, TriggersAndDelays) {
  struct Case {
    char typed;
    std::optional<CompletionList> list;
    int delay;
  };
  for (const Case& c : {Case{' ', CompletionList::Insert, 2000}, Case{'&', CompletionList::SpecialCharacters, 1000},
                        Case{'#', CompletionList::Colours, 1000}, Case{'a', std::nullopt, 0}}) {
    const auto trigger = completionTriggerFor(c.typed);
    ASSERT_EQ(trigger.has_value(), c.list.has_value()) << c.typed;
    if (!trigger) continue;
    EXPECT_EQ(trigger->list, *c.list);
    EXPECT_EQ(trigger->delayMs, c.delay);
  }
}

TEST(FormatBand, SizesStayBetweenOneAndSeven) {
  struct Case {
    int size, step, expected;
  };
  // steppedFontSize moves by the step but stays in 1..7. 7+1 stays 7 and 1-1 stays 1.
  for (const Case& c : {Case{3, 1, 4}, Case{3, -1, 2}, Case{7, 1, 7}, Case{1, -1, 1}, Case{6, 1, 7}}) {
    EXPECT_EQ(steppedFontSize(c.size, c.step), c.expected) << c.size << " " << c.step;
  }
  // Converting each size 1..7 to points and back must return the same size.
  for (int size = 1; size <= 7; ++size) EXPECT_EQ(fontSizeOfPoints(pointsOfFontSize(size)), size);
  // A point value that belongs to no size is still mapped to one; 13 gives 3.
  EXPECT_EQ(fontSizeOfPoints(13), 3);
  // colourText writes two lower-case hex digits per channel, so 171 becomes "ab".
  EXPECT_EQ(colourText(255, 0, 171), "#ff00ab");
}

TEST(ComposeBody, DateTimeLoadAndSaveNames) {
  // The clock is set to UTC so the timestamp formats the same on any machine: 1747130400 gives "
  // 13/05/2025 10:00:00 ", with a blank on each side.
  app::testing::useUtc();
  EXPECT_EQ(dateTimeInsertion(1747130400), " 13/05/2025 10:00:00 ");
  // With true, each line, the last included, gets "<br>", and breaks become CRLF whether they were
  // LF or CRLF.
  EXPECT_EQ(loadedBody("un\r\ndeux\nfin", true), "un<br>\r\ndeux<br>\r\nfin<br>");
  // A trailing break adds no empty line: "un\r\n" gives only "un<br>".
  EXPECT_EQ(loadedBody("un\r\n", true), "un<br>");
  // With false, the text is returned untouched.
  EXPECT_EQ(loadedBody("<b>tel quel</b>\n", false), "<b>tel quel</b>\n");
  EXPECT_EQ(withDefaultExtension("/home/a/Sans-Nom", ".html"), "/home/a/Sans-Nom.html");
  // A dot in a directory name does not count as an extension. Only a dot after the last slash
  // keeps the name as it is.
  EXPECT_EQ(withDefaultExtension("/home/a.b/lettre.txt", ".html"), "/home/a.b/lettre.txt");
  EXPECT_EQ(withDefaultExtension("/home/a.b/lettre", ".txt"), "/home/a.b/lettre.txt");
}

TEST(ComposeBody, TheBackgroundImageGoesIntoEveryBodyTag) {
  // withBackgroundImage puts the attribute right after the tag name, before any attributes already
  // there.
  EXPECT_EQ(withBackgroundImage("<HTML><BODY>x</BODY></HTML>", "fond.gif"),
            "<HTML><BODY background=\"fond.gif\">x</BODY></HTML>");
  // The visual editor's own tag carries a style.
  EXPECT_EQ(withBackgroundImage("<html><body style=\" font-size:9pt;\">x</body>", "f.png"),
            "<html><body background=\"f.png\" style=\" font-size:9pt;\">x</body>");
  // "<bodyguard>" is not a body tag, and a "<body" that never closes is left alone.
  EXPECT_EQ(withBackgroundImage("<bodyguard><body", "f.png"), "<bodyguard><body");
  const std::string finished = finishHtml("<html><body style=\"a\">x</body></html>", "f.png", false, std::nullopt);
  EXPECT_NE(finished.find("<body background=\"f.png\" style=\"a\">"), std::string::npos);
  // When the background-colour flag is true, no background attribute is written at all.
  EXPECT_EQ(finishHtml("<BODY>x</BODY>", "f.png", true, std::nullopt).find("background"), std::string::npos);
}

}  // namespace
}  // namespace plumeroc::compose
