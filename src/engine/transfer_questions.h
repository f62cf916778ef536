#pragma once
// What a transfer job needs answered before it goes on: the user's choices and the decisions
// made on the application's own lists (filter rules, anti-spam lists, the messages left on the
// server). Each question runs on the main thread while the job waits, after every event the job
// reported before it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/transfer_events.h"
#include "engine/writer_host.h"
#include "filtering/spam_tests.h"

namespace plumeroc::engine {

// The download question of a message, in the mode that offers to keep messages on the server.
struct DownloadQuestion {
  std::string subject, sender, dateText;
};
// Its answers; the presets are what the question's ten-second count-down gives.
struct DownloadAnswer {
  bool deleteFromServer = false;
  bool neverDownloadAgain = true;
  bool sameForOthers = false;  // the same answers for the rest of the run
};

class TransferQuestions {
 public:
  virtual ~TransferQuestions() = default;

  // The server refused the account's password: a new one (kept in the configuration), or
  // nothing when the user gives up.
  virtual std::optional<std::string> newPassword(const AccountRef& account) = 0;
  // The check's three anti-spam tests of a header, against the application's lists.
  virtual filtering::SpamVerdict spamAtCheck(const filtering::CheckedHeader& header) = 0;
  // The check set junk candidates aside: shown to the user, who may have them deleted; returns
  // once the user is done with them.
  virtual void reviewJunk() = 0;
  // Whether the message of that key (store::leftOnServerKey) is kept on the server.
  virtual bool keptOnServer(const std::string& key) = 0;
  virtual DownloadAnswer askDownload(const DownloadQuestion& question) = 0;
  // Where the filter rules send a message.
  virtual RuleResult fileByRules(const std::string& from, const std::string& subject) = 0;
  // The retrieval's anti-spam decision: the sender is not trusted and a blocked list matches.
  virtual bool spamAtRetrieval(const std::string& from, const std::string& subject, std::uint64_t size) = 0;
  // A message the user chose could not be stored: the user is told so, and where its raw copy
  // is; returns once they have read it.
  virtual void acknowledgeNotStored(const event::MessageNotStored& failure) = 0;
};

}  // namespace plumeroc::engine
