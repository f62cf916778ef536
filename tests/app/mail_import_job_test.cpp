/*
 * MailImportJob runs an import function on a worker thread and passes its progress, questions and
 * final report to the main thread through the Steps callbacks. The test serves a
 * HeadlessMainThread with runFor so that those callbacks can run. A stop ends the job, delivers
 * finished exactly once, and an unanswered question reads as no.
 */
#include "app/mail_import_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/app_fixture.h"
#include "app/application.h"
#include "platform/file_io.h"

namespace plumeroc::app {
namespace {

using namespace std::chrono_literals;
std::string importerFixture(std::string_view relative) {
  // PLUMEROC_TEST_DATA is a path given when the tests are built.
  return std::string(PLUMEROC_TEST_DATA) + "/importers/" + std::string(relative);
}

struct ImportCore {
  ImportCore() {
    // The core is created and shown before any job uses it.
    core.create();
    core.show();
  }
  // This is the user's data folder, the same path passed to ProgramPaths below.
  std::string data(std::string_view name = {}) const { return dir.path() + "bob/" + std::string(name); }

  // Serves the worker's steps until the job has handed over its result.
  void runUntilDone(const MailImportJob& job) {
    // At most 2000 rounds of 10 ms, about 20 seconds, so a hung job fails the test instead of
    // blocking it.
    for (int i = 0; i < 2000 && !job.done(); ++i) mainThread.runFor(10ms);
  }

  plumeroc::testing::TempDir dir;
  platform::HeadlessMainThread mainThread;
  testing::ScriptedUi ui;
  Application core{platform::ProgramPaths{dir.path(), "bob", "bob", data()}, config::ScrambleKeys::defaults(),
                   mainThread, ui, nullptr, [] { return testing::kNow; }};
};

TEST(MailImportJob, DroppedMailIsStoredOnAWorkerAndTheCoreTakesItsFolderAndLines) {
  ImportCore f;
  const std::string eml = f.dir.file("lettre.eml");
  plumeroc::testing::writeBytes(eml, "From: Anne <anne@exemple.fr>\r\nSubject: Lettre\r\n\r\nBonjour\r\n");
  const std::string broken = f.dir.file("vide.eml");
  plumeroc::testing::writeBytes(broken, "");

  std::vector<std::string> traced, failed;
  std::optional<importers::MailImportReport> finished;
  MailImportJob::Steps steps;
  steps.progress = [&](const importers::ImportEvent& done) {
    // Progress must arrive on the main thread, not on the worker.
    EXPECT_TRUE(f.mainThread.isMainThread());
    if (done.failure.empty())
      traced.emplace_back(done.traceLine);
    else
      failed.emplace_back(done.failure);
  };
  steps.finished = [&](const importers::MailImportReport& report) { finished = report; };
  MailImportJob job(f.core,
                    droppedMailImport("Anciens", {eml, broken, importerFixture("mbox/inbox.mbox"),
                                                  importerFixture("maildir/Maildir")}),
                    std::move(steps));
  f.runUntilDone(job);

  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->stored.size(), 7u);  // the file, three from the mbox, three from the Maildir
  EXPECT_EQ(traced.size(), 7u);
  EXPECT_EQ(traced.front(), "Extraction de : Lettre");
  ASSERT_EQ(failed.size(), 1u);
  // The empty file gives the only failure, which names it as unreadable with its path.
  EXPECT_TRUE(failed[0].starts_with("Fichier ILLISIBLE : " + broken)) << failed[0];
  // One user folder for all of them, and every message in the catalogue.
  ASSERT_EQ(f.core.config().configuration().folders.size(), 1u);
  // Every source goes into one user folder named after the given label.
  EXPECT_EQ(f.core.config().configuration().folders[0].tabName, "Mail import\xE9 MIME Anciens");
  for (const auto& message : finished->stored) {
    EXPECT_TRUE(f.core.storedMail().catalog().contains(message.stored.path));
    EXPECT_TRUE(platform::fileExists(message.stored.path));
  }
  // Each stored line records the importer as its origin.
  EXPECT_EQ(f.core.storedMail().catalog().find(finished->stored[0].stored.path)->origin, "ADD BY Importeur");
}

TEST(MailImportJob, AStopEndsTheImportAndHandsOverWhatItDid) {
  ImportCore f;
  std::atomic<int> told = 0;
  int finishedCount = 0;
  bool stopped = false;
  MailImportJob::Steps steps;
  steps.progress = [](const importers::ImportEvent&) {};
  steps.finished = [&](const importers::MailImportReport& report) {
    ++finishedCount;
    stopped = report.stopped;
  };
  // An import that would never end by itself.
  MailImportJob job(
      f.core,
      [&](MailImportJob::Inputs& in) {
        importers::MailImportReport report;
        // Progress returns false once the job is stopped, which ends this loop.
        while (in.progress({"Extraction de : x", {}})) {
          ++told;
          std::this_thread::sleep_for(1ms);
        }
        report.stopped = true;
        return report;
      },
      std::move(steps));
  while (told < 3) f.mainThread.runFor(10ms);
  // stop() returns with the job done and finished delivered once, carrying stopped.
  job.stop();
  EXPECT_TRUE(job.done());
  EXPECT_EQ(finishedCount, 1);
  EXPECT_TRUE(stopped);
  // Serving the main thread afterwards delivers no second finished.
  f.mainThread.runFor(20ms);  // nothing more arrives
  EXPECT_EQ(finishedCount, 1);
}

TEST(MailImportJob, AQuestionLeftUnansweredByAStopReadsAsNo) {
  ImportCore f;
  std::atomic<bool> asked = false;
  std::optional<bool> answer;
  MailImportJob::Steps steps;
  // This answer of true is never used, since the main thread is not served while the question
  // waits.
  steps.ask = [](const std::string&) { return true; };
  MailImportJob job(
      f.core,
      [&](MailImportJob::Inputs& in) {
        asked = true;
        answer = in.ask("Voulez vous r\xE9""cuperer les mails du dossier: x");
        return importers::MailImportReport{};
      },
      std::move(steps));
  while (!asked) std::this_thread::sleep_for(1ms);
  // The question waits on the main thread, which does not serve it: the stop releases it.
  job.stop();
  ASSERT_TRUE(answer);
  // The result is false even though steps.ask would have said yes.
  EXPECT_FALSE(*answer);
}

}  // namespace
}  // namespace plumeroc::app
