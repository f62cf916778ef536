/*
 * Stands in for the application core behind the check, retrieval, deletion and sending workers.
 * Each callback appends what it receives to a public list or counter that the test reads
 * afterwards. The few callbacks that return a value answer from the scripted fields spamWord,
 * answer, rule and ruleWord, or from the kept set. Every callback first calls note(), which counts
 * calls made on any thread other than the one that built the host. runUntilFinished serves the
 * main thread until the worker finishes, then runs what is still pending before the test reads the
 * lists.
 */
#pragma once
// One fake application core for the four transfer threads: it keeps what they add to its lists,
// answers their questions as scripted, and notes any call that did not come on the main thread.
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/worker_hosts.h"
#include "platform/main_thread.h"
#include "text/case.h"

namespace plumeroc::testing {

class FakeTransferHost final : public engine::CheckHost,
                               public engine::RetrievalHost,
                               public engine::DeletionHost,
                               public engine::SendingHost {
 public:
  // The host must be constructed on the thread that later serves the main loop; otherwise every
  // callback counts as off the main thread.
  FakeTransferHost() : mainThread_(std::this_thread::get_id()) {}

  // WorkerHost
  void log(const std::string& t) override { note(), logs.push_back(t); }
  // log and logOnly both append to logs, so the tests cannot tell the two apart.
  void logOnly(const std::string& t) override { note(), logs.push_back(t); }
  void status(const std::string& t) override { note(), statuses.push_back(t); }
  // The counts are dropped; only the calling thread is checked.
  void progress(int, int) override { note(); }
  void trayIcon(engine::TrayIcon icon) override { note(), tray.push_back(icon); }
  // Keeps every on/off change per operation in order, so ended() can look at the last one.
  void setRunning(engine::Operation op, bool on) override { note(), running[op].push_back(on); }
  void inform(const std::string& caption, const std::string& t) override { note(), boxes.push_back(caption + ": " + t); }

  // AccountRowsHost
  void accountStatus(std::size_t i, const std::string& t) override { note(), accountStatuses[i].push_back(t); }
  // Only the latest text per account row is kept; clearAccountSenders empties them all.
  void accountSenders(std::size_t i, const std::string& t) override { note(), senders[i] = t; }
  void askPassword(std::size_t i, const std::string& server, const std::string& user) override {
    note(), passwordAsked.push_back(std::to_string(i) + " " + server + " " + user);
  }

  // CheckHost
  void clearServerListing() override { note(), listing.clear(); }
  void clearJunkList() override { note(), junk.clear(); }
  void clearAccountSenders() override { note(), senders.clear(); }
  filtering::SpamVerdict testSpamAtCheck(const filtering::CheckedHeader& header) override {
    note();
    filtering::SpamVerdict v;
    // Spam only when spamWord is non-empty and found in the subject, so an empty spamWord marks
    // nothing as spam.
    v.hit = spamWord.size() && header.subject.find(spamWord) != std::string_view::npos;
    return v;
  }
  void addListingRow(const engine::ServerListingRow& row) override { note(), listing.push_back(row); }
  void addAntispamRow(const engine::AntispamRow& row) override { note(), antispam.push_back(row); }
  void addJunkRow(const engine::JunkRow& row) override { note(), junk.push_back(row); }
  void showJunkAssistant() override { note(), ++junkAssistantShown; }
  void startRetrievalAfterCheck() override { note(), ++retrievalsStarted; }
  void notifyNewMail(const engine::NewMailNotice& n) override { note(), notices.push_back(n); }

  // RetrievalHost
  void removeListingRowOfSize(std::uint64_t size) override {
    note();
    // Removes only the first listing row whose size text equals the decimal form of size, and does
    // nothing when none matches. For example, 120 matches a row holding "120" but not one holding
    // "0120".
    for (auto it = listing.begin(); it != listing.end(); ++it)
      if (it->size == std::to_string(size)) {
        listing.erase(it);
        return;
      }
  }
  void transferProgress(const engine::TransferProgress&) override { note(); }
  void clearTransfer() override { note(); }
  // Keys are compared after toUpperCp1252, so keep("abc") followed by isKept("ABC") gives true.
  // The comma operator runs note() before the comparison it returns.
  bool isKept(const std::string& key) override { return note(), kept.count(text::toUpperCp1252(key)) > 0; }
  void keep(const std::string& key) override { note(), kept.insert(text::toUpperCp1252(key)); }
  // Every question gets the same preset answer; the questions are kept in arrival order.
  engine::DownloadAnswer askDownload(const engine::DownloadQuestion& q) override {
    note(), questions.push_back(q);
    return answer;
  }
  engine::RuleResult askRules(const std::string&, const std::string& subject) override {
    note(), calls.push_back("rules " + subject);
    // With an empty ruleWord every subject gets rule; otherwise only subjects containing ruleWord
    // do, and the rest get a default RuleResult. "rules <subject>" goes into calls, so calls shows
    // rule questions interleaved with registrations.
    return ruleWord.empty() || subject.find(ruleWord) != std::string::npos ? rule : engine::RuleResult{};
  }
  bool isSpamAtRetrieval(const std::string&, const std::string& subject, const std::string&) override {
    // The same spamWord test as at check time, so a subject judged spam there is judged spam here
    // too.
    return note(), !spamWord.empty() && subject.find(spamWord) != std::string::npos;
  }
  void registerMessage(const engine::Registration& r) override {
    note(), registered.push_back(r), calls.push_back("register " + r.message.stored.subject);
  }
  void outboxChanged() override { note(), ++outboxChanges; }
  void recordFiledInArchive(const std::string& rule, const std::string& basePath) override {
    note(), filedInArchive.push_back(rule + " " + basePath), calls.push_back("filed " + rule);
  }
  void showFilterReport() override { note(), ++filterReports; }

  // DeletionHost
  void logHighlighted(const std::string& t) override { note(), highlighted.push_back(t); }
  // Unlike removeListingRowOfSize, this leaves listing untouched and only records "size date".
  void removeListingRow(std::uint64_t size, const std::string& dateText) override {
    note(), removedRows.push_back(std::to_string(size) + " " + dateText);
  }

  // SendingHost
  void sendingProgress(const engine::TransferProgress&) override { note(); }
  void sendingState(const std::string&) override { note(); }
  void clearSending() override { note(); }
  void whitelistRecipients(const std::string& r) override {
    note();
    // Each recipient text is kept once, in first-seen order.
    if (std::find(whitelist.begin(), whitelist.end(), r) == whitelist.end()) whitelist.push_back(r);
  }
  void enableCheckTimer() override { note(); }
  void saveAntispamLists() override { note(), ++antispamSaves; }
  void reportFailures(const std::vector<std::string>& lines) override {
    note(), failures.insert(failures.end(), lines.begin(), lines.end());
  }

  // rfind with position 0 is a starts-with test. The result is true when any log line begins with
  // prefix, and an empty prefix matches whenever any log exists.
  bool logged(std::string_view prefix) const {
    for (const auto& l : logs)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // Whether the operation's flag was last cleared.
  bool ended(engine::Operation op) const {
    // False when the operation never reported, or when its last report switched it on.
    const auto it = running.find(op);
    return it != running.end() && !it->second.empty() && !it->second.back();
  }

  // The retrieval's questions and registrations, in the order they came.
  std::vector<std::string> calls;
  std::vector<std::string> logs, statuses, highlighted, boxes, passwordAsked, removedRows, whitelist, failures;
  std::vector<engine::TrayIcon> tray;
  std::map<engine::Operation, std::vector<bool>> running;
  std::map<std::size_t, std::vector<std::string>> accountStatuses;
  std::map<std::size_t, std::string> senders;
  std::vector<engine::ServerListingRow> listing;
  std::vector<engine::JunkRow> junk;
  std::vector<engine::AntispamRow> antispam;
  std::vector<engine::NewMailNotice> notices;
  std::vector<engine::Registration> registered;
  std::vector<engine::DownloadQuestion> questions;
  std::set<std::string> kept;
  std::vector<std::string> filedInArchive;  // rule name + " " + base path
  int junkAssistantShown = 0, retrievalsStarted = 0, outboxChanges = 0, filterReports = 0, antispamSaves = 0;
  // Callbacks that arrived on another thread; the tests expect zero.
  int offMainThread = 0;

  // Scripted answers.
  std::string spamWord;  // a subject holding it is spam, at check and at retrieval
  engine::DownloadAnswer answer;  // the count-down's presets
  engine::RuleResult rule;  // for the subjects holding ruleWord (all when it is empty)
  std::string ruleWord;

 private:
  // Runs first in every callback, so even a callback that ignores its arguments is counted.
  void note() {
    if (std::this_thread::get_id() != mainThread_) ++offMainThread;
  }
  std::thread::id mainThread_;
};

// Serves the main thread until the worker ends (a minute at most).
template <class Worker>
void runUntilFinished(platform::HeadlessMainThread& main, const Worker& worker) {
  // Each pass serves the main thread for 200 ms and then checks, so a hung worker is given up on a
  // little over one minute after the start.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!worker.finished()) {
    main.runFor(std::chrono::milliseconds(200));
    if (std::chrono::steady_clock::now() > deadline) {
      // On time-out the failure is recorded and the function returns without runPending, leaving
      // the worker unfinished.
      ADD_FAILURE() << "the worker did not end";
      return;
    }
  }
  // Once the worker reports finished, what is still queued on the main thread is run, so callbacks
  // queued just before the end reach the lists before the test reads them.
  main.runPending();
}

}  // namespace plumeroc::testing
