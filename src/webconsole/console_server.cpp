#include "webconsole/console_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>

#include "text/cp1252.h"
#include "webconsole/console_pages.h"
#include "webconsole/form_decoder.h"
#include "webconsole/request_headers.h"
#include "webconsole/webconsole_texts.h"

namespace plumeroc::webconsole {
namespace {

constexpr std::string_view kSessionCookie = "plumeroc_session";

// One request waiting for the main thread.
struct PendingCall {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool abandoned = false;
  ConsoleResponse response;
};

// Tries the port as the server will bind it, for the system's reason when it is refused.
std::optional<std::string> bindRefusal(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::string(std::strerror(errno));
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  std::optional<std::string> refusal;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0)
    refusal = std::string(std::strerror(errno));
  ::close(fd);
  return refusal;
}

// The connection threads. The library tells nothing of connections, but each task its listening
// thread hands over is one accepted connection, served until it is closed: where it begins and
// ends is told here.
class ConnectionPool : public httplib::TaskQueue {
 public:
  using Event = std::function<void(std::string_view)>;
  explicit ConnectionPool(Event event) : pool_(kConnectionThreads), event_(std::move(event)) {}

  void enqueue(std::function<void()> connection) override {
    event_(texts::kUserConnected);
    pool_.enqueue([connection = std::move(connection), event = event_] {
      connection();
      event(texts::kUserDisconnected);
    });
  }
  void shutdown() override { pool_.shutdown(); }

 private:
  httplib::ThreadPool pool_;
  Event event_;
};

void answer(httplib::Response& res, int status, std::string body) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("X-Frame-Options", "DENY");
  res.set_content(std::move(body), "text/html; charset=windows-1252");
}

}  // namespace

ConsoleServer::ConsoleServer(platform::MainThread& mainThread, Handler handler, LogLine log)
    : mainThread_(mainThread),
      handler_(std::make_shared<Handler>(std::move(handler))),
      log_(std::make_shared<LogLine>(std::move(log))) {}

ConsoleServer::~ConsoleServer() { stop(); }

void ConsoleServer::setCredentials(std::string login, std::string password) {
  std::lock_guard lock(credentialsMutex_);
  login_ = std::move(login);
  password_ = std::move(password);
}

