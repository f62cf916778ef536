#pragma once
// IMAP client for the folder and message operations of an IMAP account: each operation opens its
// own connection, does its commands and logs out.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/client_session.h"
#include "net/connection.h"
#include "net/imap_reader.h"
#include "net/mail_server.h"

namespace plumeroc::net {

inline constexpr std::uint16_t kImapPort = 143;
inline constexpr std::uint16_t kImapTlsPort = 993;

struct ImapOptions {
  ConnectionOptions connection;
  ImapLimits limits;
};

struct ImapFolder {
  std::vector<std::string> attributes;  // \HasNoChildren, \Noselect, ...
  std::string delimiter;                // empty when the server has no hierarchy (NIL)
  std::string name;                     // as the server lists it (modified UTF-7)
};

struct ImapMailbox {
  std::uint32_t exists = 0;
  std::uint32_t uidValidity = 0;
};

// One message of a FETCH over a range.
struct ImapFetched {
  std::uint32_t number = 0;  // sequence number
  std::uint32_t uid = 0;     // when the server sent it
  std::string data;          // the item asked for
};

class ImapClient final : public ClientSession {
 public:
  explicit ImapClient(ImapOptions options = {});
  ~ImapClient() override;
  ImapClient(const ImapClient&) = delete;
  ImapClient& operator=(const ImapClient&) = delete;

  // Greeting, CAPABILITY, TLS (implicit, or STARTTLS: required with the secure flag, used
  // whenever offered), LOGIN. A refused login throws NetError(Authentication).
  void connect(const MailServer& server);
  const std::vector<std::string>& capabilities() const { return capabilities_; }
  std::vector<std::string> capability();  // asks the server again

  std::vector<ImapFolder> list(std::string_view reference = "", std::string_view pattern = "*");
  ImapMailbox select(std::string_view folder);
  // By sequence number.
  std::string fetchHeader(std::uint32_t number);                                   // RFC822.HEADER
  std::vector<ImapFetched> fetchHeaders(std::uint32_t first, std::uint32_t last);  // one FETCH
  std::uint64_t fetchSize(std::uint32_t number);                                   // RFC822.SIZE
  std::string fetchMessage(std::uint32_t number, const Progress& progress = {});  // RFC822
  // By UID.
  std::string fetchHeaderByUid(std::uint32_t uid);
  std::uint64_t fetchSizeByUid(std::uint32_t uid);
  std::string fetchMessageByUid(std::uint32_t uid, const Progress& progress = {});
  std::vector<std::uint32_t> uidSearchAll();
  // STORE +FLAGS (\Deleted) on the sequence numbers; nothing is sent for an empty list.
  void markDeleted(const std::vector<std::uint32_t>& numbers);
  void expunge();
  void copy(const std::vector<std::uint32_t>& numbers, std::string_view folder);
  void create(std::string_view folder);
  void rename(std::string_view from, std::string_view to);
  void remove(std::string_view folder);  // DELETE
  // LOGOUT and close; errors are ignored.
  void logout();
  void disconnect() override;

 private:
  struct Arg {
    std::string text;
    bool string = false;  // sent quoted, or as a literal when it must be
  };
  // Sends one command and returns its untagged responses; a NO or BAD throws Refused
  // (Authentication for LOGIN).
  std::vector<ImapResponse> run(std::string_view verb, const std::vector<Arg>& args = {}, const Progress& progress = {});
  std::string fetchItem(bool byUid, std::uint32_t id, std::string_view item, const Progress& progress);
  void readCapabilities(const std::vector<ImapResponse>& responses);
  bool offers(std::string_view capability) const;

  ImapOptions options_;
  std::unique_ptr<ImapReader> reader_;
  std::vector<std::string> capabilities_;
  std::string lastCode_;  // response code of the last completed command
  unsigned tag_ = 0;
};

// "1:3,5,8:9" from any list of numbers; empty for an empty list.
std::string imapSequenceSet(std::vector<std::uint32_t> numbers);

}  // namespace plumeroc::net
