// What the main window asks of the core around its own commands: the settings window's opening
// and closing, what the start leads to.
#include "app/app_texts.h"
#include "app/application.h"

namespace plumeroc::app {

bool Application::beforeSettings() {
  log_.markTrace("Tform1 Configuration");
  if (!transfers_.flags().checking && !transfers_.flags().retrieving && !transfers_.imapRunning()) return true;
  if (ui_.ask(texts::kCaptionSettings, texts::kStopBeforeSettings, MessageIcon::Information, MessageButtons::YesNo) !=
      Answer::Yes)
    return false;
  transfers_.stopWorkers();
  transfers_.stopImap();
  return true;
}

void Application::afterSettings(bool rebuildTabs) {
  log_.markTrace("Tform2 FormClose");
  try {
    presentation_.updateRetrievalMenus();
  } catch (const std::exception&) {
    ui_.inform(texts::kCaptionAttention, texts::kMenuUpdateFailed, MessageIcon::Error);
  }
  if (rebuildTabs) {
    presentation_.buildTabsAndLists();
    onStatusTimer();
  }
}

void Application::runStartupAction() {
  ServerOperations* operations = transfers_.serverOperations();
  if (!operations) return;
  if (startupAction_ == 1)
    operations->onCheckTimer();
  else if (startupAction_ == 2)
    operations->retrieveAll();
}

}  // namespace plumeroc::app
