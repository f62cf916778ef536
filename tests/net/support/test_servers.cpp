/*
 * Reads the ports and paths of the already running test mail servers from the file named by
 * PLUMEROC_SERVERS_ENV, once per process. It then lets tests create users with private Maildirs,
 * drop messages into them, poll for files and register or expire access tokens at the token
 * service over plain HTTP. The other members read the ports, mailDir and domain that get() fills
 * in, so they are reached through get(). Directories and messages are handed to the mail account,
 * and user names mix the process id, a counter and a random number so tests running side by side
 * stay apart.
 */
#include "net/support/test_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <thread>

namespace plumeroc::testing {
namespace {

constexpr unsigned kMailUid = 8;  // Dovecot refuses root; the mail belongs to "mail"
constexpr unsigned kMailGid = 8;

// Parses KEY=VALUE lines, splitting at the first '=', so "A=b=c" gives A -> "b=c". Lines without
// '=' are skipped, and a repeated key keeps its last value. A missing file throws with a text
// naming the path.
std::map<std::string, std::string> readEnv(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("servers not started: no " + path);
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

void own(const std::filesystem::path& path) {
  // Gives the path to the uid and gid above. Any failure throws, so setup stops at once instead of
  // leaving a file the servers may not own.
  if (chown(path.c_str(), kMailUid, kMailGid) != 0) throw std::runtime_error("chown " + path.string());
}

// One form POST to the token service on loopback; its status code.
int postForm(std::uint16_t port, const std::string& path, const std::string& form) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  // A failed connect throws nothing here. The answer stays empty, and the size check below reports
  // it.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(form.size()) + "\r\n\r\n" + form;
    // MSG_NOSIGNAL keeps a peer that closes early from raising SIGPIPE. A short send is treated
    // like no answer.
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      // Because of "Connection: close", the loop reads until the server closes, gathering the
      // whole response. A recv error also ends it.
      for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // The socket is closed on every path, before the throw below can happen.
  close(fd);
  // "HTTP/1.1 200 OK"
  if (answer.size() < 12) throw std::runtime_error("token service: no answer to " + path);
  // The code sits at offsets 9 to 11 of the status line: "HTTP/1.1 200 OK" gives "200", then 200.
  // stoi throws if those characters do not start with a digit.
  return std::stoi(answer.substr(9, 3));
}

std::string maildir(const TestServers& s, const TestServers::User& user) { return s.mailDir + "/" + user.name + "/Maildir"; }

}  // namespace

const TestServers& TestServers::get() {
  // A function-local static, so the file is read once and concurrent first calls wait for the same
  // initialisation. If the lambda throws, the next call tries again.
  static const TestServers servers = [] {
    const char* env = std::getenv("PLUMEROC_SERVERS_ENV");
    if (!env) throw std::runtime_error("PLUMEROC_SERVERS_ENV is not set");
    auto v = readEnv(env);
    TestServers s;
    // at() throws std::out_of_range for a missing key, and stoi throws on text that is not a
    // number.
    const auto port = [&](const char* key) { return static_cast<std::uint16_t>(std::stoi(v.at(key))); };
    s.pop3 = port("POP3_PORT");
    s.pop3s = port("POP3S_PORT");
    s.imap = port("IMAP_PORT");
    s.imaps = port("IMAPS_PORT");
    s.submission = port("SUBMISSION_PORT");
    s.smtps = port("SMTPS_PORT");
    s.smtp = port("SMTP_PORT");
    s.tokenService = port("TOKEN_PORT");
    s.certFile = v.at("CERT_FILE");
    s.mailDir = v.at("MAIL_DIR");
    s.domain = v.at("MAIL_DOMAIN");
    // Only the exact text "yes" turns IPv6 on.
    s.ipv6 = v.at("IPV6") == "yes";
    return s;
  }();
  return servers;
}

TestServers::User TestServers::addUser(std::string_view prefix) const {
  // Shared by every call in the process. Together with getpid() it keeps names apart, for example
  // prefix "pop" in process 42 gives "pop42x0x" followed by a random number below 100000.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  User user;
  user.name = std::string(prefix) + std::to_string(getpid()) + "x" + std::to_string(counter++) + "x" +
              std::to_string(random() % 100000);
  user.password = "pw-" + user.name;  // what the servers expect of every user
  user.address = user.name + "@" + domain;
  const std::filesystem::path home = mailDir + "/" + user.name;
  // The empty entry makes the home directory itself. create_directories leaves existing levels
  // alone, and each level is chowned in turn.
  for (const char* sub : {"", "/Maildir", "/Maildir/new", "/Maildir/cur", "/Maildir/tmp"}) {
    std::filesystem::create_directories(home.string() + sub);
    own(home.string() + sub);
  }
  return user;
}

void TestServers::seed(const User& user, const std::vector<std::string>& messages) const {
  const std::string dir = maildir(*this, user);
  // A separate counter shared by every seed call in the process.
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  for (const auto& message : messages) {
    // time.Mn_Pid.host,S=size: the order of the names is the order of the messages.
    char name[128];
    // With seconds 100, counter 7, pid 42 and a 5-byte message this gives
    // "100.M000007P42.plumeroc,S=5". The zero-padded counter keeps names distinct and in seeding
    // order within one second.
    std::snprintf(name, sizeof name, "%lld.M%06uP%d.plumeroc,S=%zu", static_cast<long long>(seconds),
                  counter++, static_cast<int>(getpid()), message.size());
    // The file is written under tmp and renamed into new, so a reader of new only sees complete
    // files.
    const std::string tmp = dir + "/tmp/" + name;
    {
      // The inner scope closes the stream, flushing it, before chown and rename.
      std::ofstream out(tmp, std::ios::binary);
      out << message;
    }
    own(tmp);
    std::filesystem::rename(tmp, dir + "/new/" + name);
  }
}

std::vector<std::string> TestServers::messageFiles(const User& user) const {
  std::vector<std::string> files;
  // Both folders are listed in the order the file system gives. directory_iterator throws if a
  // folder is missing, for example for a user that addUser did not create.
  for (const char* sub : {"/new", "/cur"})
    for (const auto& entry : std::filesystem::directory_iterator(maildir(*this, user) + sub))
      files.push_back(entry.path().string());
  return files;
}

std::string TestServers::registerToken(const User& user, std::string token, int seconds) const {
  static std::atomic<unsigned> counter{0};
  // An empty token becomes one derived from the user name and a counter, such as
  // "tok-pop42x0x17-0", unique within the process.
  if (token.empty()) token = "tok-" + user.name + "-" + std::to_string(counter++);
  // The values go into the form unencoded, so they are expected to hold only characters that need
  // no URL encoding.
  const int status = postForm(tokenService, "/admin/token",
                              "token=" + token + "&user=" + user.name + "&expires_in=" + std::to_string(seconds));
  if (status != 200) throw std::runtime_error("token service refused a token: " + std::to_string(status));
  return token;
}

void TestServers::expireToken(const std::string& token) const {
  // Any status other than 200 throws, whatever the reason.
  if (postForm(tokenService, "/admin/expire", "token=" + token) != 200) throw std::runtime_error("unknown token");
}

bool TestServers::waitForMessages(const User& user, std::size_t count) const {
  // Polls every 20 ms for up to 10 s. Files in cur count too, and more than count files also
  // returns true.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (messageFiles(user).size() < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace plumeroc::testing
