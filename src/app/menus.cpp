/*
 * Builds the retrieval and transfer menu entries as plain data from the account list and the tab
 * set.
 */
#include "app/menus.h"

#include "app/app_texts.h"

namespace plumeroc::app {

std::vector<MenuEntry> retrievalMenuEntries(const config::AccountList& accounts) {
  std::vector<MenuEntry> entries;
  // Every POP3 account is listed under "MNU_RETR", then again under "MNU_RET". Its target is its
  // index in the whole account list, so IMAP accounts leave gaps. For example, accounts POP3,
  // IMAP, POP3 give MNU_RETR0, MNU_RETR2, MNU_RET0 and MNU_RET2.
  for (const char* prefix : {"MNU_RETR", "MNU_RET"})
    for (std::size_t i = 0; i < accounts.size(); ++i) {
      const auto& a = accounts[i];
      if (a.isImap()) continue;
      std::string caption = std::string(texts::kRetrieveMenuOn) + a.server;
      caption += texts::kRetrieveMenuArrow;
      caption += a.user;
      entries.push_back({prefix + std::to_string(i), std::move(caption), i});
    }
  return entries;
}

std::vector<TransferTarget> transferTargets(const TabSet& tabs, const config::AccountList& accounts) {
  std::vector<TransferTarget> targets;
  for (const auto& t : tabs.tabs()) {
    if (!t.isDynamic()) continue;
    std::string caption = t.title;
    // A user-folder tab, or an index past the accounts, keeps its tab title.
    if (t.kind != TabKind::UserFolder && t.index < accounts.size())
      caption = accounts[t.index].server + std::string(texts::kTransferAccountSeparator) + accounts[t.index].user;
    targets.push_back({t.folder, t.list, std::move(caption)});
  }
  return targets;
}

std::vector<MenuEntry> transferMenuEntries(const std::vector<TransferTarget>& targets) {
  std::vector<MenuEntry> entries;
  for (std::size_t n = 0; n < targets.size(); ++n)
    entries.push_back({"MNU_ADR" + std::to_string(n), targets[n].caption, n});
  return entries;
}

}  // namespace plumeroc::app
