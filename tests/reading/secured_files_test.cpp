// Secured texts and attachments as the message windows use them: written where the window keeps
// its copies, read back, and the failures in the program's words.
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "reading/secured_files.h"
#include "support/temp_dir.h"

namespace plumeroc::reading {
namespace {

// Writing creates the window's folder path, which doesn't exist yet in the temporary directory,
// and uses a fixed file name inside it.
TEST(SecuredFiles, ATextIsWrittenEncipheredAndReadBackWithItsPassPhraseOnly) {
  testing::TempDir dir;
  const std::string folder = dir.path() + "temp/fen\xEAtre/";
  const std::string path = writeSecuredText(folder, "Rendez-vous \xE0 midi\nsous l'horloge", "cl\xE9");
  EXPECT_EQ(path, folder + "Texte-S\xE9""curis\xE9.mds");
  // The stored file doesn't show the plain text.
  EXPECT_EQ(platform::readFile(path)->find("midi"), std::string::npos);

  const SecuredTextView read = readSecuredText(path, "cl\xE9");
  ASSERT_TRUE(read.read);
  // Reading back adds a banner and turns each "\n" into "\r\n".
  EXPECT_EQ(read.text, "Ultra s\xE9""curis\xE9 par Plumeroc :\r\n----------------------------------------\r\n"
                       "Rendez-vous \xE0 midi\r\nsous l'horloge\r\n");
  const struct {
    std::string path, passPhrase, message, caption;
  } failures[] = {
      {path, "faux", "Mot de passe invalide !", "Invalide !"},
      {folder + "absent.mds", "cl\xE9", "Impossible de d\xE9""crypter !", "Erreur"},
  };
  for (const auto& f : failures) {
    const SecuredTextView view = readSecuredText(f.path, f.passPhrase);
    EXPECT_FALSE(view.read);
    EXPECT_TRUE(view.text.empty());
    EXPECT_EQ(view.message, f.message);
    EXPECT_EQ(view.caption, f.caption);
  }
}

TEST(SecuredFiles, AnAttachmentGoesThereAndBack) {
  testing::TempDir dir;
  const std::string source = dir.path() + "plan.pdf";
  testing::writeBytes(source, std::string(100, '\x42') + "fin");
  const std::string secured = writeSecuredAttachment(dir.path() + "copies/", source, "s\xE9same");
  // The secured copy takes the source's name with ".mdf" added.
  EXPECT_EQ(secured, dir.path() + "copies/plan.pdf.mdf");
  EXPECT_EQ(plainAttachmentName("plan.pdf.mdf"), "plan.pdf");
  EXPECT_TRUE(isSecuredAttachmentName(secured));
  // The check on the text extension ignores case.
  EXPECT_TRUE(isSecuredTextName("Texte.MDS"));

  DecipherFailure failure;
  ASSERT_TRUE(decipherAttachment(secured, dir.path() + "plan-clair.pdf", "s\xE9same", failure));
  EXPECT_EQ(platform::readFile(dir.path() + "plan-clair.pdf"), platform::readFile(source));

  // Shorter than its header: said so, nothing written.
  testing::writeBytes(dir.path() + "court.mdf", "abc");
  // A three-byte file is shorter than any header, so deciphering fails with the program's message
  // and creates no target.
  EXPECT_FALSE(decipherAttachment(dir.path() + "court.mdf", dir.path() + "court", "x", failure));
  EXPECT_EQ(failure.message, "Impossible de d\xE9""crypter !");
  EXPECT_EQ(failure.caption, "Erreur");
  EXPECT_FALSE(platform::fileExists(dir.path() + "court"));
  // A missing source throws instead of reporting through a failure.
  EXPECT_THROW(writeSecuredAttachment(dir.path() + "copies/", dir.path() + "absent", "x"), std::exception);
}

}  // namespace
}  // namespace plumeroc::reading
