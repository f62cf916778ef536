#pragma once
// Queueing a composed message: the checks, the signature, the two text parts and the outbox item
// (".mail", ".html", ".pack") that the sending thread reads. Shared by the compose window and
// plumeroc-cli compose.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui_callbacks.h"
#include "config/configuration.h"
#include "contacts/contact_book.h"
#include "store/store_layout.h"

namespace plumeroc::compose {

// What the compose window holds when the message is queued.
struct ComposedMessage {
  std::string from;        // "De : "
  std::string to;          // "A"
  std::string cc;          // "CC"
  std::string subject;     // "Objet :"
  int priorityChoice = 2;  // index in "La plus basse" .. "La plus haute"; "Normale" at start
  bool plain = false;          // "&Brut" mode: two plain-text parts
  bool sourceVisible = false;  // the source editor is shown: its text is the HTML
  std::string visualHtml;  // the visual editor's document
  std::string visualText;  // the visual editor's body text
  std::string sourceText;  // the source editor's text
  std::vector<std::string> attachments;  // full paths, in list order
  std::string backgroundImage;           // file name, or empty
  bool backgroundColour = false;
  std::string answeredBase;  // base path of the answered message, or empty
};

// X-Priority of a choice of the "Priorité :" list (1 highest .. 5 lowest).
int priorityOf(int choice);

// Adds a file to an attachment list unless a file of the same name (without folder, letter case
// significant) is already there; false when it was not added.
bool addAttachment(std::vector<std::string>& attachments, std::string_view path);

struct QueueServices {
  const config::Configuration& config;
  const contacts::ContactBook& contacts;
  std::string dataDir;  // with its trailing '/'
  app::UiCallbacks& ui;
  std::function<void(const std::string&)> log;  // a line of the activity log
  store::RandomSource random;                   // empty: the system's
  std::time_t now = 0;                          // 0: the real time
  // Runs once the checks passed, before anything is written (the window hides).
  std::function<void()> accepted;
};

enum class QueueOutcome { Refused, Failed, Queued };
struct QueueResult {
  QueueOutcome outcome = QueueOutcome::Refused;
  std::string itemName;  // N
  std::string mailPath;  // the outbox folder + N + ".mail"
};

// Checks and queues. The message is updated as the window shows it afterwards: "A" normalised,
// "Sans Titre" for a confirmed empty subject, the signature's file among the attachments.
// Refusals and failures have been shown through ui; a failure leaves no item behind.
QueueResult queueComposed(ComposedMessage& message, const QueueServices& services);

// N: the date text made safe for file names and a number from 0 to 999, drawn again while the
// outbox holds a file of that name.
std::string outboxItemName(std::string_view outboxFolder, std::time_t now, const store::RandomSource& random);

// The largest attachment a message takes (the pack holds them in memory while it is written).
inline constexpr std::size_t kMaxAttachmentBytes = std::size_t{256} << 20;

}  // namespace plumeroc::compose
