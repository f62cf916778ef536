/*
 * Checks the .pvlx container codec and the file helpers built on it. A container is a
 * ten-character length of the uncompressed image followed by a zlib stream of it. The image is
 * four ten-character sizes followed by the info, pack, text and header parts, as the image helper
 * below builds it. The tests cover reading a hand-made fixture, output that plain zlib can
 * inflate, reading streams made by zlib itself and refusing broken input. They also cover packing
 * and unpacking the four component files beside a base path, and the summary the message lists
 * show.
 */
#include "store/container.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "platform/file_io.h"
#include "store/container_summary.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Base path of a fixture set: one .pvlx container plus the four component files it must decode to.
const std::string kFixture = std::string(PLUMEROC_TEST_DATA) + "/store/hand_made";

// A zlib stream made by zlib itself, so that these containers do not come from our writer.
std::string deflated(const std::string& data, int level = 6) {
  // compressBound gives the worst-case output size, compress2 writes the real length back into
  // size, and resize trims the buffer to it.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), level);
  out.resize(size);
  return out;
}

// Right-aligns n in ten characters: 42 gives eight blanks followed by 42.
std::string padded(std::size_t n) {
  const std::string d = std::to_string(n);
  return std::string(10 - d.size(), ' ') + d;
}

// For parts of 3, 4, 1 and 5 bytes, the image is 40 bytes of sizes plus 13 bytes of parts, 53 in
// all.
std::string image(const std::string& info, const std::string& pack, const std::string& text,
                  const std::string& header) {
  return padded(info.size()) + padded(pack.size()) + padded(text.size()) + padded(header.size()) + info + pack + text +
         header;
}

// A minimal header block that ends in its blank line, used wherever a container needs a readable
// header.
const std::string kHeader = "From: a@example.org\r\nDate: Wed, 9 Dec 2026 13:05:09 GMT\r\n\r\n";

TEST(Container, ReadsTheHandMadeFixture) {
  const auto image = decodeContainer(readBytes(kFixture + ".pvlx"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->info, readBytes(kFixture + ".info"));
  EXPECT_EQ(image->pack, readBytes(kFixture + ".pack"));
  EXPECT_EQ(image->text, readBytes(kFixture + ".tmel"));
  EXPECT_EQ(image->header, readBytes(kFixture + ".mail"));
}

TEST(Container, WritesTheFormat) {
  // The parts are given in the order info, pack, text, header.
  const ContainerImage parts{"1\r\n0\r\n00\r\n", "   0", "<p>x</p>", kHeader};
  const std::string bytes = encodeContainer(parts);
  const std::string raw = image(parts.info, parts.pack, parts.text, parts.header);
  ASSERT_GT(bytes.size(), 10u);
  // The first ten bytes carry the uncompressed image length, padded the same way as the sizes
  // inside the image.
  EXPECT_EQ(bytes.substr(0, 10), padded(raw.size()));
  // The rest is a plain zlib stream of the image.
  std::string out(raw.size(), '\0');
  uLongf size = static_cast<uLongf>(out.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(bytes.data() + 10), static_cast<uLong>(bytes.size() - 10)),
            Z_OK);
  EXPECT_EQ(out, raw);
}

