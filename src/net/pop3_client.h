#pragma once
// POP3 client: what the check, the retrieval and the server deletion ask of a server. With
// PIPELINING offered (RFC 2449), the commands of a run over many messages are sent ahead in
// batches, so that a check or a retrieval pays one round trip per batch rather than per message.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/client_session.h"
#include "net/connection.h"
#include "net/mail_server.h"
#include "net/message_lines.h"

namespace plumeroc::net {

inline constexpr std::uint16_t kPop3Port = 110;
inline constexpr std::uint16_t kPop3TlsPort = 995;

struct Pop3Options {
  ConnectionOptions connection;
  bool pipelining = true;  // used only when the server offers it
  std::size_t maxLineLength = std::size_t{1} << 20;
  std::size_t maxMessageBytes = std::size_t{512} << 20;
  // Entries of one LIST or UIDL answer: far more than any mailbox read by POP3 holds (its check
  // asks a header per message), and a bound on what a hostile listing costs in memory.
  std::size_t maxListedMessages = 100'000;
};

struct Pop3Stat {
  std::uint32_t count = 0;
  std::uint64_t size = 0;
};

struct Pop3Listing {
  std::uint32_t number = 0;
  std::uint64_t size = 0;
};

struct Pop3Uid {
  std::uint32_t number = 0;
  std::string uid;
};

// One message of a run over several: its lines, or the server's refusal of it.
struct Pop3Message {
  std::uint32_t number = 0;
  bool ok = false;
  std::string error;
  MessageLines lines;  // without line ends, dots unstuffed
};

class Pop3Client final : public ClientSession {
 public:
  explicit Pop3Client(Pop3Options options = {});
  ~Pop3Client() override;
  Pop3Client(const Pop3Client&) = delete;
  Pop3Client& operator=(const Pop3Client&) = delete;

  // Greeting, CAPA, TLS (implicit, or STLS: required with the secure flag, used whenever
  // offered), USER/PASS, or with an access token AUTH OAUTHBEARER (XOAUTH2 when only that is
  // offered). A refused login throws NetError(Authentication) (TokenRefusedError for a token).
  // Without `login` it stops before USER: the server's greeting, TLS and capabilities are known,
  // nothing was sent.
  void connect(const MailServer& server, bool login = true);
  bool pipelining() const { return pipelining_; }
  const std::vector<std::string>& capabilities() const { return capabilities_; }

  Pop3Stat stat();                                 // STAT
  std::uint64_t messageSize(std::uint32_t number);  // LIST n
  std::vector<Pop3Listing> list();                 // LIST; TooLarge past maxListedMessages
  std::vector<std::string> header(std::uint32_t number);  // TOP n 0
  // TOP n 0 for each number, in order; onHeader may move the lines out. Each header is handed
  // over once the answer after it reads well.
  void headers(const std::vector<std::uint32_t>& numbers, const std::function<void(Pop3Message&)>& onHeader);
  // RETR n; progress gets the bytes received for this message.
  std::vector<std::string> retrieve(std::uint32_t number, const Progress& progress = {});
  void retrieve(std::uint32_t number, const std::function<void(std::string_view line)>& onLine,
                const Progress& progress = {});
  // RETR for each number, in order, then NOOP; progress gets (number, bytes so far of that
  // message). The sizes of the last LIST size each message's buffer beforehand. A message is
  // handed over only once the answer after it reads well (the NOOP's after the last): a stream
  // out of step throws NetError(Protocol) and drops the connection without QUIT.
  void retrieveMany(const std::vector<std::uint32_t>& numbers, const std::function<void(Pop3Message&)>& onMessage,
                    const std::function<void(std::uint32_t, std::uint64_t)>& progress = {});
  void remove(std::uint32_t number);  // DELE n
  // DELE for each number; the server's refusal text per number, empty when deleted.
  std::vector<std::string> removeMany(const std::vector<std::uint32_t>& numbers);
  std::vector<Pop3Uid> uidl();               // UIDL; TooLarge past maxListedMessages
  std::string uidl(std::uint32_t number);   // UIDL n
  // QUIT (the server commits the deletions) and close. True when the server acknowledged it:
  // only then are the deletions known to be committed. Errors are not thrown.
  bool quit();

 private:
  std::string simpleCommand(std::string_view command, std::string_view verb);
  void readLines(const std::function<void(std::string_view)>& onLine, const Progress& progress = {});
  // The lines of a LIST or UIDL answer; TooLarge past maxListedMessages.
  void readListing(const std::function<void(std::string_view)>& onLine);
  void pipeline(std::size_t count, const std::function<std::string(std::size_t)>& command,
                const std::function<void(std::size_t)>& receive);
  void readCapabilities();
  void authenticateWithToken(const MailServer& server);
  void readMessages(const std::vector<std::uint32_t>& numbers, std::string_view verb, std::string_view tail,
                    bool retrieval, const std::function<void(Pop3Message&)>& onMessage,
                    const std::function<void(std::uint32_t, std::uint64_t)>& progress);

  Pop3Options options_;
  std::vector<std::string> capabilities_;
  bool pipelining_ = false;
  std::unordered_map<std::uint32_t, std::uint64_t> listedSizes_;  // by LIST, in this session
};

}  // namespace plumeroc::net
