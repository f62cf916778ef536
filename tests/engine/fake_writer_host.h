/*
 * Implements the message writer's host with fixed answers: a constant clock, a predictable
 * randomBelow, and a scripted rule and spam verdict. The test fills in the settings and accounts
 * directly. Messages the writer registers, reports as spam or queues for receipts are appended in
 * order to registered, spamReports and receipts.
 */
#pragma once
// A message-writer host for tests: fixed clock, predictable random numbers, and a record of
// every call the writer makes.
#include <string>
#include <vector>

#include "engine/writer_host.h"

namespace plumeroc::testing {

class FakeWriterHost : public engine::MessageWriterHost {
 public:
  explicit FakeWriterHost(std::string dataDir) : dataDir_(std::move(dataDir)) {}

  const config::Settings& settings() const override { return settings_; }
  const std::string& dataDirectory() const override { return dataDir_; }
  std::time_t now() override { return 1796821509; }
  // Returns 7 when below exceeds 7 and 0 otherwise, so the result stays below the bound:
  // randomBelow(10) is 7 and randomBelow(5) is 0.
  int randomBelow(int below) override { return below > 7 ? 7 : 0; }
  engine::RuleResult askRules(const std::string&, const std::string&) override { return rule; }
  bool isSpam(const engine::WrittenMessage&, long) override { return spam; }
  void registerMessage(const engine::WrittenMessage& m) override { registered.push_back(m.basePath); }
  void reportSpam(const engine::WrittenMessage& m) override { spamReports.push_back(m.stored.path); }
  void queueReceiptNotification(const engine::WrittenMessage& m) override { receipts.push_back(m.stored.identifier); }
  const config::AccountList& accounts() const override { return accounts_; }

  config::Settings settings_;
  config::AccountList accounts_;
  engine::RuleResult rule;
  bool spam = false;
  std::vector<std::string> registered, spamReports, receipts;

 private:
  std::string dataDir_;
};

}  // namespace plumeroc::testing
