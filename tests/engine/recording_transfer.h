#pragma once
// The rest of the program as the transfer jobs see it, for their tests: it records every event
// in order, answers the questions as scripted, and notes anything that did not come on the main
// thread. Tests read what happened through the views below.
#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/transfer_events.h"
#include "engine/transfer_questions.h"
#include "platform/main_thread.h"
#include "text/case.h"

namespace plumeroc::testing {

class RecordingTransfer final : public engine::TransferEvents, public engine::TransferQuestions {
 public:
  RecordingTransfer() : mainThread_(std::this_thread::get_id()) {}

  void report(const engine::TransferEvent& event) override {
    note(), events.push_back(event);
    // The list of messages left on the server, as the application keeps it.
    if (const auto* kept = std::get_if<engine::event::KeptOnServer>(&event)) this->kept.insert(text::toUpperCp1252(kept->key));
  }

  std::optional<std::string> newPassword(const engine::AccountRef& a) override {
    note(), passwordAsked.push_back(std::to_string(a.index) + " " + a.server + " " + a.user);
    return std::nullopt;
  }
  filtering::SpamVerdict spamAtCheck(const filtering::CheckedHeader& header) override {
    note();
    filtering::SpamVerdict v;
    v.hit = spamWord.size() && header.subject.find(spamWord) != std::string_view::npos;
    return v;
  }
  void reviewJunk() override { note(), ++junkReviews; }
  bool keptOnServer(const std::string& key) override { return note(), kept.count(text::toUpperCp1252(key)) > 0; }
  engine::DownloadAnswer askDownload(const engine::DownloadQuestion& q) override {
    note(), questions.push_back(q);
    return answer;
  }
  engine::RuleResult fileByRules(const std::string&, const std::string& subject) override {
    note(), ruleQuestions.push_back(subject);
    return ruleWord.empty() || subject.find(ruleWord) != std::string::npos ? rule : engine::RuleResult{};
  }
  bool spamAtRetrieval(const std::string&, const std::string& subject, std::uint64_t) override {
    return note(), !spamWord.empty() && subject.find(spamWord) != std::string::npos;
  }
  void acknowledgeNotStored(const engine::event::MessageNotStored& failure) override {
    note(), acknowledged.push_back(failure);
  }

  // Every event of one type, in order.
  template <class E>
  std::vector<E> all() const {
    std::vector<E> out;
    for (const auto& e : events)
      if (const auto* x = std::get_if<E>(&e)) out.push_back(*x);
    return out;
  }
  // The messages stored into a list (neither set aside as spam nor filed in an archive).
  std::vector<engine::WrittenMessage> registered() const {
    std::vector<engine::WrittenMessage> out;
    for (const auto& s : all<engine::event::MessageStored>())
      if (!s.message.relegatedToSpam && s.message.rule.kind != engine::RuleResult::Kind::ArchiveFolder)
        out.push_back(s.message);
    return out;
  }
  std::vector<std::string> registeredSubjects() const {
    std::vector<std::string> out;
    for (const auto& m : registered()) out.push_back(m.stored.subject);
    return out;
  }
  // The messages the last check listed, in order.
  std::vector<engine::ServerMessage> listed() const {
    std::vector<engine::ServerMessage> out;
    for (const auto& e : events) {
      if (const auto* start = std::get_if<engine::event::JobStarted>(&e); start && start->job == engine::Job::Check)
        out.clear();
      if (const auto* entry = std::get_if<engine::event::ListingEntryFound>(&e)) out.push_back(entry->message);
    }
    return out;
  }
  // Whether an account failed for that reason, with a detail starting so.
  bool failed(engine::AccountFailure reason, std::string_view detail = {}) const {
    for (const auto& f : all<engine::event::AccountFailed>())
      if (f.reason == reason && f.detail.starts_with(detail)) return true;
    return false;
  }
  // The last failure of an account, if any.
  std::optional<engine::event::AccountFailed> lastFailure() const {
    const auto failures = all<engine::event::AccountFailed>();
    if (failures.empty()) return std::nullopt;
    return failures.back();
  }
  // Whether the job's last event says it finished.
  bool finished(engine::Job job) const {
    const auto* end = events.empty() ? nullptr : std::get_if<engine::event::JobFinished>(&events.back());
    return end && end->job == job;
  }
  std::optional<engine::event::JobFinished> lastEnd() const {
    const auto ends = all<engine::event::JobFinished>();
    if (ends.empty()) return std::nullopt;
    return ends.back();
  }

  std::vector<engine::TransferEvent> events;
  std::vector<std::string> passwordAsked;     // index, server and user
  std::vector<std::string> ruleQuestions;     // the subjects the rules were asked about
  std::vector<engine::DownloadQuestion> questions;
  std::vector<engine::event::MessageNotStored> acknowledged;
  std::set<std::string> kept;  // keys of the messages kept on the server, upper case
  int junkReviews = 0;
  int offMainThread = 0;

  // Scripted answers.
  std::string spamWord;  // a subject holding it is spam, at check and at retrieval
  engine::DownloadAnswer answer;  // the count-down's presets
  engine::RuleResult rule;  // for the subjects holding ruleWord (all when it is empty)
  std::string ruleWord;

 private:
  void note() {
    if (std::this_thread::get_id() != mainThread_) ++offMainThread;
  }
  std::thread::id mainThread_;
};

// Serves the main thread until the worker ends (a minute at most).
template <class Worker>
void runUntilFinished(platform::HeadlessMainThread& main, const Worker& worker) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!worker.finished()) {
    main.runFor(std::chrono::milliseconds(200));
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the worker did not end";
      return;
    }
  }
  main.runPending();
}

}  // namespace plumeroc::testing
