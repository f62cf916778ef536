#pragma once
// The one-second status refresh: every tab caption with its row count, and the texts of the
// information tab.
#include <cstddef>

#include "app/app_state.h"
#include "app/tabs.h"
#include "config/settings.h"

namespace plumeroc::app {

struct StatusRefresh {
  InformationTexts information;
  // The server listing is not empty: the tray shows the new-mail icon.
  bool newMailIcon = false;
};

// Sets the caption of every counted tab: title + " ( " + rows + " )" (the server listing reads
// "Mail(s) disponible(s) sur les serveurs ( n )"); the account summary and the information tab
// keep theirs.
StatusRefresh refreshStatus(TabSet& tabs, const config::Settings& settings, std::size_t openReadingWindows);

}  // namespace plumeroc::app
