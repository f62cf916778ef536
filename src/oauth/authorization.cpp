#include "oauth/authorization.h"

#include <httplib.h>

#include "net/http_client.h"
#include "net/net_error.h"
#include "oauth/oauth_texts.h"
#include "oauth/pkce.h"
#include "oauth/token_endpoint.h"
#include "text/cp1252.h"

namespace plumeroc::oauth {
namespace {

// The redirect is one small GET from the local browser: small limits, two connection threads.
constexpr int kIdleSeconds = 5;
constexpr std::size_t kMaxBodyBytes = 1024;

[[noreturn]] void fail(net::NetErrorKind kind, std::string_view text) { throw net::NetError(kind, std::string(text)); }

}  // namespace

AuthorizationRequest::AuthorizationRequest(const Provider& provider, const std::string& user)
    : verifier_(newCodeVerifier()), state_(newState()) {
  checkUsable(provider);
  server_ = std::make_unique<httplib::Server>();
  auto& server = *server_;
  server.new_task_queue = [] { return new httplib::ThreadPool(2); };
  server.set_payload_max_length(kMaxBodyBytes);
  server.set_read_timeout(kIdleSeconds, 0);
  server.set_write_timeout(kIdleSeconds, 0);
  // One request per connection, so an idle browser connection does not hold one of the two worker
  // threads.
  server.set_keep_alive_max_count(1);
  server.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
    // Other requests, such as a favicon, get 404 and are never recorded.
    if (!req.has_param("code") && !req.has_param("error")) {
      res.status = 404;
      return;
    }
    Redirect r{req.get_param_value("code"), req.get_param_value("state"), req.get_param_value("error"),
               req.get_param_value("error_description")};
    // Only picks the page shown; waitForCode checks the error and state again.
    const bool good = r.error.empty() && r.state == state_;
    received(std::move(r));
    res.set_content(std::string(good ? texts::kPageDone : texts::kPageFailed), "text/html; charset=utf-8");
  });
  // Gives the port the system chose, or a nonpositive value when binding fails.
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) fail(net::NetErrorKind::Authentication, texts::kListenFailed);
  redirectUri_ = "http://127.0.0.1:" + std::to_string(port) + "/";

  std::vector<std::pair<std::string, std::string>> query = {
      {"response_type", "code"},       {"client_id", provider.clientId},
      {"redirect_uri", redirectUri_},  {"scope", provider.scopes},
      {"state", state_},               {"code_challenge", codeChallenge(verifier_)},
      {"code_challenge_method", "S256"}};
  if (!user.empty()) query.emplace_back("login_hint", text::cp1252ToUtf8(user));
  // '&' joins the query when the endpoint already carries one.
  url_ = provider.authorizationEndpoint + (provider.authorizationEndpoint.find('?') == std::string::npos ? "?" : "&") +
         net::formEncode(query);
  if (!provider.authorizationParameters.empty()) url_ += "&" + provider.authorizationParameters;
  thread_ = std::thread([this, &server] {
    server.listen_after_bind();
    // Tells the destructor the loop is over, so its wait ends even when listening returned without
    // ever running.
    ended_ = true;
  });
}

AuthorizationRequest::~AuthorizationRequest() {
  // The library's stop() does nothing until its loop runs.
  while (thread_.joinable() && !server_->is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void AuthorizationRequest::received(Redirect redirect) {
  std::lock_guard lock(mutex_);
  // The first answer counts: a second one (a reload) changes nothing.
  if (!redirect_) redirect_ = std::move(redirect);
  changed_.notify_all();
}

void AuthorizationRequest::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  changed_.notify_all();
}

std::string AuthorizationRequest::waitForCode(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate absorbs spurious wakeups; false means the timeout passed with neither a redirect
  // nor a cancel.
  if (!changed_.wait_for(lock, timeout, [this] { return redirect_ || cancelled_; }))
    fail(net::NetErrorKind::Timeout, texts::kTimedOut);
  // A cancel wins even if a redirect has also arrived.
  if (cancelled_) fail(net::NetErrorKind::Cancelled, texts::kCancelled);
  const Redirect& r = *redirect_;
  if (!r.error.empty()) {
    std::string why = r.error == "access_denied" ? std::string(texts::kAccessDenied) : net::serverText(r.error);
    // The provider's description arrives in UTF-8 and is turned into cp1252 like the rest of the
    // message.
    if (!r.errorDescription.empty()) why += " (" + net::serverText(text::utf8ToCp1252(r.errorDescription)) + ")";
    throw net::NetError(net::NetErrorKind::Authentication, std::string(texts::kAuthorizationRefused) + why);
  }
  if (r.state != state_) fail(net::NetErrorKind::Authentication, texts::kStateMismatch);
  if (r.code.empty()) fail(net::NetErrorKind::Authentication, texts::kNoCode);
  return r.code;
}

}  // namespace plumeroc::oauth
