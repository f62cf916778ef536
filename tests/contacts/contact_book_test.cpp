/*
 * Checks ContactBook, which holds the contact rows and answers lookups by name and by sender
 * address. It also checks acceptContact and senderContact from the editing code, and saving and
 * loading through the contact file. Several tests check the sender lookup after assign, append,
 * replace, removeAt and sortByColumn, because each of these changes the rows it must stay in step
 * with.
 */
#include "contacts/contact_book.h"

#include <gtest/gtest.h>

#include "contacts/contact_editing.h"
#include "contacts/contact_file.h"
#include "contacts/contacts_texts.h"
#include "support/temp_dir.h"

namespace plumeroc::contacts {
namespace {

// Builds a contact with only name, e-mail and group set. The other fields keep Contact's defaults.
Contact named(std::string name, std::string email, std::string group = "") {
  Contact c;
  c.name = std::move(name);
  c.email = std::move(email);
  c.group = std::move(group);
  return c;
}

TEST(ContactBook, ResolvesTheFirstContactOfANameElseKeepsTheText) {
  ContactBook book;
  book.assign({named(" Jean ", "premier@exemple.fr"), named("JEAN", "second@exemple.fr")});
  // Names are compared trimmed and ignoring case, and the first matching row wins, so JEAN's
  // address is not used.
  EXPECT_EQ(book.resolveRecipient("  jean "), "premier@exemple.fr");
  // Text that matches no name comes back trimmed, to be used as the address itself.
  EXPECT_EQ(book.resolveRecipient(" inconnu@exemple.fr "), "inconnu@exemple.fr");
}

TEST(ContactBook, KnowsASenderWhoseTextHoldsAContactAddressInAnyCase) {
  ContactBook book;
  book.append(named("Jean", "Jean@Exemple.fr"));
  book.append(named("Sans adresse", ""));  // an empty address knows nobody
  // The sender text only has to contain the address, compared ignoring case, so a display name and
  // angle brackets around it still match.
  EXPECT_TRUE(book.knowsSender("\"Jean\" <JEAN@EXEMPLE.FR>"));
  EXPECT_FALSE(book.knowsSender("paul@exemple.fr"));
  // After the replace, the old address no longer counts as a known sender.
  book.replace(0, named("Jean", "jean@ailleurs.fr"));
  EXPECT_FALSE(book.knowsSender("jean@exemple.fr"));
  // The sender passed here is already in capitals.
  EXPECT_TRUE(book.knowsUpperSender("JEAN@AILLEURS.FR"));
  // Index 9 is past the end and the repeated 0 counts once, so only the first row goes.
  book.removeAt({0, 0, 9});
  EXPECT_EQ(book.size(), 1u);
  EXPECT_FALSE(book.knowsSender("jean@ailleurs.fr"));
}

TEST(ContactBook, AcceptingChecksTheNameAndTheAddress) {
  struct Case {
    std::string name, email, group;
    std::optional<std::string_view> refusal;
    std::string storedGroup;
  } const cases[] = {
      {"", "a@b.c", "", texts::kNameMissing, ""},
      {"Jean", "jean@exemple", "Amis", texts::kInvalidEmail, "Amis"},
      {"Jean", "jean.exemple.fr", "Amis", texts::kInvalidEmail, "Amis"},
      {"Jean", ".jean@", "", std::nullopt, std::string(texts::kDefaultGroup)},  // both, in any order
      {"Jean", "jean@exemple.fr", "Amis", std::nullopt, "Amis"},
  };
  // Each case checks the refusal text and the group left afterwards. The address needs an @ and a
  // dot, found in either order. An empty group becomes the default group only when the contact is
  // accepted.
  for (const auto& c : cases) {
    Contact contact = named(c.name, c.email, c.group);
    EXPECT_EQ(acceptContact(contact), c.refusal) << c.email;
    EXPECT_EQ(contact.group, c.storedGroup) << c.email;
  }
  // Lower-case accented letters are refused, while upper-case É, the ÷ sign and @ are not.
  EXPECT_TRUE(isRefusedEmailCharacter(0xE9));   // é
  EXPECT_TRUE(isRefusedEmailCharacter(0xE0));   // à
  EXPECT_TRUE(isRefusedEmailCharacter(0xF6));   // ö
  EXPECT_FALSE(isRefusedEmailCharacter(0xC9));  // É
  EXPECT_FALSE(isRefusedEmailCharacter(0xF7));  // ÷
  EXPECT_FALSE(isRefusedEmailCharacter('@'));
}

TEST(ContactBook, WritingToSelectedContactsQuotesNamesAndDropsTheLastComma) {
  ContactBook book;
  book.assign({named("", "a@exemple.fr"), named("Paul", "p@exemple.fr"), named("Zo\xE9", "z@exemple.fr")});
  // Each chosen row becomes its name in quotes followed at once by the address in angle brackets,
  // even when the name is empty.
  EXPECT_EQ(book.recipientsText({0}), "\"\"<a@exemple.fr>");
  // The indices are given as 2 then 1, yet Paul comes first, so output follows book order. Commas
  // separate entries, with none after the last.
  EXPECT_EQ(book.recipientsText({2, 1}), "\"Paul\"<p@exemple.fr>,\"Zo\xE9\"<z@exemple.fr>");
  EXPECT_EQ(book.recipientsText({}), "");
}

TEST(ContactBook, GroupChoicesAreTrimmedWithoutRepeats) {
  ContactBook book;
  book.assign({named("a", "", " Amis "), named("b", "", ""), named("c", "", "AMIS"), named("d", "", "Travail")});
  // Groups are trimmed and compared ignoring case, so AMIS repeats Amis, and the first spelling is
  // kept. Empty groups are left out.
  EXPECT_EQ(book.groupChoices(), (std::vector<std::string>{"Amis", "Travail"}));
}

TEST(ContactBook, ASortedBookIsSavedInItsNewOrder) {
  testing::TempDir dir;
  ContactBook book;
  book.assign({named("bob", "b@x.fr"), named("Alice", "a@x.fr"), named("carl", "c@x.fr")});
  // Each click() gives the direction for the next sort. The first, on addresses, is descending;
  // the second, on names, puts Alice first.
  text::ColumnSortDirection direction;
  book.sortByColumn(1, direction.click());  // the address column, descending first
  saveContactFile(dir.file("carnadr.dat"), book);
  ContactBook loaded;
  // The loaded rows are in the sorted order, carl to Alice by descending address, so the save
  // follows the sort.
  loadContactFile(dir.file("carnadr.dat"), loaded);
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0].name, "carl");
  EXPECT_EQ(loaded[2].name, "Alice");
  // The loaded book recognises senders in any case, so loading rebuilds the sender lookup.
  EXPECT_TRUE(loaded.knowsSender("C@X.FR"));
  book.sortByColumn(0, direction.click());
  EXPECT_EQ(book[0].name, "Alice");
  // Known senders still match after this second sort.
  EXPECT_TRUE(book.knowsSender("a@x.fr"));
}

