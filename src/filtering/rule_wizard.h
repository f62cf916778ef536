#pragma once
// The rule wizard's content: the subjects and senders of the messages the user chose, and the
// words of those subjects, each offered to become a blocked title or sender.
#include <cstddef>
#include <string>
#include <vector>

#include "text/match_list.h"

namespace plumeroc::filtering {

struct RuleWizardContent {
  std::vector<std::string> titles;   // each subject, trimmed, not blank
  std::vector<std::string> senders;  // each sender text, trimmed, not blank
  std::vector<std::string> words;    // every word of the titles once, split at blanks, commas and periods
};

RuleWizardContent ruleWizardContent(const std::vector<std::string>& subjects, const std::vector<std::string>& senders);

// Adds each entry that is not blank and not in the list yet (without regard to case) at the list's
// end; a list that holds an entry twice only tests it twice. Returns how many went in.
std::size_t addBlockedEntries(text::MatchList& list, const std::vector<std::string>& entries);

}  // namespace plumeroc::filtering