// Shift-and-xor steps from a seeded state, keeping the top byte each time. The same seed always
// gives the same bytes, and they hardly compress.
std::string noise(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

std::string prose(std::size_t size) {
  std::string s;
  // Numbered lines whose numbers vary, cut to exactly size bytes, so the text compresses well
  // without being one repeated run.
  for (unsigned n = 0; s.size() < size; ++n) s += "Ligne " + std::to_string(n * 7919 % 1000) + " du courrier\r\n";
  s.resize(size);
  return s;
}

// What the writer packs, read back by the reading path and by zlib itself; what does not
// compress is kept in stored blocks (its bytes appear as they are in the stream); and the same
// image packed by zlib at level 6, as containers already on disk were, still reads.
TEST(Container, PacksTextAndIncompressibleStretchesSoEveryReaderInflatesThem) {
  struct Case {
    const char* what;
    ContainerImage parts;
    std::string verbatim;  // bytes expected as they are in the stream
  };
  const std::string picture = noise(200 * 1024, 1);
  const std::string smallPicture = noise(3000, 2);
  // The sizes span several encoder chunks and mix noise with text inside one part. The picture
  // stretch searched for is taken from the middle of the picture.
  const Case cases[] = {
      {"small text", {"1\r\n0\r\n00\r\n", "   0", prose(4096), kHeader}, ""},
      {"large text over several chunks", {"1\r\n", "   0", prose(700 * 1024), kHeader}, ""},
      {"text and a picture", {"1\r\n", "   1" + picture, prose(20 * 1024), kHeader}, picture.substr(100 * 1024, 4096)},
      {"only noise", {"", noise(150 * 1024, 3), "", ""}, ""},
      {"noise and text by turns",
       {"1\r\n", noise(64 * 1024, 4) + prose(64 * 1024) + noise(70 * 1024, 5), prose(64 * 1024), kHeader},
       ""},
      {"a small picture in a text chunk", {"1\r\n", "   1" + smallPicture, prose(2000), kHeader}, ""},
      {"empty parts", {"", "", "", ""}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string raw = image(c.parts.info, c.parts.pack, c.parts.text, c.parts.header);
    const std::string bytes = encodeContainer(c.parts);
    const auto read = decodeContainer(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->info, c.parts.info);
    EXPECT_EQ(read->pack, c.parts.pack);
    EXPECT_EQ(read->text, c.parts.text);
    EXPECT_EQ(read->header, c.parts.header);

    std::string out(raw.size(), '\0');
    uLongf size = static_cast<uLongf>(out.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                         reinterpret_cast<const Bytef*>(bytes.data() + 10), static_cast<uLong>(bytes.size() - 10)),
              Z_OK);
    // uncompress must fill exactly the image, not a shorter prefix of it.
    EXPECT_EQ(size, raw.size());
    EXPECT_TRUE(out == raw);

    // Never much larger than the image, and text shrinks.
    EXPECT_LE(bytes.size(), raw.size() + raw.size() / 500 + 64);
    // Only cases whose pack holds no more than its count and whose image exceeds 1000 bytes must
    // at least halve. The empty-parts image is 40 bytes and is skipped.
    if (c.parts.pack.size() < 10 && raw.size() > 1000) EXPECT_LT(bytes.size(), raw.size() / 2);
    if (!c.verbatim.empty()) EXPECT_NE(bytes.find(c.verbatim), std::string::npos);

    // A container whose stream zlib made at its default level must still read through the same
    // path.
    const auto old = decodeContainer(padded(raw.size()) + deflated(raw, 6));
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->pack == c.parts.pack);
    EXPECT_TRUE(old->text == c.parts.text);
  }
}

TEST(Container, BrokenContainersAreRefused) {
  // bigger has one more header byte, so its sizes describe one byte more than the image cut from
  // it holds.
  const std::string good = image("1\r\n", "   0", "t", kHeader);
  const std::string stream = deflated(good);
  const std::string bigger = image("1\r\n", "   0", "t", kHeader + "x");
  // Each entry breaks one rule: empty or short input, a missing or non-numeric length, a length
  // that disagrees with the inflated size, a cut or corrupted stream, or an image whose sizes do
  // not add up.
  const std::string cases[] = {
      "",
      "123",
      padded(good.size()),                                              // no stream
      "abcdefghij" + stream,                                            // length is no number
      padded(good.size() + 1) + stream,                                 // stream shorter than declared
      padded(good.size() - 1) + stream,                                 // stream longer than declared
      padded(good.size()) + stream.substr(0, stream.size() - 5),        // cut stream
      padded(good.size()) + stream.substr(0, 2) + "garbage" + stream.substr(9),
      padded(99999999) + deflated(std::string(64, 'x')),                // more than the stream can hold
      padded(bigger.size() - 1) + deflated(bigger.substr(0, bigger.size() - 1)),  // sizes run past the image
      padded(good.size()) + deflated("        x1" + good.substr(10)),   // a size is no number
      padded(39) + deflated(good.substr(0, 39)),                        // image shorter than the sizes
  };
  // Streaming the byte count tells which case was accepted.
  for (const auto& bytes : cases) EXPECT_FALSE(decodeContainer(bytes)) << bytes.size();
}

