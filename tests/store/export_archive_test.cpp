/*
 * Checks the export archive format. Each record is a 3010-byte head, made of a ten-character size
 * and a 3000-character name both right-aligned with blanks, followed by the content. The writer
 * replaces the target file only on commit, and the reader walks the records in turn and throws on
 * a cut one. classifyArchiveName decides which names may be restored and to which relative path.
 * It refuses escapes, absolute and drive paths, reserved device names, control characters and
 * folders other than the program's own.
 */
#include "store/export_archive.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

using testing::TempDir;

TEST(ArchiveRecordHead, SizeAndNameAreRightAlignedWithBlanks) {
  // 1234 takes four digits, so six blanks come before it. The 16-character name ends the
  // 3000-character name field, leaving 2984 blanks.
  const std::string head = archiveRecordHead(1234, "u\\FAVORIS\\b.pvlx");
  ASSERT_EQ(head.size(), 3010u);
  EXPECT_EQ(head.substr(0, 10), "      1234");
  EXPECT_EQ(head.substr(10, 2984), std::string(2984, ' '));
  EXPECT_EQ(head.substr(2994), "u\\FAVORIS\\b.pvlx");
  // An empty file: nine blanks and the digit 0.
  EXPECT_EQ(archiveRecordHead(0, "conf.ini").substr(0, 10), "         0");
  // Fields are never cut: a cut name would stand for another file.
  EXPECT_THROW(archiveRecordHead(1, std::string(3001, 'a')), std::length_error);
  // Ten billion needs eleven digits.
  EXPECT_THROW(archiveRecordHead(10'000'000'000ull, "x"), std::length_error);
}

TEST(ArchiveRecordHead, ParsesOnlyBlanksThenDigitsWithinTheFile) {
  // Name field of 2992 blanks plus a.pvlx with one blank on each side, 3000 in all; the blanks
  // around the name are stripped.
  const std::string name = std::string(2992, ' ') + " a.pvlx ";
  struct Case {
    std::string_view size;
    std::uint64_t remaining;
    std::optional<std::uint64_t> expected;
  } cases[] = {
      {"        12", 12, 12},   {"0000000012", 100, 12}, {"         0", 0, 0},
      {"        13", 12, {}},   // more than the file holds
      {"       -12", 100, {}}, {"      12  ", 100, {}}, {"          ", 100, {}}, {"     1x2  ", 100, {}},
      {"9999999999", 100, {}},
  };
  for (const auto& c : cases) {
    const auto record = parseArchiveRecordHead(std::string(c.size) + name, c.remaining);
    ASSERT_EQ(record.has_value(), c.expected.has_value()) << c.size;
    if (record) {
      EXPECT_EQ(record->size, *c.expected);
      EXPECT_EQ(record->name, "a.pvlx");
    }
  }
  // Ten bytes alone are shorter than a head.
  EXPECT_FALSE(parseArchiveRecordHead("        12", 100));  // cut head
}

TEST(ArchiveName, OnlyStoreContainersAndConfigurationFilesPass) {
  using Kind = ArchiveName::Kind;
  // Message paths get forward slashes, and known folder names get one upper-case spelling while
  // the file name keeps its case. Configuration names map to one fixed spelling each.
  struct Case {
    std::string_view name;
    std::optional<Kind> kind;
    std::string_view path;
  } cases[] = {
      {"jean\\ARCHIVE\\2026\\mai\\b1.pvlx", Kind::Message, "jean/ARCHIVE/2026/mai/b1.pvlx"},
      {"jean\\archive\\b1.pvlx", Kind::Message, "jean/ARCHIVE/b1.pvlx"},
      {"jean\\FAVORIS\\b1.PVLX", Kind::Message, "jean/FAVORIS/b1.PVLX"},
      {"jean/pop.example.orgjean/b1.pvlx", Kind::Message, "jean/pop.example.orgjean/b1.pvlx"},
      {"CONF.INI", Kind::Configuration, "conf.ini"},
      {"whitelist.ovt", Kind::Configuration, "Whitelist.ovt"},
      {"..\\..\\etc\\b.pvlx", {}, ""},
      {"jean\\..\\..\\b.pvlx", {}, ""},
      {"\\jean\\FAVORIS\\b.pvlx", {}, ""},
      {"/etc/jean/b.pvlx", {}, ""},
      {"C:\\jean\\FAVORIS\\b.pvlx", {}, ""},
      {"jean\\FAVORIS\\CON.pvlx", {}, ""},
      {"jean\\lpt1\\b.pvlx", {}, ""},
      {"jean\\FAVORIS\\b\n.pvlx", {}, ""},
      {"jean\\\\b.pvlx", {}, ""},
      {"jean\\FAVORIS\\b.mail", {}, ""},       // not a container
      {"jean\\FAVORIS\\x\\b.pvlx", {}, ""},    // below an account or user folder: not the program's
      {"jean\\BOITEENVOI\\b.pvlx", {}, ""},
      {"jean\\SPAM\\b.pvlx", {}, ""},
      {"jean\\b.pvlx", {}, ""},
      {"jean\\conf.ini", {}, ""},              // configuration goes nowhere but the data directory
      {".bashrc", {}, ""},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    const auto name = classifyArchiveName(c.name);
    ASSERT_EQ(name.has_value(), c.kind.has_value()) << c.name;
    if (!name) continue;
    EXPECT_EQ(name->kind, *c.kind) << c.name;
    EXPECT_EQ(name->path, c.path);
  }
  // ARCHIVE followed by seventeen nested folders is too deep to pass.
  std::string deep = "jean\\ARCHIVE";
  for (int i = 0; i < 17; ++i) deep += "\\d";
  EXPECT_FALSE(classifyArchiveName(deep + "\\b.pvlx"));
}

TEST(ArchiveReader, ReadsRecordsInTurnAndRefusesACutOne) {
  TempDir dir;
  const std::string archive = dir.file("a.evlx");
  {
    // The writer is destroyed after commit, before the reader opens the file.
    ArchiveWriter writer(archive);
    writer.addBytes("conf.ini", "[a]\r\n");
    writer.addBytes("rule.ovt", "");
    writer.commit();
  }
  ArchiveReader reader(archive);
  std::string content;
  auto first = reader.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "conf.ini");
  // readContent hands the content over in pieces, which are joined here.
  reader.readContent([&](std::string_view piece) { content += piece; });
  EXPECT_EQ(content, "[a]\r\n");
  auto second = reader.next();  // the first record's content need not be read
  ASSERT_TRUE(second);
  EXPECT_EQ(second->size, 0u);
  EXPECT_FALSE(reader.next());
  // After the last record, the reader stands at the end of the file.
  EXPECT_EQ(reader.position(), reader.size());

  // Cut inside the last record's content, then inside its head.
  const std::string bytes = testing::readBytes(archive);
  // Both lengths fall short of the full archive, so walking the records must throw before reaching
  // the end.
  for (const std::size_t cut : {bytes.size() - 1, std::size_t{3010 + 5 + 100}}) {
    testing::writeBytes(archive, bytes.substr(0, cut));
    ArchiveReader cutReader(archive);
    EXPECT_THROW(
        {
          while (cutReader.next()) {
          }
        },
        ArchiveError)
        << cut;
  }
}

// Without commit, the existing file keeps its bytes and no temporary file remains, so the folder
// holds one entry.
TEST(ArchiveWriter, LeavesNothingWithoutCommit) {
  TempDir dir;
  testing::writeBytes(dir.file("a.evlx"), "old");
  {
    ArchiveWriter writer(dir.file("a.evlx"));
    writer.addBytes("conf.ini", "new");
    // A missing source file makes addFile throw.
    EXPECT_THROW(writer.addFile("jean\\FAVORIS\\b.pvlx", dir.file("missing.pvlx")), ArchiveError);
  }
  EXPECT_EQ(testing::readBytes(dir.file("a.evlx")), "old");
  EXPECT_EQ(platform::listDirectory(dir.path()).size(), 1u);
}

}  // namespace
}  // namespace plumeroc::store