// Changing and deleting keep the known-sender test in step with the rows.
TEST(ContactBook, ReplacingAndRemovingKeepTheKnownSendersInStep) {
  ContactBook book;
  book.assign({named("A", "a@x.fr"), named("B", "b@x.fr"), named("C", "c@x.fr"), named("D", "d@x.fr")});
  book.replace(1, named("B2", "b2@x.fr"));
  // An index past the end is ignored and nothing changes.
  book.replace(9, named("Z", "z@x.fr"));  // no such row: nothing
  EXPECT_FALSE(book.knowsSender("<b@x.fr>"));
  EXPECT_TRUE(book.knowsSender("<B2@X.FR>"));
  // Any order, repeats and rows that are not there.
  book.removeAt({3, 0, 3, 17});
  // Rows 0 and 3 go, and B2 and C keep their order.
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[0].name, "B2");
  EXPECT_EQ(book[1].name, "C");
  for (const auto& [sender, known] : std::vector<std::pair<std::string, bool>>{
           {"a@x.fr", false}, {"d@x.fr", false}, {"b2@x.fr", true}, {"c@x.fr", true}})
    EXPECT_EQ(book.knowsSender(sender), known) << sender;
  // Index 1 is C and index 0 is B2, and output follows book order.
  EXPECT_EQ(book.recipientsText({1, 0}), "\"B2\"<b2@x.fr>,\"C\"<c@x.fr>");
}

TEST(ContactBook, SendersAddedFromMessagesGoToTheDefaultGroup) {
  // For a sender taken from the message list, an empty name becomes the address and the group is
  // the default one.
  const Contact fromList = senderContact("", "jean@exemple.fr", true);
  EXPECT_EQ(fromList.name, "jean@exemple.fr");
  EXPECT_EQ(fromList.group, texts::kDefaultGroup);
  // Without the list flag, the empty name stays empty.
  EXPECT_EQ(senderContact("", "jean@exemple.fr", false).name, "");
  EXPECT_EQ(senderContact("Jean", "jean@exemple.fr", true).name, "Jean");
}

}  // namespace
}  // namespace plumeroc::contacts
