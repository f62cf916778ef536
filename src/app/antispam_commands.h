#pragma once
// What the anti-spam window and the rule wizard do to the core's anti-spam lists: entries typed,
// removed, exported, blocked from the wizard, and the lists saved when the windows close.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "filtering/rule_wizard.h"

namespace plumeroc::app {

enum class SpamListKind { Senders, Titles, Whitelist };

text::MatchList& spamList(Application& app, SpamListKind kind);
// "&Ajouter": the typed text to the top of the list unless it is blank after trimming.
bool addTypedSpamEntry(Application& app, SpamListKind kind, std::string_view typed);
// "Supprimer" and the Delete key: the entries at those positions.
void removeSpamEntries(Application& app, SpamListKind kind, std::vector<std::size_t> rows);
// "Sauvegarder la liste" of the senders' or titles' page: the list, one entry per line, into
// "mail.spam" or "titre.spam" of the program directory (written atomically); returns what the box
// says. Throws std::system_error when it cannot be written.
std::string exportSpamList(Application& app, SpamListKind kind);
// antispam.dat and Whitelist.ovt written anew; a failure is told in a box and the lists stay.
bool saveSpamLists(Application& app);

// The rule wizard: what it offers for the chosen subjects and senders.
using filtering::RuleWizardContent;
RuleWizardContent ruleWizardContent(const std::vector<std::string>& subjects, const std::vector<std::string>& senders);
// "&Ajouter et quitter" / "&Intégrer et quitter": the entries not blank and not listed yet
// (without regard to case) end the blocked titles or senders.
std::size_t blockSpamEntries(Application& app, SpamListKind kind, const std::vector<std::string>& entries);

// What the wizard is given from the rows of a list: the subjects and the senders, as the rows
// hold them.
struct RuleWizardInput {
  std::vector<std::string> subjects;
  std::vector<std::string> senders;
};

}  // namespace plumeroc::app
