#pragma once
// The anti-spam window "Anti - Spam ": a welcome page with six choices, and the pages of the
// blocked senders, the blocked titles, the whitelist, the download of updated lists and the
// engine's settings. It edits the core's lists and settings in place; closing it saves the
// configuration and the lists and adds or removes the spam tab as the engine is now on or off.
#include <QDialog>
#include <memory>

#include "app/antispam_commands.h"
#include "app/application.h"
#include "app/spam_list_update.h"

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace plumeroc::ui {

class AntispamWindow final : public QDialog {
 public:
  // The welcome page's choices, in its order ("Besoin d'aide ?" opens the help page).
  enum class Page { Senders, Titles, Help, Whitelist, Update, Settings, Welcome };

  // `connection`: how the download reaches its server (the authorities that verify it).
  AntispamWindow(app::Application& core, net::ConnectionOptions connection, QWidget* parent = nullptr);
  ~AntispamWindow() override;

  void showPage(Page page);
  Page page() const { return page_; }
  bool updating() const { return update_ && !update_->finished(); }
  void done(int result) override;

 private:
  QWidget* makeWelcome();
  QWidget* makeListPage(app::SpamListKind kind);
  QWidget* makeUpdatePage();
  QWidget* makeSettingsPage();
  QWidget* withBackButton(QWidget* page);
  void startUpdate();

  app::Application& core_;
  net::ConnectionOptions connection_;
  QStackedWidget* stack_;
  QPushButton* quit_;
  Page page_ = Page::Welcome;
  std::vector<std::function<void()>> refreshers_;  // each page filled again when shown
  QComboBox* base_ = nullptr;
  QPushButton* updateButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* updateStatus_ = nullptr;
  QListWidget* updateLog_ = nullptr;
  std::unique_ptr<app::SpamListUpdate> update_;
};

}  // namespace plumeroc::ui
