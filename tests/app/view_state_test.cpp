/*
 * Tests two parts of the tab display: the view state file, holding a numbered tab view and a
 * string of hidden nodes, and the folder tree built from a TabSet. hideTreeNode appends to the
 * hidden string, which buildFolderTree reads back to leave those nodes out. applyView sets the
 * visible flag of each tab by its kind.
 */
#include "app/view_state.h"

#include <gtest/gtest.h>

#include "app/folder_tree.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::app {
namespace {

TEST(ViewState, RoundTripsAndReadsDamagedFilesAsDefaults) {
  plumeroc::testing::TempDir dir;
  const std::string path = dir.file("filtrage.ovt");
  EXPECT_EQ(loadViewState(path), ViewState{});  // missing: "&Tout voir", nothing hidden

  const ViewState state{TabView::FoldersOnly, "Bo\xEEte d'envoi3Travail7"};
  saveViewState(path, state);
  // Two CRLF-ended lines: FoldersOnly written as 2, then the hidden string unchanged.
  EXPECT_EQ(plumeroc::testing::readBytes(path), "2\r\nBo\xEEte d'envoi3Travail7\r\n");
  EXPECT_EQ(loadViewState(path), state);

  // The first line is trimmed and read as a number; 3 and 1 give their views, while 7, -1 and
  // non-numeric text fall back to All, and lines after the second are ignored.
  const std::pair<const char*, ViewState> cases[] = {
      {"", {}},
      {"3", {TabView::GeneralOnly, ""}},
      {" 1 \nx", {TabView::AccountsOnly, "x"}},
      {"7\r\nx", {TabView::All, "x"}},
      {"abc\r\nx\r\nextra", {TabView::All, "x"}},
      {"-1\r\n", {TabView::All, ""}},
  };
  for (const auto& [content, expected] : cases) EXPECT_EQ(parseViewState(content), expected) << content;
}

// Tabs 7, 8 and 9 come from the user folder, the POP account and the IMAP copy, added in that
// order, with the spam tab switched on.
class Tree : public ::testing::Test {
 protected:
  Tree() {
    tabs.setSpamTab(true);
    tabs.addUserFolderTab({"Travail", "travail"}, 0);
    config::Account pop;
    pop.server = "pop.example.org";
    pop.user = "bob";
    pop.name = "Bob";
    tabs.addAccountTab(pop, 0);
    config::Account imap = pop;
    imap.protocol = config::MailProtocol::Imap;
    imap.name = "Bob IMAP";
    imap.user = "b2";
    tabs.addAccountTab(imap, 1);
  }
  static std::vector<std::string> captions(const std::vector<TreeNode>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(n.caption);
    return out;
  }
  TabSet tabs;
};

TEST_F(Tree, NodesStandForTheirTabs) {
  // Tabs: 0 listing, 1 summary, 2 new, 3 outbox, 4 spam, 5 favourites, 6 information, 7.. dynamic.
  const auto roots = buildFolderTree(tabs, "");
  EXPECT_EQ(captions(roots), (std::vector<std::string>{"G\xE9n\xE9ral", "Comptes POP3", "Comptes IMAP", "Dossiers"}));
  EXPECT_EQ(captions(roots[0].children),
            (std::vector<std::string>{"Mail(s) sur le(s) serveur(s)", "Contact avec le(s) serveur(s)",
                                      "Nouveau(x) message(s)", "Bo\xEEte d'envoi", "Mes mails favoris",
                                      "Mails filtr\xE9s (Publicit\xE9,Spam..)"}));
  // The tree order differs from the tab order: favourites (tab 5) come before spam (tab 4), and
  // the information tab 6 has no node.
  EXPECT_EQ(roots[0].children[3].tab, 3u);
  EXPECT_EQ(roots[0].children[4].tab, 5u);
  EXPECT_EQ(roots[0].children[5].tab, 4u);
  EXPECT_EQ(roots[3].children[0].caption, "Travail");
  EXPECT_EQ(roots[3].children[0].tab, 7u);
  EXPECT_EQ(roots[1].children[0].tab, 8u);
  EXPECT_EQ(roots[2].children[0].caption, "Bob IMAP");
  EXPECT_EQ(tabs[*roots[2].children[0].tab].name, "k58ipopRexampleRorgb2");
}

TEST_F(Tree, HiddenNodesStayHiddenUntilRevoirTout) {
  auto roots = buildFolderTree(tabs, "");
  std::string hidden;
  EXPECT_TRUE(hideTreeNode(roots, {0, 3}, hidden));  // "Bo\xEEte d'envoi"
  EXPECT_TRUE(hideTreeNode(roots, {3, 0}, hidden));  // "Travail", tab 7
  // A path that leads to no node returns false and leaves the hidden string as it is.
  EXPECT_FALSE(hideTreeNode(roots, {9}, hidden));
  // Each hidden node adds its caption followed by its tab index.
  EXPECT_EQ(hidden, "Bo\xEEte d'envoi3Travail7");
  // Hiding removes the node from the tree already built, 6 children down to 5.
  EXPECT_EQ(roots[0].children.size(), 5u);

  roots = buildFolderTree(tabs, hidden);
  EXPECT_EQ(roots[0].children.size(), 5u);
  EXPECT_TRUE(roots[3].children.empty());  // the root stays, empty
  // An account node is hidden by caption and index together: another index shows it.
  EXPECT_EQ(buildFolderTree(tabs, "Bob9")[1].children.size(), 1u);
  EXPECT_TRUE(buildFolderTree(tabs, "Bob8")[1].children.empty());
  // "G\xE9n\xE9ral" is hidden by its caption twice over, and takes its children with it.
  std::string hideGeneral;
  // A root has no tab, so its caption is written twice, and only the doubled form hides it.
  EXPECT_TRUE(hideTreeNode(roots, {0}, hideGeneral));
  EXPECT_EQ(hideGeneral, "G\xE9n\xE9ralG\xE9n\xE9ral");
  EXPECT_EQ(captions(buildFolderTree(tabs, hideGeneral)),
            (std::vector<std::string>{"Comptes POP3", "Comptes IMAP", "Dossiers"}));
  EXPECT_EQ(buildFolderTree(tabs, "G\xE9n\xE9ral").size(), 4u);
}

TEST_F(Tree, ViewsHideTabsByKindAndNeverShowTheInformationTab) {
  struct Case {
    TabView view;
    bool informationShown;
    std::vector<bool> visible;  // tab order of the fixture
  };
  // Each vector lists tabs 0 to 9; tab 6 is visible only under All with the information tab shown.
  const Case cases[] = {
      {TabView::All, true, {true, true, true, true, true, true, true, true, true, true}},
      {TabView::All, false, {true, true, true, true, true, true, false, true, true, true}},
      {TabView::AccountsOnly, true, {false, false, false, false, false, false, false, false, true, true}},
      {TabView::FoldersOnly, true, {false, false, false, false, false, false, false, true, false, false}},
      {TabView::GeneralOnly, false, {true, true, true, true, true, true, false, false, false, false}},
  };
  for (const auto& c : cases) {
    tabs.setInformationTabShown(c.informationShown);
    tabs.applyView(c.view);
    std::vector<bool> visible;
    for (const auto& t : tabs.tabs()) visible.push_back(t.visible);
    EXPECT_EQ(visible, c.visible) << static_cast<int>(c.view);
  }
}

}  // namespace
}  // namespace plumeroc::app
