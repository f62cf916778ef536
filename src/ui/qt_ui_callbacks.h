#pragma once
// The core's questions and messages as the program's message boxes, in front of the main window.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/ui_callbacks.h"

namespace plumeroc::ui {

class QtUiCallbacks final : public app::UiCallbacks {
 public:
  // The window the boxes stand in front of, and what raises the attention window; set once the
  // main window exists (before, the boxes have no parent).
  void setWindow(QWidget* window, std::function<void()> showAttention);

  app::Answer ask(std::string_view caption, std::string_view text, app::MessageIcon icon,
                  app::MessageButtons buttons) override;
  void inform(std::string_view caption, std::string_view text, app::MessageIcon icon) override;
  void showAttention() override;
  std::optional<std::string> askNewPassword(std::string_view server, std::string_view user) override;
  app::DownloadAnswer askDownload(const app::DownloadQuestion& question) override;
  void showJunkAssistant() override;
  void showRuleReports() override;

  // What shows the junk assistant, once the server operations exist.
  void setJunkAssistant(std::function<void()> show) { junkAssistant_ = std::move(show); }
  // What shows the rules' report windows, once the server operations exist.
  void setRuleReports(std::function<void()> show) { ruleReports_ = std::move(show); }

 private:
  QPointer<QWidget> window_;
  std::function<void()> showAttention_;
  std::function<void()> junkAssistant_;
  std::function<void()> ruleReports_;
};

}  // namespace plumeroc::ui
