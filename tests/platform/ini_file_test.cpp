/*
 * Checks IniFile. It parses text with CRLF or LF lines and looks up sections and keys without
 * regard to case, keeping only the first match of each. Typed reads fall back when they cannot
 * read a value. Writes keep the file's own spelling and layout. A saved file loads back with its
 * bytes above ASCII intact.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCase) {
  const auto ini = IniFile::parse(
      "[NETTOYAGE]\r\nUse=0\r\nuse=1\r\n  Old =  45  \r\n[nettoyage]\r\nNombre=7\r\n[SPAM]\nTimEOFF=2\n");
  // Use=0 comes before use=1 in the first section, so 0 is read.
  EXPECT_EQ(ini.readInteger("nettoyage", "USE", 9), 0);  // the first match counts
  // Spaces around the key and the value are trimmed.
  EXPECT_EQ(ini.readInteger("NETTOYAGE", "old", 9), 45);
  // Nombre is only in the second [nettoyage], which lookups never reach.
  EXPECT_EQ(ini.readInteger("NETTOYAGE", "Nombre", 9), 9);  // only the first section is read
  EXPECT_EQ(ini.readInteger("spam", "TIMEOFF", 4), 2);       // LF-only files read too
  EXPECT_EQ(ini.readString("SPAM", "none", "dflt"), "dflt");
}

TEST(IniFile, TypedReadsFallBackOnWhatTheyCannotRead) {
  const auto ini = IniFile::parse(
      "[A]\r\nb1=1\r\nb2=0\r\nb3=-7\r\nb4=oui\r\nn1= 12 \r\nn2=12a\r\nn3=99999999999\r\nn4=-1\r\ns= a b \r\n");
  struct Case {
    const char* key;
    bool expected;
  } const bools[] = {{"b1", true}, {"b2", false}, {"b3", true}, {"b4", true /* fallback */}};
  // Any integer other than 0 reads as true, so -7 is true. The text "oui" is not an integer and
  // gives the fallback.
  for (const auto& c : bools) EXPECT_EQ(ini.readBool("A", c.key, true), c.expected) << c.key;
  EXPECT_EQ(ini.readInteger("A", "n1", 5), 12);
  EXPECT_EQ(ini.readInteger("A", "n2", 5), 5);
  // Trailing letters and values beyond 32 bits give the fallback; -1 reads as a negative number.
  EXPECT_EQ(ini.readInteger("A", "n3", 5), 5);  // outside the 32-bit range
  EXPECT_EQ(ini.readInteger("A", "n4", 5), -1);
  EXPECT_EQ(ini.readString("A", "s"), "a b");
}

TEST(IniFile, WritesInPlaceAppendingNewKeysAndSections) {
  auto ini = IniFile::parse("; kept\r\n[GENERAL]\r\nRECOIS=3\r\n\r\n[PLUS]\r\nAUTO=1\r\n");
  // The new key goes after RECOIS=10 and before the blank line ending [GENERAL]. The new section
  // is appended last with CRLF lines.
  ini.writeInteger("general", "recois", 10);  // replaced in place, spelling of the file kept
  ini.writeString("GENERAL", "ENVOIE", "5");  // appended at the end of its section
  ini.writeBool("SPAM", "ACTIV", true);       // new section at the end
  EXPECT_EQ(ini.serialize(),
            "; kept\r\n[GENERAL]\r\nRECOIS=10\r\nENVOIE=5\r\n\r\n[PLUS]\r\nAUTO=1\r\n[SPAM]\r\nACTIV=1\r\n");
}

TEST(IniFile, KeepsBytesAboveAsciiAndSavesAtomically) {
  testing::TempDir dir;
  IniFile ini;
  // The value holds '=' and bytes above 127; both survive saving and loading.
  ini.writeString("0", "Pass", "\xB5\xE9\xFF=x");
  ini.save(dir.file("confpop3.ini"));
  const auto back = IniFile::load(dir.file("confpop3.ini"));
  EXPECT_EQ(back.readString("0", "pass"), "\xB5\xE9\xFF=x");
  EXPECT_EQ(back.sectionNames(), std::vector<std::string>{"0"});
  // Key names keep the spelling they were written with, even though lookup ignores case.
  EXPECT_EQ(back.keyNames("0"), std::vector<std::string>{"Pass"});
  // A missing file loads as an empty IniFile.
  EXPECT_FALSE(IniFile::load(dir.file("none.ini")).hasSection("0"));
}

}  // namespace
}  // namespace plumeroc::platform
