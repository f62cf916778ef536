/*
 * Makes or reloads the console's self-signed TLS certificate in the data folder and reports its
 * SHA-256 fingerprint. ensureCertificate reads the stored certificate only when the key file
 * exists too. Otherwise makeCertificate generates a P-256 key and a ten-year certificate and
 * writes both as PEM. The certificate is then read back from disk, so the fingerprint is taken
 * from the file that was written. OpenSSL objects are held in unique_ptrs with the Free deleter,
 * and errors are raised as std::runtime_error through fail.
 */
#include "webconsole/console_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/file_io.h"

namespace plumeroc::webconsole {
namespace {

// One deleter overloaded for the three OpenSSL types, so each alias below frees its object with
// the matching _free call when it goes out of scope, including when fail throws.
struct Free {
  void operator()(X509* x) const { X509_free(x); }
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  void operator()(BIO* b) const { BIO_free(b); }
};
using X509Ptr = std::unique_ptr<X509, Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Free>;
using BioPtr = std::unique_ptr<BIO, Free>;

// Marked noreturn so callers can write "if (error) fail(...)" with no else branch; the message is
// a fixed label followed by what.
[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string("certificat : ") + what); }

// BIO_get_mem_data hands back a pointer into the BIO's own buffer and its length, so the bytes are
// copied into a string before the BIO is freed.
std::string bioText(BIO* bio) {
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(length));
}

// Upper-case hex, one colon between bytes: a 32-byte SHA-256 digest gives 32 pairs and 31 colons,
// 95 characters. Each byte is split into its high and low nibble, so 0xAB gives "AB".
std::string fingerprintOf(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1) fail("empreinte");
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned i = 0; i < length; ++i) {
    if (i) text += ':';
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

// Gives null when readFile returns nothing (it is passed a limit of 1 << 20 bytes) or when the
// text does not parse as a PEM certificate; the caller then makes a new pair.
X509Ptr readCertificate(const std::string& path) {
  const auto pem = platform::readFile(path, 1 << 20);
  if (!pem) return nullptr;
  BioPtr bio(BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size())));
  return X509Ptr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

// The version field 2 means X.509 v3. Subject and issuer are the same name and the certificate is
// signed by its own key, so it is self-signed.
void makeCertificate(const std::string& certificatePath, const std::string& keyPath) {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) fail("cl\xE9");
  X509Ptr certificate(X509_new());
  if (!certificate) fail("X509_new");
  X509_set_version(certificate.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // ASN.1 integers are signed, so clearing the top bit of the first byte keeps the 128-bit serial
  // positive.
  serial[0] &= 0x7F;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
  BN_free(number);
  // Valid from one hour in the past, so a client whose clock is a little behind still accepts it,
  // until 10 × 365 × 86400 seconds from now (leap days not counted).
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Plumeroc"), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  X509_set_pubkey(certificate.get(), key.get());
  if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) fail("signature");

  BioPtr keyBio(BIO_new(BIO_s_mem())), certificateBio(BIO_new(BIO_s_mem()));
  if (PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
      PEM_write_bio_X509(certificateBio.get(), certificate.get()) != 1)
    fail("PEM");
  // The key first: a certificate is only ever there with its key.
  platform::writeFileAtomically(keyPath, bioText(keyBio.get()), 0600);
  platform::writeFileAtomically(certificatePath, bioText(certificateBio.get()), 0600);
}

}  // namespace

// The two paths are the data folder plus the file name, joined with nothing between them, so
// dataDir has to end with its separator. A missing key or an unreadable certificate leads to a new
// pair.
ConsoleCertificate ensureCertificate(std::string_view dataDir) {
  ConsoleCertificate result{std::string(dataDir) + std::string(kCertificateFileName),
                            std::string(dataDir) + std::string(kKeyFileName), {}};
  X509Ptr certificate = platform::fileExists(result.keyPath) ? readCertificate(result.certificatePath) : nullptr;
  if (!certificate) {
    try {
      makeCertificate(result.certificatePath, result.keyPath);
    } catch (const std::system_error& e) {
      fail(e.what());
    }
    certificate = readCertificate(result.certificatePath);
    if (!certificate) fail("relecture");
  }
  result.fingerprint = fingerprintOf(certificate.get());
  return result;
}

}  // namespace plumeroc::webconsole
