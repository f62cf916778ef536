#pragma once
// The certificates the user chose to trust although they fail verification (self-signed ones of
// a home server, mostly): the file "certificats.txt" of the data directory, one line per
// certificate: server:port, a blank, the SHA-256 fingerprint (hexadecimal pairs and ':').
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::net {

inline constexpr std::string_view kTrustedCertificatesFile = "certificats.txt";

struct TrustedCertificate {
  std::string hostPort;     // "mail.example.org:995"
  std::string fingerprint;  // normalised: upper-case pairs separated by ':'
};

class TrustedCertificates {
 public:
  // A missing file is an empty list. Lines that are not entries are kept as they are.
  static TrustedCertificates load(std::string_view path);
  // Throws std::system_error when the file cannot be written.
  void save(std::string_view path) const;

  bool trusts(std::string_view hostPort, std::string_view fingerprint) const;
  // Adds the entry unless it is there already.
  void add(std::string_view hostPort, std::string_view fingerprint);
  std::vector<TrustedCertificate> entries() const;

 private:
  std::vector<std::string> lines_;
};

// "host:port"; an IPv6 address is put in brackets so that the port stays readable.
std::string hostPortText(std::string_view host, unsigned port);
// Upper-case hexadecimal pairs separated by ':' whatever the input's case and separators;
// empty when the text is not 32 hexadecimal pairs.
std::string normaliseFingerprint(std::string_view text);

}  // namespace plumeroc::net
