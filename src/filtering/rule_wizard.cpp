/*
 * Builds the rule wizard's lists from the chosen subjects and senders, and appends chosen entries
 * to a block list without duplicates.
 */
#include "filtering/rule_wizard.h"

#include <algorithm>

#include "text/case.h"

namespace plumeroc::filtering {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '.'; }

// Appends each new word of title to words, matching duplicates exactly, so "Re: Promo, promo."
// adds "Re:", "Promo" and "promo".
void addWords(std::string_view title, std::vector<std::string>& words) {
  std::size_t start = 0;
  while (start < title.size()) {
    while (start < title.size() && isSeparator(title[start])) ++start;
    std::size_t end = start;
    while (end < title.size() && !isSeparator(title[end])) ++end;
    if (end > start) {
      std::string word(title.substr(start, end - start));
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
    }
    start = end;
  }
}

}  // namespace

RuleWizardContent ruleWizardContent(const std::vector<std::string>& subjects, const std::vector<std::string>& senders) {
  RuleWizardContent content;
  for (const auto& subject : subjects) {
    const std::string_view title = text::trim(subject);
    if (title.empty()) continue;
    content.titles.emplace_back(title);
    // Words from every subject share one list, so a word common to two subjects appears once.
    addWords(title, content.words);
  }
  for (const auto& sender : senders) {
    const std::string_view trimmed = text::trim(sender);
    if (!trimmed.empty()) content.senders.emplace_back(trimmed);
  }
  return content;
}

std::size_t addBlockedEntries(text::MatchList& list, const std::vector<std::string>& entries) {
  std::size_t added = 0;
  for (const auto& entry : entries) {
    if (text::trim(entry).empty() || list.containsIgnoreCase(entry)) continue;
    // The entry goes in as given, untrimmed; blank means blank after trimming.
    list.append(entry);
    ++added;
  }
  return added;
}

}  // namespace plumeroc::filtering