TEST(Container, ReadsBlanksOnEitherSideAndIgnoresWhatFollows) {
  // Two of the sizes are left-aligned with trailing blanks, and three extra bytes follow the
  // header inside the image.
  const std::string raw = "3         " + padded(4) + "1         " + padded(kHeader.size()) + "1\r\n" + "   0" + "t" +
                          kHeader + "xyz";
  // The outer length is left-aligned too.
  std::string length = std::to_string(raw.size());
  length.resize(10, ' ');
  // Level 0 makes stored blocks only, and the bytes after the end of the stream are ignored.
  const auto image = decodeContainer(length + deflated(raw, 0) + "trailing");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->info, "1\r\n");
  EXPECT_EQ(image->pack, "   0");
  EXPECT_EQ(image->text, "t");
  EXPECT_EQ(image->header, kHeader);
}

class ContainerFiles : public ::testing::Test {
 protected:
  TempDir dir;
  // Base path without an extension. The component files and the container are this path plus
  // .info, .pack, .tmel, .mail or .pvlx.
  std::string base = dir.file("09\xB0""12\xB0""2026 14\xB0""05\xB0""095230");
  // Writes the four files that packing reads; pack and text always hold the same bytes.
  void writeComponents(const std::string& info, const std::string& header) {
    writeBytes(platform::nativePath(base + ".info"), info);
    writeBytes(platform::nativePath(base + ".pack"), "   0");
    writeBytes(platform::nativePath(base + ".tmel"), "...");
    writeBytes(platform::nativePath(base + ".mail"), header);
  }
  bool exists(const std::string& ext) const { return platform::fileExists(base + ext); }
};

TEST_F(ContainerFiles, PackingThenUnpackingGivesTheFilesBack) {
  writeComponents("42\r\n0\r\n00\r\n", kHeader);
  // After packing and removing, unpacking must recreate the four files from the container alone.
  ASSERT_TRUE(packComponentFiles(base));
  removeComponentFiles(base);
  for (const char* ext : {".info", ".pack", ".tmel", ".mail"}) EXPECT_FALSE(exists(ext)) << ext;
  ASSERT_TRUE(unpackComponentFiles(base));
  EXPECT_EQ(readBytes(platform::nativePath(base + ".info")), "42\r\n0\r\n00\r\n");
  EXPECT_EQ(readBytes(platform::nativePath(base + ".mail")), kHeader);
  EXPECT_TRUE(exists(".pvlx"));
}

TEST_F(ContainerFiles, PackingReplacesAnOlderContainerAndFindsUpperCaseNames) {
  writeComponents("1\r\n0\r\n00\r\n", kHeader);
  ASSERT_TRUE(packComponentFiles(base));
  removeComponentFiles(base);
  // Upper-case extensions, which packing must still find.
  writeBytes(platform::nativePath(base + ".INFO"), "2\r\n1\r\n10\r\n");
  writeBytes(platform::nativePath(base + ".PACK"), "   0");
  writeBytes(platform::nativePath(base + ".tmel"), "...");
  writeBytes(platform::nativePath(base + ".mail"), kHeader);
  ASSERT_TRUE(packComponentFiles(base));
  // The summary takes the identifier from the first info line, so 2 shows that the container was
  // rebuilt from the new files.
  const auto summary = readContainerSummary(base + ".pvlx");
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->info.identifier, "2");
  removeComponentFiles(base);
  EXPECT_FALSE(exists(".INFO"));
  EXPECT_FALSE(exists(".PACK"));
  // Nothing but the container is left in the folder: no temporary file either.
  EXPECT_EQ(platform::listDirectory(dir.path()).size(), 1u);
}

TEST_F(ContainerFiles, PackingWithoutAComponentKeepsTheOldContainer) {
  writeComponents("1\r\n0\r\n00\r\n", kHeader);
  ASSERT_TRUE(packComponentFiles(base));
  const std::string before = readBytes(platform::nativePath(base + ".pvlx"));
  // With the text component gone, packing fails and leaves the existing container untouched.
  platform::removeFile(base + ".tmel");
  EXPECT_FALSE(packComponentFiles(base));
  EXPECT_EQ(readBytes(platform::nativePath(base + ".pvlx")), before);
}

