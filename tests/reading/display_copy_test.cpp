// The pure parts of the reading window: attachment icons and captions, the display copy's
// references and charset, attachment names, and the extraction of a pack.
#include <gtest/gtest.h>

#include <vector>

#include "platform/file_io.h"
#include "reading/attachment_icons.h"
#include "reading/attachment_thread.h"
#include "reading/display_copy.h"
#include "store/attachment_pack.h"
#include "support/temp_dir.h"

namespace plumeroc::reading {
namespace {

// Only the file name's extension counts, in any case; an unknown or missing extension gives 1, and
// the LISEZMOI, readme and QZV names give 4 whatever their extension.
TEST(AttachmentIcons, FollowTheExtensionTable) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"/m/TE8P/lettre.DOC", 0},     {"rapport.txt", 0},   {"page.htm", 2},       {"photo.JPEG", 3},
      {"a/b.nfo", 4},                {"setup.EXE", 6},     {"copie.pvlx", 7},     {"film.mpeg", 8},
      {"facture.pdf", 9},            {"clip.mov", 10},     {"son.rm", 11},        {"chanson.ogg", 12},
      {"paquet.rar", 13},            {"secret.mds", 15},   {"secret.MDF", 16},    {"inconnu.xyz", 1},
      {"sans-extension", 1},         {"LISEZMOI.doc", 4},  {"readme.exe", 4},     {"x.QZV19951208", 4},
      // The folders above a file say nothing about it.
      {"/home/bread/m/TE8P/plan.pdf", 9},
  };
  for (const auto& [path, icon] : cases) EXPECT_EQ(attachmentIconIndex(path), icon) << path;
}

// Sizes count started thousands of bytes: size / 1000 + 1, so 0 and 999 give 1, 1000 gives 2 and
// 2500 gives 3; the caption ends with a space.
TEST(AttachmentIcons, CaptionsCountStartedThousands) {
  EXPECT_EQ(attachmentCaption("vide.txt", 0), "vide.txt (1 ko) ");
  EXPECT_EQ(attachmentCaption("a.txt", 999), "a.txt (1 ko) ");
  EXPECT_EQ(attachmentCaption("b.txt", 1000), "b.txt (2 ko) ");
  EXPECT_EQ(attachmentCaption("c.txt", 2500), "c.txt (3 ko) ");
}

// The nth quoted cid: reference takes the nth image name; references beyond the list stay as they
// were, and an empty list leaves the HTML unchanged.
TEST(DisplayCopy, CidReferencesTakeTheImagesInPackOrder) {
  const std::string html = "<img src=\"cid:un@x\"><img src=\"cid:deux@x\"><img src=\"cid:trois@x\">";
  EXPECT_EQ(rewriteCidReferences(html, {"a.png", "b.gif"}),
            "<img src=\"a.png\"><img src=\"b.gif\"><img src=\"cid:trois@x\">");
  EXPECT_EQ(rewriteCidReferences(html, {}), html);
  // A reference without its closing quote ends the rewriting.
  EXPECT_EQ(rewriteCidReferences("<img src=cid:x>", {"a.png"}), "<img src=cid:x>");
  // A name that looks like a reference is not rewritten again.
  EXPECT_EQ(rewriteCidReferences("\"cid:1\" \"cid:2\"", {"cid:z.png", "b.png"}), "\"cid:z.png\" \"b.png\"");
}

// A meta charset in the head wins, lowercased; otherwise a BOM or valid UTF-8 sequences give
// utf-8, and anything else, plain ASCII included, gives windows-1252; a meta inside the body or
// one with an empty charset is ignored.
TEST(DisplayCopy, CharsetFromDeclarationElseFromTheBytes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<html><head><meta charset=\"ISO-8859-15\"></head><body>\xE9t\xE9</body>", "iso-8859-15"},
      {"<head><META http-equiv=Content-Type content='text/html; charset=koi8-r'></head>\xC1", "koi8-r"},
      {"\xEF\xBB\xBF<p>caf\xC3\xA9</p>", "utf-8"},
      {"<p>caf\xC3\xA9 \xE2\x82\xAC</p>", "utf-8"},
      {"<p>caf\xE9 \x80</p>", "windows-1252"},
      {"<p>plain ascii</p>", "windows-1252"},
      // A declaration in the body is text, not a declaration.
      {"<body><p>meta charset=utf-16 \xE9</p></body>", "windows-1252"},
      {"<meta name=\"x\"><meta charset=\"\">\xE9", "windows-1252"},
  };
  for (const auto& [html, charset] : cases) EXPECT_EQ(displayCharset(html), charset) << html;
}

