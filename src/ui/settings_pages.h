#pragma once
// What the page builders of the settings window share: the configuration they edit in place and
// the bindings of controls to settings (loaded at every showing, written at every change).
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "config/configuration.h"
#include "ui/settings_window.h"

namespace plumeroc::ui {

class SettingsPageContext {
 public:
  explicit SettingsPageContext(SettingsWindow& window) : window_(window) {}

  config::Configuration& config() { return window_.config_; }
  config::Settings& settings() { return window_.config_.settings; }
  const config::ConfigFiles& files() const { return window_.files_; }
  const std::string& logon() const { return window_.logon_; }
  SettingsWindow& window() { return window_; }
  const SettingsWindow::Hooks& hooks() const { return window_.hooks_; }

  // Runs at every showing, while changes are not written back.
  void onShow(std::function<void()> loader) { window_.loaders_.push_back(std::move(loader)); }
  bool loading() const { return window_.loading_; }
  void markRebuild() { window_.rebuild_ = true; }

  QCheckBox* check(std::string_view text, bool config::Settings::*field, QWidget* parent);
  // Two radio buttons for one flag: the first means true.
  void radioPair(QRadioButton* yes, QRadioButton* no, bool config::Settings::*field,
                 std::function<void()> changed = {});
  // Radio buttons for an integer: the first button stands for firstValue, the next one more.
  void choice(std::initializer_list<QRadioButton*> buttons, int config::Settings::*field, int firstValue);
  QLineEdit* line(std::string config::Settings::*field, bool secret, QWidget* parent);

 private:
  SettingsWindow& window_;
};

// A label that ticks its box when clicked: the second line of a caption too long for one line.
QWidget* continuationLabel(std::string_view text, QCheckBox* box, QWidget* parent);

// The sending servers of common providers that the SMTP server box offers (the wizard's too).
QStringList commonSmtpServers();

// The first page's two session commands, which the configuration wizard runs too: starting with
// the desktop session (the setting flips, the autostart entry is written or removed), and
// becoming the desktop's mail program. A failure is shown in front of parent.
void toggleStartWithSession(config::Settings& settings, QWidget* parent);
void registerAsDefaultMailClient(QWidget* parent);

QWidget* buildGeneralPage(SettingsPageContext& ctx);
QWidget* buildAccountsPage(SettingsPageContext& ctx);
QWidget* buildSmtpPage(SettingsPageContext& ctx);
QWidget* buildNotificationPage(SettingsPageContext& ctx);
QWidget* buildPlusPage(SettingsPageContext& ctx);
QWidget* buildMessageIdPage(SettingsPageContext& ctx);
QWidget* buildSignaturesPage(SettingsPageContext& ctx);
QWidget* buildFoldersPage(SettingsPageContext& ctx);
QWidget* buildConnectivityPage(SettingsPageContext& ctx);
QWidget* buildInterfacePage(SettingsPageContext& ctx);
QWidget* buildSecurityPage(SettingsPageContext& ctx);
QWidget* buildRepairPage(SettingsPageContext& ctx);

}  // namespace plumeroc::ui
