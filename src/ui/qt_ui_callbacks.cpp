/*
 * Routes the core's questions and notices to the program's dialogs, parented to the window given
 * to setWindow(); the QPointer member turns a destroyed window into no parent. Each dialog runs
 * modally with exec() and its answer is read afterwards. The attention, junk-assistant and
 * rule-report calls do nothing until their functions are set.
 */
#include "ui/qt_ui_callbacks.h"

#include "ui/message_box.h"
#include "ui/transfer_dialogs.h"

namespace plumeroc::ui {

void QtUiCallbacks::setWindow(QWidget* window, std::function<void()> showAttention) {
  window_ = window;
  showAttention_ = std::move(showAttention);
}

app::Answer QtUiCallbacks::ask(std::string_view caption, std::string_view text, app::MessageIcon icon,
                               app::MessageButtons buttons) {
  return WindowBoxes(window_).ask(caption, text, icon, buttons);
}

void QtUiCallbacks::inform(std::string_view caption, std::string_view text, app::MessageIcon icon) {
  WindowBoxes(window_).inform(caption, text, icon);
}

void QtUiCallbacks::showAttention() {
  if (showAttention_) showAttention_();
}

std::optional<std::string> QtUiCallbacks::askNewPassword(std::string_view server, std::string_view user) {
  PasswordRefusedDialog dialog{std::string(server), std::string(user), window_};
  dialog.exec();
  return dialog.newPassword();
}

app::DownloadAnswer QtUiCallbacks::askDownload(const app::DownloadQuestion& question) {
  DownloadDialog dialog(question, window_);
  dialog.exec();
  return dialog.answer();
}

void QtUiCallbacks::showJunkAssistant() {
  if (junkAssistant_) junkAssistant_();
}

void QtUiCallbacks::showRuleReports() {
  if (ruleReports_) ruleReports_();
}

}  // namespace plumeroc::ui
