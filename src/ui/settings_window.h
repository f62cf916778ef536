#pragma once
// The settings window: the configuration page by page. There is no cancel: every
// control writes its setting the moment it changes, and closing the window saves the files.
#include <QDialog>
#include <QListWidget>
#include <QStackedWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration.h"

namespace plumeroc::ui {

class SettingsPageContext;

class SettingsWindow final : public QDialog {
 public:
  struct Hooks {
    // Before an account is added or removed: the workers must not run on a changing list.
    std::function<void()> stopWorkers;
    // After every change to the account list (the main window's summary follows it).
    std::function<void()> accountsChanged;
    // "Utiliser le Tab-Informations et aide" shows or hides the information tab at once.
    std::function<void(bool)> informationTabChanged;
    // Writes conf.ini and the account, folder and identity files through the application core;
    // without it the window writes them itself.
    std::function<void()> saveConfiguration;
    // "Lancer l'assistant" of "Réparer VLX": the repair window, modal.
    std::function<void()> openRepair;
    // The names of the system's connections for the "Connectivité" page.
    std::function<std::vector<std::string>()> dialUpConnections;
  };

  SettingsWindow(config::Configuration& config, config::ConfigFiles files, std::string logonName, Hooks hooks,
         QWidget* parent = nullptr);
  ~SettingsWindow() override;

  // Set by every change to the accounts, the user folders or the main window's layout since the
  // window was last shown: the tabs must then be built again.
  bool rebuildNeeded() const { return rebuild_; }
  // Whether the last close saved the files.
  bool saved() const { return saved_; }

  QListWidget* pageList() { return pages_; }
  void selectPage(int index);

  // Every close (the save button, the window's close button, Escape) saves.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class SettingsPageContext;
  void addPage(std::string_view name, QWidget* page);
  void save();

  config::Configuration& config_;
  config::ConfigFiles files_;
  std::string logon_;
  Hooks hooks_;
  std::unique_ptr<SettingsPageContext> context_;
  QListWidget* pages_;
  QStackedWidget* stack_;
  std::vector<std::function<void()>> loaders_;
  bool loading_ = false;
  bool rebuild_ = false;
  bool saved_ = false;
};

}  // namespace plumeroc::ui
