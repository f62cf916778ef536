#pragma once
// What a retrieval session knows of an account's messages from the sessions before it, beside its
// journal: the messages the user keeps on the server, and those the retrieval refused (too large
// to download, or saved raw because the writer could not store them). Later sessions skip both
// without downloading them; a refused message is reported once, when it is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/remembered_messages.h"
#include "net/pop3_client.h"

namespace plumeroc::engine {

// The lists' files in the account's folder (the lists of messages read only containers there).
inline constexpr std::string_view kKeptListName = "kept-on-server.list";
inline constexpr std::string_view kRefusedListName = "refused-messages.list";

class AccountMemory {
 public:
  explicit AccountMemory(const std::string& accountFolder)
      : kept_(accountFolder + std::string(kKeptListName)), refused_(accountFolder + std::string(kRefusedListName)) {}

  void load();
  // Forgets what a listing of the account no longer shows (uids: null when the server gave none).
  void forgetMissing(const std::vector<net::Pop3Listing>& listing, const std::vector<net::Pop3Uid>* uids);

  bool isRefused(const MessageMark& mark) const { return refused_.contains(mark); }
  // Written at once: the session it cuts may end any moment.
  void refuse(const MessageMark& mark);

  // Whether a message with an id is kept, once the account's kept messages are known by id:
  // the keys of ontheserveur.OVT age out, and messages of the same date, subject and size share
  // one. Nothing otherwise: the keys decide, and a message they keep is taken on by its id.
  std::optional<bool> keptById(const MessageMark& mark) const;
  void keep(const MessageMark& mark);  // a message without an id is left to the keys

  // Writes what changed; with createKept, the kept list's file even empty, so that from then on
  // the ids decide. Throws std::system_error.
  void save(bool createKept);
  // After a failure: what can be written, errors ignored.
  void saveQuietly() noexcept;

 private:
  RememberedMessages kept_, refused_;
  bool keptById_ = false;
};

}  // namespace plumeroc::engine
