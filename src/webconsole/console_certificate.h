#pragma once
// The console's own TLS certificate: made once per data folder (a self-signed certificate and its
// key, both private to the user) and kept, so that a browser that accepted it by its fingerprint
// meets the same one at the next start.
#include <string>
#include <string_view>

namespace plumeroc::webconsole {

struct ConsoleCertificate {
  std::string certificatePath;
  std::string keyPath;
  std::string fingerprint;  // SHA-256 of the certificate, "AB:CD:..."
};

inline constexpr std::string_view kCertificateFileName = "webconsole.crt";
inline constexpr std::string_view kKeyFileName = "webconsole.key";

// The data folder's certificate, made when it has none (or cannot be read). Throws
// std::runtime_error when it cannot be made or written.
ConsoleCertificate ensureCertificate(std::string_view dataDir);

}  // namespace plumeroc::webconsole
