#pragma once
// A core with its server operations in a temporary data directory, for the transfer tests: the
// configuration is written as files and loaded by the start-up, the dialogs are scripted, and
// the online test is a switch.
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/transfer_operations.h"
#include "config/configuration.h"
#include "platform/connectivity.h"
#include "platform/file_io.h"
#include "platform/main_thread.h"
#include "support/temp_dir.h"

namespace plumeroc::app::testing {

class TransferUi final : public UiCallbacks {
 public:
  Answer ask(std::string_view caption, std::string_view text, MessageIcon, MessageButtons) override {
    asked.push_back(std::string(caption) + ": " + std::string(text));
    if (answers.empty()) return answer;
    const Answer next = answers.front();
    answers.pop_front();
    return next;
  }
  void inform(std::string_view caption, std::string_view text, MessageIcon) override {
    informed.push_back(std::string(caption) + ": " + std::string(text));
  }
  std::optional<std::string> askNewPassword(std::string_view server, std::string_view user) override {
    passwordAsked.push_back(std::string(server) + " " + std::string(user));
    return newPassword;
  }
  engine::DownloadAnswer askDownload(const engine::DownloadQuestion& q) override {
    questions.push_back(q.subject);
    return {};
  }
  void showJunkAssistant() override { ++junkAssistant; }
  void showRuleReports() override { ++ruleReports; }
  void showAttention() override { ++attentionShown; }

  std::vector<std::string> informed, asked, passwordAsked, questions;
  std::deque<Answer> answers;  // the next questions' answers, then `answer` for the others
  Answer answer = Answer::No;
  std::optional<std::string> newPassword;
  int junkAssistant = 0;
  int ruleReports = 0;
  int attentionShown = 0;
};

class SwitchedConnectivity final : public platform::Connectivity {
 public:
  bool online() override { return isOnline; }
  bool isOnline = true;
};

class TransferCore {
 public:
  std::string data(std::string_view name = {}) const { return dir.path() + "bob/" + std::string(name); }

  void configure(config::Configuration c) {
    platform::ensureDirectory(data());
    config::saveConfiguration(config::ConfigFiles{data(), "bob", config::ScrambleKeys::defaults()}, c);
  }

  void start(TransferOperations::Options options = {{}, platform::GroupCommit::Flush::Auto}) {
    app = std::make_unique<Application>(platform::ProgramPaths{dir.path(), "bob", "bob", data()},
                                        config::ScrambleKeys::defaults(), mainThread, ui);
    app->create();
    app->show();
    ops = std::make_unique<TransferOperations>(*app, mainThread, ui, connectivity, std::move(options));
  }

  // A new core over the same data folder, as after the program was closed and started again.
  void restart(TransferOperations::Options options = {{}, platform::GroupCommit::Flush::Auto}) {
    app->close();
    ops.reset();
    app.reset();
    start(std::move(options));
  }

  // Serves the threads until none runs (a minute at most).
  void runUntilIdle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!ops->idle()) {
      mainThread.runFor(std::chrono::milliseconds(100));
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the operations did not end";
        return;
      }
    }
    mainThread.runPending();
    ops->reap();
  }

  // The log's messages, newest first, without their dates.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& line : app->log().lines()) {
      const auto at = line.find(" ----> ");
      out.push_back(at == std::string::npos ? line : line.substr(at + 7));
    }
    return out;
  }
  bool logged(std::string_view message) const {
    for (const auto& m : messages())
      if (m == message) return true;
    return false;
  }

  ::plumeroc::testing::TempDir dir;
  platform::HeadlessMainThread mainThread;
  TransferUi ui;
  SwitchedConnectivity connectivity;
  std::unique_ptr<Application> app;
  std::unique_ptr<TransferOperations> ops;  // after app: it goes first
};

}  // namespace plumeroc::app::testing
