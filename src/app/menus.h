#pragma once
// The menu entries the main window builds from the accounts and folders, as data: the per-account
// retrieval entries ("MNU_RETR" + i and "MNU_RET" + i, one in each tool-bar layout) and the
// "&Transferer" entries ("MNU_ADR" + n), one per entry of the transfer target table.
#include <cstddef>
#include <string>
#include <vector>

#include "app/list_model.h"
#include "app/tabs.h"
#include "config/accounts.h"

namespace plumeroc::app {

struct MenuEntry {
  std::string name;
  std::string caption;
  std::size_t target = 0;  // the account index, or the transfer target index

  bool operator==(const MenuEntry&) const = default;
};

// Where "&Transferer" can move messages: every user folder (its directory name, its list), then
// every account (its account folder name, its POP3 list or IMAP stored-message list).
struct TransferTarget {
  std::string folder;
  ListModel* list = nullptr;
  std::string caption;  // of its menu entry: the folder's tab name, or server + " : " + user
};

// The retrieval entries: "Sur " + server + " -> " + user for every POP3 account, under both names.
std::vector<MenuEntry> retrievalMenuEntries(const config::AccountList& accounts);
// The transfer target table of the tabs, in tab order (user folders were made first).
std::vector<TransferTarget> transferTargets(const TabSet& tabs, const config::AccountList& accounts);
std::vector<MenuEntry> transferMenuEntries(const std::vector<TransferTarget>& targets);

}  // namespace plumeroc::app
