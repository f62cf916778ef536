/*
 * Builds the strings shown by the pop-up and the banner from NewMailFacts, and rotates the
 * scrolling line one character at a time.
 */
#include "ui/notification_text.h"

#include "ui/ui_texts.h"

namespace plumeroc::ui {

std::string popupText(const NewMailFacts& facts) {
  std::string text(texts::kPopupBefore);
  text += std::to_string(facts.count);
  text += texts::kPopupAfter;
  return text;
}

std::string scrollingText(const NewMailFacts& facts) {
  // Because rotation moves the front to the back, the 18 blanks become the gap between the end of
  // the text and its next start.
  std::string text(18, ' ');
  text += texts::kPopupBefore;
  text += std::to_string(facts.count);
  text += texts::kScrollAfterCount;
  text += texts::kScrollSenders;
  text += facts.senders;
  text += texts::kScrollSubjects;
  text += facts.subjects;
  if (!facts.filteredServers.empty()) {
    text += texts::kScrollFiltered;
    text += facts.filteredServers;
  }
  return text;
}

void scrollOneStep(std::string& line) {
  // A line of zero or one character is left alone. For example, "abc" becomes "bca".
  if (line.size() < 2) return;
  const char first = line.front();
  line.erase(0, 1);
  line.push_back(first);
}

}  // namespace plumeroc::ui
