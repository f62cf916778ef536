#pragma once
// What the core asks of the windows: the modal messages it shows and the attention window it
// raises. The desktop program answers with message boxes; tests and the command line script them.
#include <optional>
#include <string>
#include <string_view>

#include "engine/transfer_questions.h"

namespace plumeroc::app {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo };
enum class Answer { Ok, Yes, No };
// The retrieval's question about a message just downloaded, as the windows answer it.
using DownloadQuestion = engine::DownloadQuestion;
using DownloadAnswer = engine::DownloadAnswer;

class UiCallbacks {
 public:
  virtual ~UiCallbacks() = default;
  // A modal question; the answer is one of the buttons.
  virtual Answer ask(std::string_view caption, std::string_view text, MessageIcon icon, MessageButtons buttons) = 0;
  // A modal message with an OK button.
  virtual void inform(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
  // Shows the attention window ("Attention :") with the log's attention list.
  virtual void showAttention() {}

  // The transfer jobs' dialogs; the defaults are what a run without windows answers.
  // "Mot de passe refusé :": the new password typed, or nothing.
  virtual std::optional<std::string> askNewPassword(std::string_view /*server*/, std::string_view /*user*/) {
    return std::nullopt;
  }
  // "Suppression sur le serveur ?": the answers when its ten-second count-down runs out.
  virtual engine::DownloadAnswer askDownload(const engine::DownloadQuestion&) { return {}; }
  // The junk assistant, modal: it starts the deletion of the ticked rows itself.
  virtual void showJunkAssistant() {}
  // The end of a retrieval in which archive rules filed messages: their report windows (the
  // transfer models' ruleReports).
  virtual void showRuleReports() {}
};

// An open reading or compose window, as the core sees it. The windows register themselves in the
// core's registries when they open and leave them when they close.
class MessageWindow {
 public:
  virtual ~MessageWindow() = default;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Closes the window; a compose window closed this way does not ask to save.
  virtual void closeWithoutAsking() = 0;
};

}  // namespace plumeroc::app
