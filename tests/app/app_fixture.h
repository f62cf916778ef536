#pragma once
// Small data directories for the application core's tests: containers and database lines built
// from their formats, scripted answers for the core's questions.
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui_callbacks.h"
#include "store/container.h"
#include "store/stored_message.h"
#include "support/temp_dir.h"

namespace plumeroc::app::testing {

// 09/12/2026 13:05:09 UTC, the tests' "now".
inline constexpr std::time_t kNow = 1796821509;

inline void useUtc() {
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
}

// The answers the user would give; every question and message is recorded.
class ScriptedUi final : public UiCallbacks {
 public:
  struct Shown {
    std::string caption;
    std::string text;
    MessageIcon icon;
    bool question;
  };

  std::deque<Answer> answers;
  std::vector<Shown> shown;
  int attentionShown = 0;

  Answer ask(std::string_view caption, std::string_view text, MessageIcon icon, MessageButtons) override {
    shown.push_back({std::string(caption), std::string(text), icon, true});
    if (answers.empty()) return Answer::No;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void inform(std::string_view caption, std::string_view text, MessageIcon icon) override {
    shown.push_back({std::string(caption), std::string(text), icon, false});
  }
  void showAttention() override { ++attentionShown; }
};

struct MessageSpec {
  std::string identifier = "4711";
  std::string readFlag = "0";
  std::string from = "Alice <alice@example.org>";
  std::string to = "bob@example.org";
  std::string subject = "Bonjour";
  std::string date = "Wed, 9 Dec 2026 14:05:09 +0000";  // empty: no Date line
  int priority = 3;
  bool attachment = false;
};

// The container of a stored message, from the container format: the four component files packed.
inline std::string containerBytes(const MessageSpec& m) {
  store::ContainerImage image;
  image.info = m.identifier + "\r\n" + m.readFlag + "\r\n00\r\n";
  if (m.attachment) {
    std::string name = "note.txt";
    name.resize(100, ' ');
    image.pack = "   1" + name + std::string(19, ' ') + "2" + "ok";
  } else {
    image.pack = "   0";
  }
  image.text = "<html><body>texte</body></html>";
  image.header = "From: " + m.from + "\r\nSubject: " + m.subject + "\r\nTo: " + m.to + "\r\n";
  if (!m.date.empty()) image.header += "Date: " + m.date + "\r\n";
  if (m.priority != 3) image.header += "X-Priority: " + std::to_string(m.priority) + "\r\n";
  image.header += "\r\n";
  return store::encodeContainer(image);
}

inline void writeContainer(const std::string& path, const MessageSpec& m) {
  plumeroc::testing::writeBytes(path, containerBytes(m));
}

// A database record for a container path.
inline store::DatabaseRecord record(std::string path, std::string identifier, std::string date,
                                    std::string priority = "3") {
  store::DatabaseRecord r;
  r.identifier = std::move(identifier);
  r.date = std::move(date);
  r.sender = "Base <base@example.org>";
  r.recipients = "bob@example.org";
  r.subject = "Depuis la base";
  r.path = std::move(path);
  r.origin = "popRexampleRorgbob";
  r.priority = std::move(priority);
  return r;
}

// The same as a stored message.
inline store::StoredMessage storedMessage(std::string path, std::string identifier, std::string date,
                                          std::string priority = "3") {
  return store::storedMessageOf(record(std::move(path), std::move(identifier), std::move(date), std::move(priority)));
}

}  // namespace plumeroc::app::testing