std::optional<std::string> ConsoleServer::start(const Options& options) {
  stop();
  if (const auto refusal = bindRefusal(options.port)) return refusal;
  setCredentials(options.login, options.password);
  https_ = options.https;
  if (options.https) {
    auto secure = std::make_unique<httplib::SSLServer>(options.certificatePath.c_str(), options.keyPath.c_str());
    if (!secure->is_valid()) return std::string(texts::kCertificateFailed);
    server_ = std::move(secure);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  auto& server = *server_;
  // Only one listener on the port: the library's SO_REUSEPORT would let a second one share it.
  auto listening = std::make_shared<int>(-1);
  server.set_socket_options([listening](int fd) {
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    *listening = fd;
  });
  server.new_task_queue = [this] {
    return new ConnectionPool([this](std::string_view event) { post(std::string(event)); });
  };
  // The header and the body go in two writes: without this a small page waits for the
  // client's delayed acknowledgement (40 ms) before its body leaves.
  server.set_tcp_nodelay(true);
  server.set_payload_max_length(kMaxBodyBytes);
  server.set_read_timeout(kIdleSeconds, 0);
  server.set_write_timeout(kIdleSeconds, 0);
  server.set_keep_alive_timeout(kIdleSeconds);
  server.set_keep_alive_max_count(100);
  const auto serve = [this](const httplib::Request& req, httplib::Response& res) { this->serve(&req, &res); };
  server.Get(".*", serve);
  server.Post(".*", serve);
  if (!server.bind_to_port("0.0.0.0", options.port)) {
    server_.reset();
    return std::string(std::strerror(EADDRINUSE));
  }
  // The library listens with a backlog of 5: twenty browsers connecting at once would see their
  // connections dropped and retried a second later. Listening again only enlarges the queue.
  if (*listening >= 0) ::listen(*listening, kListenBacklog);
  stopping_ = false;
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([&server, ended] {
    server.listen_after_bind();
    *ended = true;
  });
  // The library's stop() does nothing until its loop runs: a stop right after the start would
  // leave the loop running and the join waiting for ever.
  while (!server.is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return std::nullopt;
}

void ConsoleServer::stop() {
  if (!server_) return;
  stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

void ConsoleServer::post(std::string line) {
  std::weak_ptr<LogLine> log = log_;
  mainThread_.post([log, line = std::move(line)] {
    if (const auto alive = log.lock()) (*alive)(line);
  });
}

bool ConsoleServer::credentialsMatch(std::string_view authorization) {
  const std::string given = basicCredentials(authorization);
  const std::size_t colon = given.find(':');
  if (colon == std::string::npos) return false;
  const std::string_view user = std::string_view(given).substr(0, colon), password = std::string_view(given).substr(colon + 1);
  std::lock_guard lock(credentialsMutex_);
  if (login_.empty() || password_.empty()) return false;
  // Browsers send UTF-8; the settings are cp1252: either form is the same login.
  const bool userOk = sameSecret(user, text::cp1252ToUtf8(login_)) | sameSecret(user, login_);
  const bool passwordOk = sameSecret(password, text::cp1252ToUtf8(password_)) | sameSecret(password, password_);
  return userOk && passwordOk;
}

void ConsoleServer::serve(const void* rawRequest, void* rawResponse) {
  const auto& req = *static_cast<const httplib::Request*>(rawRequest);
  auto& res = *static_cast<httplib::Response*>(rawResponse);
  ConsoleRequest request;
  request.method = req.method;
  const std::size_t question = req.target.find('?');
  request.document = req.target.substr(0, question);
  if (question != std::string::npos) request.query = req.target.substr(question + 1);
  request.body = req.body;
  request.peer = req.remote_addr;
  request.peerPort = req.remote_port;
  const std::string port = std::to_string(request.peerPort);
  post(fillIn(texts::kCommandReceived, {request.method, request.document, request.peer, port}));

  if (const long wait = guard_.waitFor(request.peer); wait > 0) {
    post(fillIn(texts::kThrottled, {request.peer, std::to_string(wait)}));
    answer(res, 429, std::string(texts::kThrottledPage));
    res.set_header("Retry-After", std::to_string(wait));
    return;
  }
  const std::string authorization = req.get_header_value("Authorization");
  if (!credentialsMatch(authorization)) {
    // A request without credentials is a browser's first call, not a guess.
    if (!authorization.empty())
      post(fillIn(texts::kWrongLogin, {request.peer, port, std::to_string(guard_.failed(request.peer))}));
    answer(res, 401, loginRefusal());
    res.set_header("WWW-Authenticate", "Basic realm=\"Plumeroc Online\"");
    return;
  }
  guard_.succeeded(request.peer);

  const auto session = sessions_.session(cookieValue(req.get_header_value("Cookie"), kSessionCookie));
  const std::string given = queryParameter(request.query, "jeton");
  request.token = session.token;
  request.tokenGiven = !given.empty() && sameSecret(given, session.token);
  if (session.created)
    res.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + session.id + "; Path=/; HttpOnly; SameSite=Strict" +
                                     (https_ ? "; Secure" : ""));

  ConsoleResponse response = dispatch(std::move(request));
  answer(res, response.status, response.render ? response.render() : std::move(response.body));
  // A message's own HTML: no script, no form, no request anywhere, in an origin of its own.
  if (response.sandboxed)
    res.set_header("Content-Security-Policy", "sandbox; default-src 'none'; img-src data:; style-src 'unsafe-inline'");
}

ConsoleResponse ConsoleServer::dispatch(ConsoleRequest request) {
  auto call = std::make_shared<PendingCall>();
  std::weak_ptr<Handler> handler = handler_;
  mainThread_.post([call, handler, request = std::move(request)] {
    {
      std::lock_guard lock(call->mutex);
      if (call->abandoned) return;
    }
    const auto alive = handler.lock();
    if (!alive) return;
    ConsoleResponse response = (*alive)(request);
    std::lock_guard lock(call->mutex);
    call->response = std::move(response);
    call->finished = true;
    call->done.notify_one();
  });
  std::unique_lock lock(call->mutex);
  // The main thread may stop this server while requests wait for it: they are answered then.
  while (!call->finished) {
    if (stopping_) {
      call->abandoned = true;
      return {503, "<html><body>Plumeroc s'arr\xEAte.</body></html>"};
    }
    call->done.wait_for(lock, std::chrono::milliseconds(50));
  }
  return std::move(call->response);
}

}  // namespace plumeroc::webconsole
