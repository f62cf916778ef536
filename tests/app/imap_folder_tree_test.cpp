// The IMAP tab's tree made from a server's folders, and the names of new and renamed folders.
#include <gtest/gtest.h>

#include "app/imap_folder_tree.h"

namespace plumeroc::app {
namespace {

engine::event::ImapFolderFound folder(std::string name, std::uint32_t messages = 0, std::string delimiter = "/") {
  engine::event::ImapFolderFound f;
  f.name = std::move(name);
  f.delimiter = std::move(delimiter);
  f.messages = messages;
  return f;
}

// "caption<parent" per node, parent -1 for the root.
std::vector<std::string> shape(const std::vector<ImapTreeNode>& nodes) {
  std::vector<std::string> out;
  // The parent is an index into the same node vector, printed -1 when empty. In the first case
  // below, "2004 (123)<1" means the folder hangs under node 1, "Archives (1)", because
  // INBOX/Drafts made no node.
  for (const auto& n : nodes) out.push_back(n.caption + "<" + (n.parent ? std::to_string(*n.parent) : "-1"));
  return out;
}

TEST(ImapFolderTree, BuildsTheTreeInTheServersOrder) {
  struct Case {
    const char* what;
    std::vector<engine::event::ImapFolderFound> folders;
    std::vector<std::string> expected;
  };
  // Each case gives folders in the server's order. The expected strings follow that order, minus
  // the inbox's hidden sub-folders, with a child's caption cut to its last part and a selectable
  // folder's count in brackets.
  const Case cases[] = {
      {"the inbox stands alone; its sub-folders are not shown",
       {folder("INBOX", 2), folder("INBOX/Drafts"), folder("Archives", 1), folder("Archives/2004", 123)},
       {"Bo\xEEte de r\xE9""c\xE9ption (2)<-1", "Archives (1)<-1", "2004 (123)<1"}},
      {"a child listed before its parent goes under the root, its whole name shown",
       {folder("Archives/2004", 3), folder("Archives", 1)},
       {"Archives/2004 (3)<-1", "Archives (1)<-1"}},
      {"'.' as separator, names in modified UTF-7, a folder that cannot be opened has no count",
       {folder("inbox", 0, "."), folder("Caf&AOk-", 4, "."), folder("Caf&AOk-.R&AOk-sum&AOk- &- co", 0, "."),
        [] {
          // A folder that cannot be selected gets a caption with no count at all, as "Projets<-1"
          // shows. A selectable folder with zero messages still shows "(0)".
          auto f = folder("Projets", 0, ".");
          f.selectable = false;
          return f;
        }()},
       {"Bo\xEEte de r\xE9""c\xE9ption (0)<-1", "Caf\xE9 (4)<-1", "R\xE9sum\xE9 & co (0)<1", "Projets<-1"}},
      {"a name that is not modified UTF-7 is shown as the server wrote it; INBOXES is not the inbox",
       {folder("Bad&Name", 1), folder("INBOXES", 2)},
       {"Bad&Name (1)<-1", "INBOXES (2)<-1"}},
  };
  // Each case's description is printed on failure, so a broken case names itself.
  for (const auto& c : cases) EXPECT_EQ(shape(imapFolderTree(c.folders)), c.expected) << c.what;
}

TEST(ImapFolderTree, NamesNewAndRenamedFoldersOnTheServer) {
  const auto nodes = imapFolderTree({folder("Archives"), folder("Archives/Caf&AOk-"), folder("Notes", 0, "")});
  // With no parent node, the child name is only the new name encoded, and '&' is written "&-" as
  // modified UTF-7 escapes it.
  EXPECT_EQ(imapChildName(nullptr, "R\xE9sum\xE9 & co"), "R&AOk-sum&AOk- &- co");
  EXPECT_EQ(imapChildName(&nodes[0], "Caf\xE9"), "Archives/Caf&AOk-");
  // A rename keeps the parent part and its delimiter and replaces only the last part. Renaming the
  // top-level node 0 gives just the new name.
  EXPECT_EQ(imapRenamed(nodes[1], "Th\xE9"), "Archives/Th&AOk-");
  EXPECT_EQ(imapRenamed(nodes[0], "Vieux"), "Vieux");
  EXPECT_EQ(imapLeaf(nodes[1]), "Caf&AOk-");
  EXPECT_EQ(imapRenamed(nodes[2], "Autres"), "Autres");
  // The inbox is matched ignoring case and only on the whole name, never on a name beneath it.
  EXPECT_TRUE(isImapInbox("InBoX"));
  EXPECT_FALSE(isImapInbox("INBOX/Drafts"));
}

TEST(ImapFolderTree, ServerRowsCarryUidValidityAndUid) {
  engine::event::ImapMessageListed listed;
  listed.uidValidity = 77;
  listed.uid = 12;
  listed.header.dateText = "04/05/2025 10:00:00";
  listed.header.to = "vous@plumeroc.test";
  listed.header.from = "Anne <anne@example.org>";
  listed.header.subject = "Premier";
  const ListRow row = imapServerRow(listed, true);
  EXPECT_EQ(row.icon, 1);
  EXPECT_EQ(row.subItems, (std::vector<std::string>{"04/05/2025 10:00:00", "vous@plumeroc.test", "Anne <anne@example.org>", "Premier"}));
  EXPECT_EQ(row.uidValidity, 77u);
  EXPECT_EQ(row.uid, 12u);
  EXPECT_EQ(imapServerRow(listed, false).icon, 0);
}

}  // namespace
}  // namespace plumeroc::app
