/*
 * Answers whether to accept a server certificate that failed verification, keeping three in-memory
 * lists of "host:port fingerprint" keys: accepted, refused, and those whose question is showing.
 * current() reads the trusted file again at each call and adds the keys accepted during this run.
 * decide() answers from the lists or asks once, then writes an acceptance to the file.
 */
#include "app/certificate_trust.h"

#include <algorithm>

#include "app/application.h"
#include "app/transfer_texts.h"
#include "platform/file_io.h"

namespace plumeroc::app {
namespace {

bool holds(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

std::string CertificateTrust::listPath() const { return app_.config().files().path(net::kTrustedCertificatesFile); }

std::shared_ptr<const net::TrustedCertificates> CertificateTrust::current() const {
  auto list = std::make_shared<net::TrustedCertificates>(net::TrustedCertificates::load(listPath()));
  for (const auto& key : accepted_) {
    // Split at the first blank, the reverse of how decide builds the key.
    const auto blank = key.find(' ');
    list->add(key.substr(0, blank), key.substr(blank + 1));
  }
  return list;
}

bool CertificateTrust::decide(const net::CertificateError& refusal) {
  const std::string key = refusal.hostPort() + " " + refusal.fingerprint();
  if (holds(accepted_, key)) return true;
  // A question already up for it (another worker's connection while the box is shown) is not
  // asked twice.
  if (holds(refused_, key) || holds(asking_, key)) {
    app_.log().logAndShow(refusal.what());
    return false;
  }
  asking_.push_back(key);
  const std::string question = std::string(texts::kUntrustedServer) + refusal.hostPort() +
                               std::string(texts::kUntrustedCertificate) + refusal.reason() +
                               std::string(texts::kUntrustedFingerprint) + refusal.fingerprint() +
                               std::string(texts::kTrustQuestion);
  const Answer answer =
      app_.ui().ask(texts::kCaptionUntrusted, question, MessageIcon::Warning, MessageButtons::YesNo);
  // Removed whatever the answer; accepted_ or refused_ then answers later calls without a
  // question.
  std::erase(asking_, key);
  if (answer != Answer::Yes) {
    refused_.push_back(key);
    app_.log().logAndShow(refusal.what());
    return false;
  }
  accepted_.push_back(key);
  app_.log().logAndShow(std::string(texts::kCertificateTrusted) + key);
  try {
    // The file is read again rather than taken from current(), so entries written since are kept
    // when it is saved.
    auto list = net::TrustedCertificates::load(listPath());
    list.add(refusal.hostPort(), refusal.fingerprint());
    platform::ensureDirectory(app_.config().files().dataDir);
    list.save(listPath());
  } catch (const std::exception& e) {
    // Trusted until the program ends all the same; the user is asked again at the next start.
    app_.log().logAndShow(e.what());
  }
  return true;
}

}  // namespace plumeroc::app
