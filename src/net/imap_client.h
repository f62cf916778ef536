#pragma once
// IMAP client for the folder and message operations of an IMAP account: each operation opens its
// own connection, does its commands and logs out.
#include <cstdint>
#include <functional>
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

// One message of a streamed UID FETCH: its UID and the response, whose items fetchItem() finds.
using UidFetchHandler = std::function<void(std::uint32_t uid, ImapResponse& response)>;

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
  // whenever offered), LOGIN, or with an access token AUTHENTICATE OAUTHBEARER (XOAUTH2 when only
  // that is offered). A refused login throws NetError(Authentication) (TokenRefusedError for a
  // token). Without `login` it stops before logging in, in the not-authenticated state.
  void connect(const MailServer& server, bool login = true);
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
  std::vector<std::uint32_t> uidSearch(std::string_view criteria);
  // STATUS (MESSAGES UIDVALIDITY): a folder's count without selecting it.
  ImapMailbox status(std::string_view folder);
  // One UID FETCH over a UID set ("1:*" included), each message's response handed over as it is
  // read and never kept: a listing of any size holds one response at a time. Responses without a
  // UID (another client's flag change) are left out.
  void uidFetch(std::string_view uidSet, std::string_view items, const UidFetchHandler& each,
                const Progress& progress = {});
  // By UID; nothing is sent for an empty list. UID EXPUNGE needs UIDPLUS, UID MOVE needs MOVE.
  void uidMarkDeleted(const std::vector<std::uint32_t>& uids);
  void uidExpunge(const std::vector<std::uint32_t>& uids);
  void uidCopy(const std::vector<std::uint32_t>& uids, std::string_view folder);
  void uidMove(const std::vector<std::uint32_t>& uids, std::string_view folder);
  bool offers(std::string_view capability) const;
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
  // When `stream` is given, the untagged responses go to it as they come instead of being kept;
  // kept ones are bounded by limits.maxResponses.
  using Stream = std::function<void(ImapResponse&)>;
  std::vector<ImapResponse> run(std::string_view verb, const std::vector<Arg>& args = {}, const Progress& progress = {},
                                const Stream& stream = {});
  std::string fetchItem(bool byUid, std::uint32_t id, std::string_view item, const Progress& progress);
  void readCapabilities(const std::vector<ImapResponse>& responses);
  void authenticateWithToken(const MailServer& server);
  std::string nextTag();

  ImapOptions options_;
  std::unique_ptr<ImapReader> reader_;
  std::vector<std::string> capabilities_;
  std::string lastCode_;  // response code of the last completed command
  unsigned tag_ = 0;
};

// The value of a named item of a FETCH response ("UID", "BODY[HEADER]"), or nothing.
ImapValue* fetchItem(ImapResponse& response, std::string_view name);

// "1:3,5,8:9" from any list of numbers; empty for an empty list.
std::string imapSequenceSet(std::vector<std::uint32_t> numbers);

}  // namespace plumeroc::net
