#pragma once
// The transfer jobs' questions, answered on the main thread: the user's choices through
// UiCallbacks (a new password, the download question, the junk assistant, a message that could
// not be stored), the decisions on the core's lists (filter rules, anti-spam lists, the messages
// left on the server).
#include "app/application.h"
#include "engine/transfer_questions.h"

namespace plumeroc::app {

class TransferAnswers final : public engine::TransferQuestions {
 public:
  TransferAnswers(Application& app, UiCallbacks& ui) : app_(app), ui_(ui) {}

  // The new password goes into every account of that server and user, and the configuration is
  // saved.
  std::optional<std::string> newPassword(const engine::AccountRef& account) override;
  // Logs the tests' own lines.
  filtering::SpamVerdict spamAtCheck(const filtering::CheckedHeader& header) override;
  void reviewJunk() override { ui_.showJunkAssistant(); }
  bool keptOnServer(const std::string& key) override { return app_.storedMail().leftOnServer().contains(key); }
  engine::DownloadAnswer askDownload(const engine::DownloadQuestion& question) override {
    return ui_.askDownload(question);
  }
  engine::RuleResult fileByRules(const std::string& from, const std::string& subject) override;
  bool spamAtRetrieval(const std::string& from, const std::string& subject, std::uint64_t size) override;
  void acknowledgeNotStored(const engine::event::MessageNotStored& failure) override;

 private:
  Application& app_;
  UiCallbacks& ui_;
};

}  // namespace plumeroc::app
