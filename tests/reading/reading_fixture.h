#pragma once
// A data directory with one POP3 account and stored messages built from their formats, an
// application core started on it, and a scripted reading window, for the reading window's tests
// (the core's and the desktop window's).
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/application.h"
#include "config/configuration.h"
#include "config/text_list_file.h"
#include "platform/file_io.h"
#include "platform/main_thread.h"
#include "reading/message_hooks.h"
#include "store/attachment_pack.h"
#include "store/container.h"
#include "support/temp_dir.h"

namespace plumeroc::reading::testing {

using app::testing::kNow;
using app::testing::ScriptedUi;

inline constexpr std::string_view kAccountFolder = "popRexampleRorgbob";

struct StoredSample {
  std::string identifier = "4711";
  std::string from = "Alice Martin <alice@example.org>";
  std::string to = "bob@example.org";
  std::string subject = "Bonjour";
  std::string date = "Wed, 9 Dec 2026 14:05:09 +0000";
  std::string password;  // a PASSWORD line when not empty
  std::string messageId;  // a Message-ID line when not empty
  std::string body = "<html><body><p id=\"texte\">Le texte du message</p></body></html>";
  std::vector<store::Attachment> attachments;
};

inline std::string containerOf(const StoredSample& m) {
  store::ContainerImage image;
  image.info = m.identifier + "\r\n0\r\n00\r\n";
  image.pack = m.attachments.empty() ? std::string(store::kEmptyPack) : *store::buildPack(m.attachments);
  image.text = m.body;
  if (!m.messageId.empty()) image.header += "Message-ID: " + m.messageId + "\r\n";
  if (!m.password.empty()) image.header += "PASSWORD:" + m.password + "\r\n";
  image.header += "From: " + m.from + "\r\nSubject: " + m.subject + "\r\nTo: " + m.to + "\r\nDate: " + m.date + "\r\n\r\n";
  return store::encodeContainer(image);
}

// An outbox that records what is queued; textParts splits a ".mail" at "--PART--" lines.
class RecordingOutbox final : public Outbox {
 public:
  struct Queued {
    std::string baseName;
    OutgoingMessage message;
  };
  std::vector<Queued> queued;
  bool failing = false;

  void queue(std::string_view dataDir, std::string_view baseName, const OutgoingMessage& message) override {
    if (failing) throw std::runtime_error("disk full");
    queued.push_back({std::string(baseName), message});
    const std::string folder = std::string(dataDir) + "BOITEENVOI/";
    plumeroc::testing::writeBytes(folder + std::string(baseName) + ".mail",
                                  "From: " + message.from + "\r\nTo: " + message.to + "\r\nSubject: x\r\n\r\n");
    plumeroc::testing::writeBytes(folder + std::string(baseName) + ".pack", "   0");
  }
  std::optional<std::vector<std::string>> textParts(std::string_view mailText) override {
    const std::size_t body = mailText.find("\r\n\r\n");
    if (body == std::string_view::npos) return std::nullopt;
    std::vector<std::string> parts;
    std::string_view rest = mailText.substr(body + 4);
    for (std::size_t at; (at = rest.find("--PART--\r\n")) != std::string_view::npos; rest = rest.substr(at + 10))
      parts.emplace_back(rest.substr(0, at));
    parts.emplace_back(rest);
    return parts;
  }
};

// A data directory of user "bob" with the account pop.example.org / bob (customer service as
// chosen), started as the program starts.
class ReadingStore {
 public:
  // mainThread: the loop the attachment thread's steps run on (a headless one by default).
  explicit ReadingStore(bool customerService = true, bool notifications = false,
                        platform::MainThread* main = nullptr)
      : mainThread(main ? *main : headless) {
    app::testing::useUtc();
    config::ConfigFiles files{data(), "bob", config::ScrambleKeys::defaults()};
    config::Configuration c;
    config::Account pop;
    pop.server = "pop.example.org";
    pop.user = "bob";
    pop.name = "Bob";
    pop.customerService = customerService;
    c.accounts = {pop};
    c.identities = {"\"Bob\" <bob@example.org>"};
    c.settings.useMessageIds = notifications;
    c.settings.notifyReading = notifications;
    c.readNotification = {"Lu le %date% : %sujet% (%var%)"};
    platform::ensureDirectory(data());
    config::saveConfiguration(files, c);
    config::saveTextList(files.path("reception.txt"), c.readNotification);
  }

  std::string data(std::string_view name = {}) const { return dir.path() + "bob/" + std::string(name); }
  // The base path of a message of the account folder.
  std::string base(std::string_view name) const { return data(kAccountFolder) + "/" + std::string(name); }

  // Writes the container; call before start() so that the lists show it.
  std::string store(std::string_view name, const StoredSample& sample) {
    const std::string b = base(name);
    plumeroc::testing::writeBytes(b + ".pvlx", containerOf(sample));
    return b;
  }

  app::Application& start() {
    app = std::make_unique<app::Application>(platform::ProgramPaths{dir.path(), "bob", "bob", data()},
                                             config::ScrambleKeys::defaults(), mainThread, ui, nullptr,
                                             [] { return kNow; });
    app->create();
    app->show();
    return *app;
  }

  // Runs the headless loop's steps until done() holds (or a generous bound passes).
  void runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) headless.runFor(std::chrono::milliseconds(5));
  }

  plumeroc::testing::TempDir dir;
  platform::HeadlessMainThread headless;
  platform::MainThread& mainThread;
  ScriptedUi ui;
  std::unique_ptr<app::Application> app;
};

}  // namespace plumeroc::reading::testing