// Empty names, ".", "..", and names holding a slash or a NUL byte are refused; dots inside a name
// are allowed.
TEST(DisplayCopy, AttachmentNamesStayInTheirFolder) {
  for (std::string_view good : {"photo.png", "..cache", "a..b.txt", "nom avec espace", "\xE9t\xE9.doc"})
    EXPECT_TRUE(isSafeAttachmentName(good)) << good;
  using namespace std::string_view_literals;
  for (std::string_view bad : {""sv, "."sv, ".."sv, "../x"sv, "a/b"sv, "/etc/passwd"sv, "a\0b"sv})
    EXPECT_FALSE(isSafeAttachmentName(bad)) << bad;
}

TEST(Extraction, KeepsTheFirstOfANameAndRefusesEscapingNames) {
  testing::TempDir dir;
  const std::string base = dir.file("m");
  // The pack is built by hand: a four-character right-aligned count, then for each entry a
  // 100-byte space-padded name and a 20-byte right-aligned size, then all contents in entry order.
  std::string pack = "   4";
  std::string contents;
  for (const auto& [name, content] : std::vector<std::pair<std::string, std::string>>{
           {"a.txt", "premier"}, {"../evil.txt", "mal"}, {"a.txt", "second"}, {"logo.png", "PNG"}}) {
    std::string n = name, s = std::to_string(content.size());
    n.resize(100, ' ');
    pack += n + std::string(20 - s.size(), ' ') + s;
    contents += content;
  }
  testing::writeBytes(base + ".pack", pack + contents);

  const auto e = extractAttachments(base);
  ASSERT_TRUE(e);
  // Both "a.txt" entries are listed and only the escaping one is left out; the files go into a
  // folder named after the base followed by TE8P.
  ASSERT_EQ(e->attachments.size(), 3u);
  EXPECT_EQ(e->attachments[0].name, "a.txt");
  EXPECT_EQ(e->attachments[1].name, "a.txt");
  EXPECT_EQ(e->attachments[1].path, base + "TE8P/a.txt");
  // The second "a.txt" does not overwrite the first.
  EXPECT_EQ(testing::readBytes(base + "TE8P/a.txt"), "premier");
  // Every following attachment still gets its own bytes.
  EXPECT_EQ(testing::readBytes(base + "TE8P/logo.png"), "PNG");
  // Only logo.png counts as an image, so it is what cid references would take.
  EXPECT_EQ(e->imageNames, std::vector<std::string>{"logo.png"});
  EXPECT_EQ(e->refusedNames, std::vector<std::string>{"../evil.txt"});
  EXPECT_FALSE(platform::fileExists(dir.file("evil.txt")));
}

TEST(Extraction, FailsOnAMissingOrBrokenPack) {
  testing::TempDir dir;
  EXPECT_FALSE(extractAttachments(dir.file("absent")));
  // The directory announces more bytes than the pack holds.
  std::string name = "x.bin";
  name.resize(100, ' ');
  // The size field claims 50 bytes while only "abc" follows.
  testing::writeBytes(dir.file("court.pack"), "   1" + name + std::string(18, ' ') + "50" + "abc");
  EXPECT_FALSE(extractAttachments(dir.file("court")));
  // Rebuilding turns the broken pack into an empty one: a count of 0 followed by CRLF.
  rebuildPackFile(dir.file("court.pack"));
  EXPECT_EQ(testing::readBytes(dir.file("court.pack")), "   0\r\n");
}

}  // namespace
}  // namespace plumeroc::reading
