/*
 * Checks fingerprint normalisation and the trusted-certificate list: trust is keyed by host and
 * port, matched without regard to case, stored once per entry, and saved back with unrelated lines
 * kept as they were.
 */
#include "net/trusted_certificates.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace plumeroc::net {
namespace {

// 32 bytes in the normalised form: upper-case hex pairs joined by colons.
const std::string kPrint = "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89";

TEST(TrustedCertificates, FingerprintsAreComparedWhateverTheirCaseAndSeparators) {
  // Bare lower-case hex gains upper case and colons. Input that is too short or not hex gives an
  // empty string, not an error.
  EXPECT_EQ(normaliseFingerprint("abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789"), kPrint);
  EXPECT_EQ(normaliseFingerprint(kPrint), kPrint);
  EXPECT_EQ(normaliseFingerprint("AB:CD"), "");
  EXPECT_EQ(normaliseFingerprint(std::string(64, 'G')), "");
}

TEST(TrustedCertificates, TrustIsPerServerAndPort) {
  testing::TempDir dir;
  const std::string path = dir.file("certificats.txt");
  TrustedCertificates list = TrustedCertificates::load(path);  // missing file: empty
  EXPECT_FALSE(list.trusts("mail.example.org:995", kPrint));
  list.add("mail.example.org:995", kPrint);
  list.add("mail.example.org:995", kPrint);  // once
  list.save(path);

  const auto loaded = TrustedCertificates::load(path);
  EXPECT_EQ(loaded.entries().size(), 1u);
  // Both the host and the fingerprint match whatever their case.
  EXPECT_TRUE(loaded.trusts("MAIL.example.org:995", "ab:cd:ef:01:23:45:67:89:ab:cd:ef:01:23:45:67:89:ab:cd:ef:01:23:45:67:89:ab:cd:ef:01:23:45:67:89"));
  EXPECT_FALSE(loaded.trusts("mail.example.org:993", kPrint));
  EXPECT_FALSE(loaded.trusts("other.example.org:995", kPrint));
}

TEST(TrustedCertificates, LinesThatAreNotEntriesAreKeptOnSave) {
  testing::TempDir dir;
  const std::string path = dir.file("certificats.txt");
  // A comment, CRLF line ends and an unparsable line must come back byte for byte, with the added
  // entry appended after them.
  testing::writeBytes(path, "# mes serveurs\r\n[::1]:993 " + kPrint + "\r\nnot an entry\r\n");
  auto list = TrustedCertificates::load(path);
  // hostPortText puts an IPv6 address in brackets, matching the "[::1]:993" line.
  EXPECT_TRUE(list.trusts(hostPortText("::1", 993), kPrint));
  list.add("localhost:465", kPrint);
  list.save(path);
  EXPECT_EQ(testing::readBytes(path),
            "# mes serveurs\r\n[::1]:993 " + kPrint + "\r\nnot an entry\r\nlocalhost:465 " + kPrint + "\r\n");
}

}  // namespace
}  // namespace plumeroc::net
