/*
 * Tests the secured-text layer. Its content is a fixed two-line head followed by the typed lines,
 * each ended by CRLF. The tests cover enciphering that content and reading it back, reading an
 * outside vector from loadFormatVectors, and the outcomes with their message and caption for a
 * wrong pass phrase or an unreadable file.
 */
#include "secure/secured_text.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "secure/format_cipher.h"
#include "secure/format_vectors.h"
#include "support/temp_dir.h"

namespace plumeroc::secure {
namespace {

// The head is the first line and then 40 dashes, each ended by CRLF; every successful reading
// starts with it.
const std::string kHead = "Ultra s\xE9""curis\xE9 par Plumeroc :\r\n" + std::string(40, '-') + "\r\n";

TEST(SecuredText, ContentIsTheTwoFirstLinesThenTheTypedLinesEndedByCrLf) {
  // A bare LF becomes CRLF, an existing CRLF stays single, and the last line gains a CRLF; empty
  // input yields the head alone.
  EXPECT_EQ(securedTextContent("Rendez-vous \xE0 midi\nau caf\xE9\r\n"),
            kHead + "Rendez-vous \xE0 midi\r\nau caf\xE9\r\n");
  EXPECT_EQ(securedTextContent(""), kHead);
}

TEST(SecuredText, ReadsBackWholeWithTheRightPassPhrase) {
  const std::string file = encipherSecuredText("Ligne 1\r\nLigne 2", "cl\xE9 secr\xE8te");
  // The typed text becomes "Ligne 1\r\nLigne 2\r\n", which is 7+2+7+2 = 18 bytes, so the
  // enciphered part is exactly as long as the plain content after the header.
  EXPECT_EQ(file.size(), kHeaderSize + kHead.size() + 18);
  const auto reading = readSecuredText(file, "cl\xE9 secr\xE8te");
  EXPECT_EQ(reading.outcome, SecuredTextOutcome::Read);
  EXPECT_EQ(reading.text, kHead + "Ligne 1\r\nLigne 2\r\n");
}

TEST(SecuredText, OutsideVectorReads) {
  const auto vectors = loadFormatVectors();
  // Only the last vector is used, and its plain text is expected to be this head plus one line.
  const auto& text = vectors.back();
  const auto reading = readSecuredText(text.file, text.passPhrase);
  EXPECT_EQ(reading.outcome, SecuredTextOutcome::Read);
  EXPECT_EQ(reading.text, kHead + "Rendez-vous \xE0 midi.\r\n");
}

TEST(SecuredText, AWrongPassPhraseShowsInvalidAndNoText) {
  const auto reading = readSecuredText(encipherSecuredText("Le code est 4321", "juste"), "fausse");
  EXPECT_EQ(reading.outcome, SecuredTextOutcome::WrongPassPhrase);
  EXPECT_TRUE(reading.text.empty());
  EXPECT_EQ(reading.message(), "Mot de passe invalide !");
  EXPECT_EQ(reading.caption(), "Invalide !");
}

// The first line decides, exactly.
TEST(SecuredText, OnlyTheExactFirstLineProvesThePassPhrase) {
  const struct {
    std::string plain;
    SecuredTextOutcome outcome;
  } cases[] = {
      {"Ultra s\xE9""curis\xE9 par Plumeroc :", SecuredTextOutcome::Read},
      {"Ultra s\xE9""curis\xE9 par Plumeroc :\nsuite", SecuredTextOutcome::Read},
      {"Ultra s\xE9""curis\xE9 par Plumeroc : \r\n", SecuredTextOutcome::WrongPassPhrase},
      {"ultra s\xE9""curis\xE9 par Plumeroc :\r\n", SecuredTextOutcome::WrongPassPhrase},
      {"", SecuredTextOutcome::WrongPassPhrase},
  };
  // encipher is called directly, without the head. The first line must match byte for byte, and it
  // may end with nothing or with a bare LF. A trailing space, a lowercase letter or an empty text
  // fails.
  for (const auto& c : cases)
    EXPECT_EQ(readSecuredText(encipher(c.plain, "k", newFileHeader()), "k").outcome, c.outcome) << c.plain;
}

TEST(SecuredText, WhatCannotBeReadSaysSoInTheProgramsWords) {
  testing::TempDir dir;
  // One byte shorter than a header, one byte over the size limit, and a file that was never
  // written all expect the same Unreadable outcome and wording.
  platform::writeFileAtomically(dir.file("short.mds"), std::string(kHeaderSize - 1, 'x'));
  platform::writeFileAtomically(dir.file("big.mds"), std::string(kMaxSecuredTextBytes + 1, 'x'));
  for (const char* name : {"short.mds", "big.mds", "missing.mds"}) {
    const auto reading = readSecuredTextFile(dir.file(name), "k");
    EXPECT_EQ(reading.outcome, SecuredTextOutcome::Unreadable) << name;
    EXPECT_EQ(reading.message(), "Impossible de d\xE9""crypter !");
    EXPECT_EQ(reading.caption(), "Erreur");
  }
}

}  // namespace
}  // namespace plumeroc::secure
