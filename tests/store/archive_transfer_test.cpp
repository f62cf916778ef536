/*
 * Tests exporting a data directory to a single archive and importing it back. Each archive record
 * is written here from the format itself, as a 10-byte size, a 3000-byte name and then the
 * content. The export tests check the record order, the counts and an untouched destination on
 * failure. The import tests check where files land, that configuration is optional, that
 * duplicates get renamed, and that hostile or truncated archives are refused with nothing written.
 */
#include "store/archive_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/file_io.h"
#include "store/export_archive.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Written from the format, not with the program's own head function.
std::string record(std::string_view name, std::string_view content) {
  // The size is right-aligned in 10 characters and the name right-aligned in 3000, then the
  // content follows: "conf.ini" gets 2992 leading spaces. A name or size longer than its field
  // would underflow the padding.
  const std::string size = std::to_string(content.size());
  return std::string(10 - size.size(), ' ') + size + std::string(3000 - name.size(), ' ') + std::string(name) +
         std::string(content);
}

// Every file below a folder with its bytes.
std::set<std::pair<std::string, std::string>> tree(const std::string& dir) {
  // Keys are paths with the folder's own text cut off, so trees from different temporary folders
  // compare equal. A missing folder gives an empty set.
  std::set<std::pair<std::string, std::string>> files;
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files.emplace(entry.path().string().substr(dir.size()), readBytes(entry.path()));
  return files;
}

// The program directory is the temporary folder and the data directory its "jean/" subfolder;
// archive names are relative to the program directory, hence the "jean\\" prefix.
struct Installation {
  TempDir dir;
  std::string program() const { return dir.path(); }
  std::string data() const { return dir.file("jean/"); }
};

