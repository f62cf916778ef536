/*
 * Imports an address-book file into a ContactBook. importWabFile adds each person and list as a
 * contact unless its address is already in the book in any case. It reports counts, one line per
 * item and any problems, and running it again adds nothing.
 */
#include "importers/address_book_import.h"

#include <gtest/gtest.h>

#include "importers/fixtures.h"

namespace plumeroc::importers {
namespace {

using testing::importerFixture;

TEST(AddressBookImport, PersonsAndListsBecomeContactsOnce) {
  const auto file = FileSource::open(importerFixture("wab/contacts.wab"));
  ASSERT_TRUE(file);
  contacts::ContactBook book;
  // This André is stored with an upper-case address, so the file's lower-case copy must match him
  // without regard to case.
  book.append({"Andr\xE9 Martin", "ANDRE@exemple.fr", "Amis", "", "", "", ""});
  const auto report = importWabFile(*file, book);
  // The two added are Hélène Durand and the "Famille" list.
  EXPECT_EQ(report.added, 2);
  // André is in the book already; the second Hélène differs from the first only in case.
  EXPECT_EQ(report.skipped, 2);
  ASSERT_EQ(book.size(), 3u);
  EXPECT_EQ(book[1], (contacts::Contact{"H\xE9l\xE8ne Durand", "helene@exemple.fr", "G\xE9n\xE9ral", "",
                                        "12 rue des Lilas 75011 Paris", "01 23 45 67 89", ""}));
  EXPECT_EQ(book[2].name, "Famille");
  EXPECT_EQ(book[2].postalAddress, "  ");  // street, postal code and city, each empty, joined by blanks
  EXPECT_EQ(report.items[0], "Contact ajout\xE9 : H\xE9l\xE8ne Durand <helene@exemple.fr>");
  // The report line shows the address as the file spells it, not as the book holds it.
  EXPECT_EQ(report.items[2], "Contact d\xE9j\xE0 pr\xE9sent : Andr\xE9 Martin <andre@exemple.fr>");

  const auto again = importWabFile(*file, book);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(book.size(), 3u);
}

// With a file that is no address book, the import gives one problem and the book stays empty.
TEST(AddressBookImport, AFileThatIsNoAddressBookAddsNothing) {
  const auto file = FileSource::open(importerFixture("wab/not_wab.wab"));
  contacts::ContactBook book;
  const auto report = importWabFile(*file, book);
  EXPECT_TRUE(book.empty());
  ASSERT_EQ(report.problems.size(), 1u);
}

}  // namespace
}  // namespace plumeroc::importers