TEST_F(ContainerFiles, UnpackingAnEmptyOrCutContainerWritesNothing) {
  // An empty container cannot be unpacked.
  writeBytes(platform::nativePath(base + ".pvlx"), "");
  EXPECT_FALSE(unpackComponentFiles(base));
  writeComponents("1\r\n0\r\n00\r\n", kHeader);
  ASSERT_TRUE(packComponentFiles(base));
  removeComponentFiles(base);
  const std::string bytes = readBytes(platform::nativePath(base + ".pvlx"));
  // Keeps only the first half of a valid container.
  writeBytes(platform::nativePath(base + ".pvlx"), bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(unpackComponentFiles(base));
  EXPECT_FALSE(readContainerSummary(base + ".pvlx"));
  EXPECT_FALSE(unpackComponentFiles(dir.file("missing")));
  // Only the cut .pvlx remains: no failed step left component or temporary files behind.
  EXPECT_EQ(platform::listDirectory(dir.path()).size(), 1u);
}

TEST_F(ContainerFiles, RemovingComponentFilesKeepsTheContainerTheDisplayCopyAndTheAttachmentFolder) {
  writeComponents("1\r\n0\r\n00\r\n", kHeader);
  ASSERT_TRUE(packComponentFiles(base));
  writeBytes(platform::nativePath(base + ".html"), "<p>");
  // A file inside the folder named by the base followed by TE8P.
  writeBytes(platform::nativePath(base + "TE8P/a.txt"), "a");
  removeComponentFiles(base);
  // Three entries: the container, the .html copy and that folder.
  EXPECT_EQ(platform::listDirectory(dir.path()).size(), 3u);
  EXPECT_TRUE(exists(".pvlx"));
  EXPECT_TRUE(exists(".html"));
}

TEST(ContainerSummaryRead, GivesWhatTheListsShow) {
  // Fixes the zone to UTC so that the expected date text does not depend on the machine.
  setenv("TZ", "UTC0", 1);
  tzset();
  const auto summary = readContainerSummary(kFixture + ".pvlx");
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->info.identifier, "4711");
  EXPECT_EQ(summary->info.readFlag, "1");
  EXPECT_EQ(summary->info.notification, "10");
  EXPECT_TRUE(summary->hasAttachments);
  EXPECT_EQ(summary->header.from, "Ren\xE9""e <renee@example.org>");
  EXPECT_EQ(summary->header.to, "bob@example.org, carol@example.org");
  EXPECT_EQ(summary->header.subject, "Caf\xE9 cr\xE8me");
  EXPECT_EQ(summary->header.priority, 2);
  // storedMessageOf joins the summary with the path and origin given here. Read flag 1 becomes
  // read, notification 10 becomes Sent and priority 2 becomes the character '2'.
  const StoredMessage m = storedMessageOf(*summary, "/d/a.pvlx", "popRexampleRorgbob");
  EXPECT_EQ(messageDateText(m.date), "09/12/2026 13:05:09");
  EXPECT_TRUE(m.hasAttachments);
  EXPECT_EQ(m.priority, '2');
  EXPECT_TRUE(m.read);
  EXPECT_EQ(m.notification, NotificationState::Sent);
  EXPECT_EQ(m.path, "/d/a.pvlx");
  EXPECT_EQ(m.origin, "popRexampleRorgbob");
  EXPECT_EQ(m.identifier, "4711");
  // A header file without any header line makes the read fail.
  EXPECT_FALSE(summarizeContainer(encodeContainer({"1\r\n0\r\n00\r\n", "   0", "...", "\r\n"})));
  // Only the count of the pack is read, and missing info lines read as empty.
  const auto cut = summarizeContainer(encodeContainer({"9", "   3", "...", kHeader}));
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->hasAttachments);
  EXPECT_EQ(cut->info.notification, "");
  // Its line will say "00": no notification was sent for it.
  EXPECT_EQ(storedMessageOf(*cut, "/d/b.pvlx", "x").notification, NotificationState::Pending);
}

}  // namespace
}  // namespace plumeroc::store
