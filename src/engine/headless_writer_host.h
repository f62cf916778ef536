#pragma once
// A message-writer host without the application core: no filter rules, spam tests or
// notifications apply; registration is whatever the caller gives. Used by the importers run
// from the command line, and by benchmarks and fuzzing.
#include <ctime>
#include <functional>
#include <random>
#include <string>

#include "engine/writer_host.h"

namespace plumeroc::engine {

class HeadlessWriterHost final : public MessageWriterHost {
 public:
  using Register = std::function<void(const WrittenMessage&)>;

  HeadlessWriterHost(config::Settings settings, config::AccountList accounts, std::string dataDir,
                     Register onRegister = {}, std::uint32_t seed = std::random_device{}())
      : settings_(std::move(settings)), accounts_(std::move(accounts)), dataDir_(std::move(dataDir)),
        onRegister_(std::move(onRegister)), random_(seed) {}

  const config::Settings& settings() const override { return settings_; }
  const std::string& dataDirectory() const override { return dataDir_; }
  std::time_t now() override { return std::time(nullptr); }
  int randomBelow(int below) override {
    return below <= 1 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(random_);
  }
  RuleResult askRules(const std::string&, const std::string&) override { return {}; }
  bool isSpam(const WrittenMessage&, long) override { return false; }
  void registerMessage(const WrittenMessage& message) override {
    if (onRegister_) onRegister_(message);
  }
  void reportSpam(const WrittenMessage&) override {}
  void queueReceiptNotification(const WrittenMessage&) override {}
  const config::AccountList& accounts() const override { return accounts_; }

 private:
  config::Settings settings_;
  config::AccountList accounts_;
  std::string dataDir_;
  Register onRegister_;
  std::mt19937 random_;
};

}  // namespace plumeroc::engine
