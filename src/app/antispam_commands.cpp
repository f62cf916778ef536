/*
 * Maps each anti-spam list kind to the matching list in the user data, then hands the typed,
 * removed, exported and wizard-blocked entries to the filtering functions. Saving writes all the
 * lists at once.
 */
#include "app/antispam_commands.h"

#include <algorithm>

#include "app/antispam_texts.h"
#include "app/message_command_texts.h"
#include "filtering/antispam_lists.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::app {

text::MatchList& spamList(Application& app, SpamListKind kind) {
  filtering::AntispamLists& lists = app.userData().antispam();
  switch (kind) {
    case SpamListKind::Senders:
      return lists.blockedSenders;
    case SpamListKind::Titles:
      return lists.blockedTitles;
    case SpamListKind::Whitelist:
      // Whitelist leaves the switch and falls to the return below, which also takes any value the
      // cases do not name.
      break;
  }
  return lists.whitelist;
}

bool addTypedSpamEntry(Application& app, SpamListKind kind, std::string_view typed) {
  return filtering::addTypedEntry(spamList(app, kind), typed);
}

void removeSpamEntries(Application& app, SpamListKind kind, std::vector<std::size_t> rows) {
  text::MatchList& list = spamList(app, kind);
  // Duplicates are removed and the rows are taken from the highest down, so one removal never
  // shifts a row still to come. For example, {3, 1, 3} becomes {1, 3}: row 3 goes first, then row
  // 1. Rows past the end are ignored.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if (*row < list.size()) list.removeAt(*row);
}

std::string exportSpamList(Application& app, SpamListKind kind) {
  const bool senders = kind == SpamListKind::Senders;
  // Only Senders writes mail.spam; every other kind writes titre.spam.
  const std::string path = app.paths().programDir + (senders ? "mail.spam" : "titre.spam");
  platform::writeFileAtomically(path, text::joinLines(spamList(app, kind).items()));
  // The box text is the kind's "saved in" phrase directly followed by the full path.
  return std::string(senders ? texts::kSendersExported : texts::kTitlesExported) + path;
}

bool saveSpamLists(Application& app) {
  try {
    app.userData().saveAntispam(app.config().files(), app.log());
    return true;
  } catch (const std::exception& e) {
    // The exception's own text becomes the box message, and false tells the caller that nothing
    // was saved.
    app.ui().inform(texts::kCaptionErreur, e.what(), MessageIcon::Error);
    return false;
  }
}

RuleWizardContent ruleWizardContent(const std::vector<std::string>& subjects, const std::vector<std::string>& senders) {
  return filtering::ruleWizardContent(subjects, senders);
}

std::size_t blockSpamEntries(Application& app, SpamListKind kind, const std::vector<std::string>& entries) {
  return filtering::addBlockedEntries(spamList(app, kind), entries);
}

}  // namespace plumeroc::app
