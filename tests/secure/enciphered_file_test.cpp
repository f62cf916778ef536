/*
 * Tests enciphering and deciphering through files: every size round-trips, and the file form
 * agrees with the in-memory decipher. The fixed outside vectors decipher from disk, outputs are
 * created with mode 0600, and a failed call leaves no temporary and doesn't touch the target.
 * Secured names gain or lose ".mdf". A forked child pushes 100 MB through both directions and
 * reports by exit status whether the output matches and whether its peak resident memory grew by
 * at most 32 MB.
 */
#include "secure/enciphered_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/file_io.h"
#include "secure/format_cipher.h"
#include "secure/format_vectors.h"
#include "support/temp_dir.h"

namespace plumeroc::secure {
namespace {

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // Seeding with the size gives each size its own bytes.
  std::uint32_t x = static_cast<std::uint32_t>(size);
  for (char& c : bytes) {
    x = x * 1664525u + 1013904223u;
    // The top byte of the generator state is taken, since its low bits repeat with short periods.
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

// Piece n of a large test file: the same noise, numbered, so that no two pieces are alike.
void fillPiece(std::string& piece, std::size_t n) {
  // The megabyte of noise is built once and shared by every call, so a piece can't be longer than
  // 1 MiB.
  static const std::string noise = pattern(std::size_t{1} << 20);
  piece.assign(noise, 0, piece.size());
  // The piece number's raw bytes overwrite the start of the piece.
  piece.replace(0, sizeof n, reinterpret_cast<const char*>(&n), sizeof n);
}

TEST(EncipheredFile, FilesRoundTripPrivatelyAtEverySizeAndAgreeWithTheMemoryForm) {
  testing::TempDir dir;
  // Around the 64 KB buffer too: a piece boundary inside the content must not show.
  for (const std::size_t size : {0, 1, 15, 16, 17, 40, 65536, 65536 + 5, 65536 + 24, 200000}) {
    SCOPED_TRACE(size);
    const std::string plain = pattern(size);
    testing::writeBytes(dir.file("plan.pdf"), plain);
    encipherFile(dir.file("plan.pdf"), dir.file("plan.pdf.mdf"), "cl\xE9");
    const std::string file = testing::readBytes(dir.file("plan.pdf.mdf"));
    // Nothing beyond the header is added: 17 plain bytes are stored as kHeaderSize + 17.
    EXPECT_EQ(file.size(), kHeaderSize + size);
    EXPECT_EQ(decipher(file, "cl\xE9"), plain);
    decipherFile(dir.file("plan.pdf.mdf"), dir.file("out.pdf"), "cl\xE9");
    EXPECT_EQ(testing::readBytes(dir.file("out.pdf")), plain);
    EXPECT_EQ(testing::fileMode(dir.file("plan.pdf.mdf")), 0600u);
    EXPECT_EQ(testing::fileMode(dir.file("out.pdf")), 0600u);
  }
  auto names = platform::listDirectory(dir.path());
  std::sort(names.begin(), names.end());
  // Only the three named files remain after every size, so no temporary is left behind.
  EXPECT_EQ(names, (std::vector<std::string>{"out.pdf", "plan.pdf", "plan.pdf.mdf"}));
}

TEST(EncipheredFile, OutsideVectorsDecipherFromFiles) {
  testing::TempDir dir;
  for (const auto& v : loadFormatVectors()) {
    testing::writeBytes(dir.file("in.mdf"), v.file);
    decipherFile(dir.file("in.mdf"), dir.file("out"), v.passPhrase);
    EXPECT_EQ(testing::readBytes(dir.file("out")), v.plain);
  }
}

TEST(EncipheredFile, AFailureLeavesTheTargetAsItWasAndNoTemporary) {
  testing::TempDir dir;
  testing::writeBytes(dir.file("short.mdf"), std::string(kHeaderSize - 1, 'x'));
  testing::writeBytes(dir.file("out"), "before");
  EXPECT_THROW(decipherFile(dir.file("short.mdf"), dir.file("out"), "k"), DecipherError);
  EXPECT_THROW(decipherFile(dir.file("missing.mdf"), dir.file("out"), "k"), std::system_error);
  EXPECT_THROW(encipherFile(dir.file("missing"), dir.file("out"), "k"), std::system_error);
  EXPECT_THROW(encipherFile(dir.file("short.mdf"), dir.file("no/folder/out"), "k"), std::system_error);
  EXPECT_EQ(testing::readBytes(dir.file("out")), "before");
  // Only short.mdf and out are present, so none of the four failures left a temporary.
  EXPECT_EQ(platform::listDirectory(dir.path()).size(), 2u);
}

TEST(EncipheredFile, NamesOfSecuredAttachments) {
  EXPECT_EQ(securedAttachmentName("plan.pdf"), "plan.pdf.mdf");
  EXPECT_EQ(plainAttachmentName("plan.pdf.mdf"), "plan.pdf");
  EXPECT_EQ(plainAttachmentName("a.mdf"), "a");
  // A name that is just "mdf", with no dot, gives an empty plain name.
  EXPECT_EQ(plainAttachmentName("mdf"), "");
}

// Peak resident memory of this process, in bytes.
long peakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The field is scaled by 1024, taking ru_maxrss to count kilobytes.
  return usage.ru_maxrss * 1024L;
}

// 100 MB enciphered and deciphered through files, in a child process so that the peak memory is
// its own: the peak may grow by far less than the file.
TEST(EncipheredFile, OneHundredMegabytesGoThroughInBoundedMemory) {
  testing::TempDir dir;
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  constexpr std::size_t kPieces = 100;
  constexpr long kAllowedGrowth = 32L << 20;
  // Memory is measured in a child so that the parent's earlier allocations don't count toward the
  // peak.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int status = 0;
    try {
      const long start = peakResidentBytes();
      std::string piece(kPiece, '\0');
      {
        platform::AtomicOutputFile source(dir.file("big"));
        for (std::size_t n = 0; n < kPieces; ++n) {
          fillPiece(piece, n);
          // The last piece is 7 bytes short, so the total is neither a whole number of pieces nor
          // of 16-byte blocks.
          source.write(std::string_view(piece.data(), piece.size() - (n + 1 == kPieces ? 7 : 0)));
        }
        source.commit();
      }
      encipherFile(dir.file("big"), dir.file("big.mdf"), "cent m\xE9gas");
      // The source is removed before deciphering, so only the .mdf file and the output are on disk
      // while the decipher runs.
      platform::removeFile(dir.file("big"));
      decipherFile(dir.file("big.mdf"), dir.file("big.out"), "cent m\xE9gas");
      const long growth = peakResidentBytes() - start;
      platform::InputFile out(dir.file("big.out"));
      std::string read(kPiece, '\0');
      // The output is compared piece by piece. Status 2 means different bytes or a different
      // length, 3 means too much memory growth, and 4 means an exception.
      for (std::size_t n = 0; n < kPieces && status == 0; ++n) {
        fillPiece(piece, n);
        const std::size_t expected = piece.size() - (n + 1 == kPieces ? 7 : 0);
        if (out.read(read) != expected || !std::equal(piece.begin(), piece.begin() + expected, read.begin()))
          status = 2;
      }
      // After the last piece, a further read must return nothing, so the output can't be longer
      // than the source.
      if (status == 0 && out.read(read) != 0) status = 2;
      if (status == 0 && growth > kAllowedGrowth) status = 3;
    } catch (...) {
      status = 4;
    }
    // _exit ends the child without running the test framework's exit handlers.
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 2) << "the deciphered file differs";
  EXPECT_NE(WEXITSTATUS(status), 3) << "the peak memory grew by more than 32 MB";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace plumeroc::secure
