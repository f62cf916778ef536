#pragma once
// One authorization request (RFC 6749 4.1 with PKCE, RFC 7636, and the loopback redirect of
// RFC 8252): a listener on 127.0.0.1 at a random port, the address the browser opens, and the
// wait for the browser's redirect to that listener.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "oauth/providers.h"

namespace httplib {
class Server;
}

namespace plumeroc::oauth {

class AuthorizationRequest {
 public:
  // Starts listening. Throws net::NetError(Authentication) when the provider cannot be used or
  // nothing can listen.
  AuthorizationRequest(const Provider& provider, const std::string& user);
  ~AuthorizationRequest();
  AuthorizationRequest(const AuthorizationRequest&) = delete;
  AuthorizationRequest& operator=(const AuthorizationRequest&) = delete;

  // The provider's page the browser opens.
  const std::string& authorizationUrl() const { return url_; }
  // "http://127.0.0.1:PORT/": where the provider sends the browser back.
  const std::string& redirectUri() const { return redirectUri_; }
  const std::string& codeVerifier() const { return verifier_; }

  // The code of the redirect whose state is this request's. Throws net::NetError: Authentication
  // for a refusal (an error redirect, another state, no code), Timeout, Cancelled.
  std::string waitForCode(std::chrono::milliseconds timeout);
  // From any thread: the wait ends with Cancelled.
  void cancel();

 private:
  struct Redirect {
    std::string code, state, error, errorDescription;
  };
  void received(Redirect redirect);

  std::string verifier_, state_, redirectUri_, url_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> ended_ = false;  // the listening loop has returned
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Redirect> redirect_;
  bool cancelled_ = false;
};

}  // namespace plumeroc::oauth
