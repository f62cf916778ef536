/*
 * Checks the contact file, a series of fixed-size records of seven fields. Each field is
 * kFieldSize bytes: a length byte, the text, then padding. Fields come in the order record()
 * builds them. parseContactFile and serializeContactFile convert between bytes and contacts.
 * saveContactFile and loadContactFile move a ContactBook to and from disk, and saving an empty
 * book deletes the file.
 */
#include "contacts/contact_file.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::contacts {
namespace {

// One field as the file holds it: length byte, text, padding of the given byte.
std::string field(std::string_view value, char padding = '\0') {
  // The length goes into one byte, and callers here pass values short enough to fit after it.
  std::string f(kFieldSize, padding);
  f[0] = static_cast<char>(value.size());
  f.replace(1, value.size(), value);
  return f;
}

// Record order: name, e-mail, reply address, other, group, postal address, telephone.
std::string record(std::string_view name, std::string_view email, std::string_view reply, std::string_view other,
                   std::string_view group, std::string_view postal, std::string_view phone, char padding = '\0') {
  return field(name, padding) + field(email, padding) + field(reply, padding) + field(other, padding) +
         field(group, padding) + field(postal, padding) + field(phone, padding);
}

// Contact members are in declaration order: name, e-mail, group, reply, postal, phone, other. The
// file order differs, with reply, other and group coming third to fifth.
const Contact kJean{"Jean", "jean@exemple.fr", "G\xE9n\xE9ral", "moi@exemple.fr", "1 rue de la Paix", "0102030405",
                    "ami"};

TEST(ContactFile, AHandWrittenFileLoadsAndSavesByteForByte) {
  const std::string bytes = record("Jean", "jean@exemple.fr", "moi@exemple.fr", "ami", "G\xE9n\xE9ral",
                                   "1 rue de la Paix", "0102030405") +
                            record("", "x@y.z", "", "", "", "", "");
  // Two whole records, so kRecordSize is all seven fields together.
  ASSERT_EQ(bytes.size(), 2 * kRecordSize);
  const auto contacts = parseContactFile(bytes);
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[0], kJean);
  EXPECT_EQ(contacts[1].email, "x@y.z");
  // Saving what was loaded must give the same bytes, zero padding included.
  EXPECT_EQ(serializeContactFile(contacts), bytes);
}

TEST(ContactFile, ValuesAreTrimmedOnLoadingAndCutTo202OnSaving) {
  // Padding that is not zero carries no meaning.
  const std::string bytes = record("  Jean\t", " a@b.c ", "", "", "", "", "", 'Z');
  // Spaces and tabs at either end of a loaded value are trimmed.
  const auto contacts = parseContactFile(bytes);
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0].name, "Jean");
  EXPECT_EQ(contacts[0].email, "a@b.c");

  // A 300-character name is longer than the field can hold.
  Contact longOne{std::string(300, 'n'), "a@b.c", "", "", "", "", ""};
  const std::string saved = serializeContactFile({longOne});
  ASSERT_EQ(saved.size(), kRecordSize);
  // The length byte holds 202, the most a field keeps, and the rest of the name is dropped.
  EXPECT_EQ(static_cast<unsigned char>(saved[0]), 202u);
  EXPECT_EQ(parseContactFile(saved)[0].name, std::string(202, 'n'));
}

TEST(ContactFile, HostileBytesLoadWhatCanBeRead) {
  struct Case {
    std::string name;
    std::string bytes;
    std::size_t contacts;
    std::string lastName;
  };
  const std::string whole = record("Jean", "jean@exemple.fr", "", "", "", "", "");
  // A length beyond the field reads the 202 characters of the field, not into the next one.
  std::string tooLong = record("Jean", "jean@exemple.fr", "", "", "", "", "", 'Z');
  // 250 is larger than the field, so the expected name is Jean plus the first 198 padding bytes,
  // 202 characters in all.
  tooLong[0] = static_cast<char>(250);
  // Cases: 100 bytes do not complete the first field and give no contact. 300 bytes of a second
  // record hold its name and give a second contact with the cut fields empty. Three stray bytes
  // after a record are ignored.
  const Case cases[] = {
      {"empty", "", 0, ""},
      {"cut inside the first field", whole.substr(0, 100), 0, ""},
      {"whole record and a cut one with its name", whole + whole.substr(0, 300), 2, "Jean"},
      {"whole record and a few stray bytes", whole + "xyz", 1, "Jean"},
      {"length byte over 202", tooLong, 1, "Jean" + std::string(198, 'Z')},
  };
  for (const auto& c : cases) {
    const auto contacts = parseContactFile(c.bytes);
    ASSERT_EQ(contacts.size(), c.contacts) << c.name;
    if (!contacts.empty()) EXPECT_EQ(contacts.back().name, c.lastName) << c.name;
  }
  const auto cut = parseContactFile(whole + whole.substr(0, 300));
  EXPECT_EQ(cut[1].email, "");  // the field the end of the file cut
}

TEST(ContactFile, SavingAnEmptyBookRemovesTheFile) {
  testing::TempDir dir;
  const std::string path = dir.file("carnadr.dat");
  ContactBook book;
  book.append(kJean);
  saveContactFile(path, book);
  // One contact writes exactly one record.
  EXPECT_EQ(platform::readFile(path)->size(), kRecordSize);

  ContactBook loaded;
  // true means the file was read.
  ASSERT_TRUE(loadContactFile(path, loaded));
  EXPECT_EQ(loaded.contacts(), book.contacts());

  saveContactFile(path, ContactBook{});
  // Saving an empty book deletes the file instead of writing zero bytes.
  EXPECT_FALSE(platform::fileExists(path));
  ContactBook untouched;
  untouched.append(kJean);
  EXPECT_FALSE(loadContactFile(path, untouched));  // a missing file leaves the list as it is
  EXPECT_EQ(untouched.size(), 1u);
}

}  // namespace
}  // namespace plumeroc::contacts