TEST(ArchiveExport, WritesMessagesThenConfigurationInTheirOrderByteForByte) {
  Installation from;
  writeBytes(from.data() + "FAVORIS/b1.pvlx", "first container");
  writeBytes(from.data() + "ARCHIVE/2026/b2.pvlx", std::string(70'000, 'z'));  // more than one piece
  writeBytes(from.data() + "rule.ovt", "");
  writeBytes(from.data() + "conf.ini", "[conf]\r\n");
  writeBytes(from.data() + "dossier.ini", "[NUMBER]\r\n");
  const std::string destination = from.dir.file("out/ExportVLX.evlx");
  platform::ensureDirectory(from.dir.file("out"));
  std::vector<std::string> added;
  // Containers come in a chosen order with one missing file, and configuration is included.
  const auto report = exportArchive({from.program(), from.data(),
                                     {from.data() + "ARCHIVE/2026/b2.pvlx", from.data() + "gone.pvlx",
                                      from.data() + "FAVORIS/b1.pvlx"},
                                     true, destination},
                                    {.adding = [&](const std::string& location) { added.push_back(location); }});
  // Messages appear in the order given, with the missing one skipped, and then the configuration
  // files in name order. Names use backslashes relative to the program directory.
  const std::string expected = record("jean\\ARCHIVE\\2026\\b2.pvlx", std::string(70'000, 'z')) +
                               record("jean\\FAVORIS\\b1.pvlx", "first container") +
                               record("conf.ini", "[conf]\r\n") + record("dossier.ini", "[NUMBER]\r\n") +
                               record("rule.ovt", "");
  EXPECT_EQ(readBytes(destination), expected);
  EXPECT_EQ(report.messages, 2u);
  EXPECT_EQ(report.configurationFiles, 3u);
  EXPECT_EQ(report.bytes, expected.size());
  // The callback receives each message's location without its .pvlx extension, once per written
  // message.
  EXPECT_EQ(added, (std::vector<std::string>{"jean\\ARCHIVE\\2026\\b2", "jean\\FAVORIS\\b1"}));
  // No temporary file stays beside the archive.
  EXPECT_EQ(platform::listDirectory(from.dir.file("out")).size(), 1u);
}

// The container lies outside the data directory, so the export must throw before replacing the
// existing archive.
TEST(ArchiveExport, AFailureLeavesTheDestinationAsItWas) {
  Installation from;
  TempDir elsewhere;
  writeBytes(elsewhere.file("b.pvlx"), "x");
  writeBytes(from.dir.file("ExportVLX.evlx"), "older");
  EXPECT_THROW(exportArchive({from.program(), from.data(), {elsewhere.file("b.pvlx")}, false,
                              from.dir.file("ExportVLX.evlx")}),
               ArchiveError);
  EXPECT_EQ(readBytes(from.dir.file("ExportVLX.evlx")), "older");
  // The program folder still holds only the old archive: no temporary file and no data folder
  // appear.
  EXPECT_EQ(platform::listDirectory(from.program()).size(), 1u);
}

TEST(ArchiveImport, RestoresMessagesBelowTheProgramAndConfigurationIntoTheDataDirectory) {
  Installation from, to;
  writeBytes(from.data() + "FAVORIS/b1.pvlx", "first container");
  writeBytes(from.data() + "pop.example.orgjean/b2.pvlx", "second");
  writeBytes(from.data() + "conf.ini", "[new]\r\n");
  writeBytes(from.data() + "carnadr.dat", "");  // empty: exported, recreates nothing
  const std::string archive = from.dir.file("a.evlx");
  exportArchive({from.program(), from.data(),
                 {from.data() + "FAVORIS/b1.pvlx", from.data() + "pop.example.orgjean/b2.pvlx"}, true, archive});

  writeBytes(to.data() + "conf.ini", "[old]\r\n");
  // Without configuration, conf.ini and the empty carnadr.dat records are both passed over, which
  // gives the count of 2.
  const auto withoutConfiguration = importArchive({archive, to.program(), to.data(), false});
  EXPECT_EQ(withoutConfiguration.restored.size(), 2u);
  EXPECT_EQ(withoutConfiguration.passedOver, 2u);
  EXPECT_EQ(readBytes(to.data() + "conf.ini"), "[old]\r\n");
  EXPECT_EQ(readBytes(to.data() + "FAVORIS/b1.pvlx"), "first container");
  EXPECT_EQ(readBytes(to.data() + "pop.example.orgjean/b2.pvlx"), "second");

  // Again with the configuration: the messages are there already, conf.ini is replaced and the
  // old one kept beside it.
  const auto again = importArchive({archive, to.program(), to.data(), true});
  EXPECT_EQ(again.alreadyThere.size(), 2u);
  EXPECT_EQ(again.restored, std::vector<std::string>{to.data() + "conf.ini"});
  EXPECT_EQ(readBytes(to.data() + "conf.ini"), "[new]\r\n");
  EXPECT_EQ(readBytes(to.data() + "conf.ini.ancien"), "[old]\r\n");
  // An empty configuration record creates no file.
  EXPECT_FALSE(platform::fileExists(to.data() + "carnadr.dat"));
}

TEST(ArchiveImport, NeverOverwritesAMessage) {
  Installation to;
  const std::string archive = to.dir.file("a.evlx");
  // The archive holds the same name twice and the data directory already holds it, so both imports
  // must take new names.
  writeBytes(archive, record("jean\\FAVORIS\\b1.pvlx", "imported") + record("jean\\FAVORIS\\b1.pvlx", "twice"));
  writeBytes(to.data() + "FAVORIS/b1.pvlx", "mine");
  const auto report = importArchive({archive, to.program(), to.data(), false});
  EXPECT_EQ(report.renamed, 2u);
  EXPECT_EQ(readBytes(to.data() + "FAVORIS/b1.pvlx"), "mine");
  // New names append _1, _2 and so on before the extension, and the existing file is never
  // replaced.
  EXPECT_EQ(readBytes(to.data() + "FAVORIS/b1_1.pvlx"), "imported");
  EXPECT_EQ(readBytes(to.data() + "FAVORIS/b1_2.pvlx"), "twice");
  // Run again, it finds both and writes nothing.
  const auto again = importArchive({archive, to.program(), to.data(), false});
  EXPECT_TRUE(again.restored.empty());
  EXPECT_EQ(again.alreadyThere.size(), 2u);
}

TEST(ArchiveImport, HostileArchivesAreRefusedBeforeAnythingIsWritten) {
  // Every hostile case follows valid records, so a refusal only counts if the whole archive is
  // checked before the first write.
  const std::string good = record("jean\\FAVORIS\\b1.pvlx", "good") + record("conf.ini", "[x]");
  const std::string bigger = record("jean\\FAVORIS\\b2.pvlx", "abc");
  struct Case {
    std::string_view what;
    std::string bytes;
  } cases[] = {
      {"traversal", good + record("..\\..\\.bashrc", "evil")},
      {"traversal inside", good + record("jean\\FAVORIS\\..\\..\\..\\x.pvlx", "evil")},
      {"absolute", good + record("/tmp/x.pvlx", "evil")},
      {"drive", good + record("C:\\Windows\\x.pvlx", "evil")},
      {"unknown file", good + record("jean\\FAVORIS\\run.sh", "evil")},
      {"size larger than the file", good + bigger.substr(0, bigger.size() - 1)},
      {"cut head", good + bigger.substr(0, 2000)},
      {"size not a number", good + "      12x " + bigger.substr(10)},
  };
  for (const auto& c : cases) {
    Installation to;
    writeBytes(to.data() + "conf.ini", "[mine]");
    const auto before = tree(to.program());
    writeBytes(to.dir.file("a.evlx"), c.bytes);
    EXPECT_THROW(importArchive({to.dir.file("a.evlx"), to.program(), to.data(), true}), ArchiveError) << c.what;
    auto after = tree(to.program());
    // The archive itself was written after the snapshot, so it is removed from the comparison.
    after.erase({"a.evlx", c.bytes});
    EXPECT_EQ(after, before) << c.what;
  }
}

TEST(ArchiveImport, ManyTinyRecordsStayBoundedAndWriteNothing) {
  Installation to;
  std::string bytes;
  // 20,000 records of 3010 bytes each is about 60 MB, reserved once.
  bytes.reserve(20'000 * 3010);
  for (int i = 0; i < 20'000; ++i) bytes += record("jean\\FAVORIS\\b" + std::to_string(i) + ".pvlx", "");
  writeBytes(to.dir.file("a.evlx"), bytes);
  const auto report = importArchive({to.dir.file("a.evlx"), to.program(), to.data(), false});
  // Empty message records are passed over one by one, without being restored and without the
  // FAVORIS folder being created.
  EXPECT_EQ(report.passedOver, 20'000u);
  EXPECT_TRUE(report.restored.empty());
  EXPECT_FALSE(platform::directoryExists(to.data() + "FAVORIS"));
}

}  // namespace
}  // namespace plumeroc::store
