/*
 * Recomputes tab captions and the information tab's texts from the current row counts and
 * settings. One pass over the tabs sets the captions, sums the rows of the favourites, spam,
 * account and user-folder lists as headers, counts those list tabs other than favourites, and
 * reads the server listing's emptiness for the new-mail icon. captionsChanged is then called once.
 */
#include "app/status_refresh.h"

#include "app/app_texts.h"

namespace plumeroc::app {
namespace {

// Above this many rows the information tab advises archiving.
constexpr std::size_t kManyHeaders = 1200;
// The fixed tabs counted beside the list tabs.
constexpr std::size_t kFixedTabs = 6;

// For example, a title with 3 rows gives the title, then kCountOpen, then "3", then kCountClose.
std::string counted(std::string_view title, std::size_t count) {
  std::string s(title);
  s += texts::kCountOpen;
  s += std::to_string(count);
  s += texts::kCountClose;
  return s;
}

}  // namespace

StatusRefresh refreshStatus(TabSet& tabs, const config::Settings& settings, std::size_t openReadingWindows) {
  StatusRefresh out;
  std::size_t headers = 0;
  std::size_t listTabs = 0;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const Tab& t = tabs[i];
    switch (t.kind) {
      case TabKind::ServerListing:
        tabs.setCaption(i, counted(texts::kServerListingCounted, t.list->size()));
        // Set from the server listing tab: if there are several, the last one decides, and with
        // none the icon stays false.
        out.newMailIcon = !t.list->empty();
        break;
      case TabKind::NewMessages:
      case TabKind::Outbox:
        tabs.setCaption(i, counted(t.title, t.list->size()));
        break;
      case TabKind::Favourites:
        tabs.setCaption(i, counted(t.title, t.list->size()));
        // Favourites count toward headers but not toward listTabs.
        headers += t.list->size();
        break;
      case TabKind::Spam:
      case TabKind::Pop3Account:
      case TabKind::ImapAccount:
      case TabKind::UserFolder:
        tabs.setCaption(i, counted(t.title, t.list->size()));
        headers += t.list->size();
        ++listTabs;
        break;
      case TabKind::AccountSummary:
      case TabKind::Information:
        break;
    }
  }
  // Told once, after all captions are set, rather than once per tab.
  tabs.captionsChanged();

  InformationTexts& info = out.information;
  info.headers = std::to_string(headers);
  info.headers += texts::kHeadersInMemory;
  // The comparison is strictly greater than: exactly 1200 rows gets no advice, 1201 does.
  if (headers > kManyHeaders) info.headers += texts::kHeadersAdvice;
  // For example, two accounts, one user folder and the spam tab give 4 + 6 = 10 tabs.
  info.tabs = std::to_string(listTabs + kFixedTabs);
  info.tabs += texts::kTabsActive;
  // Optimal only when both options are off; otherwise the slowdown text names each enabled cause,
  // transparency first.
  if (!settings.useTransparency && !settings.cleanLeftoversAtStartup) {
    info.slowdown = texts::kStartupOptimal;
  } else {
    info.slowdown = texts::kSlowdown;
    if (settings.useTransparency) info.slowdown += texts::kSlowdownTransparency;
    if (settings.cleanLeftoversAtStartup) info.slowdown += texts::kSlowdownCleanup;
  }
  info.openMails = std::string(texts::kOpenMailsBefore) + std::to_string(openReadingWindows);
  info.openMails += texts::kOpenMailsAfter;
  return out;
}

}  // namespace plumeroc::app
