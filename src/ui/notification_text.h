#pragma once
// The texts of the two notification windows, from what the check found.
#include <string>

namespace plumeroc::ui {

struct NewMailFacts {
  int count = 0;
  std::string senders;          // the senders summary
  std::string subjects;         // the subjects summary
  std::string filteredServers;  // servers whose messages were filtered; empty when none
};

// "Vous avez " + n + " nouveau(x) message(s)"
std::string popupText(const NewMailFacts& facts);
// The scrolling line: 18 blanks, the count, the senders, the subjects and the filtered servers.
std::string scrollingText(const NewMailFacts& facts);
// One scrolling step: the first character goes to the end.
void scrollOneStep(std::string& line);

}  // namespace plumeroc::ui
