#pragma once
// The automatic clean-up: while the main window fills its lists, a message older than "Old" days
// is moved into an archive folder instead of being listed, once the store holds more than
// "Nombre" messages, unless its sender is exempted. Settings: [NETTOYAGE] of conf.ini; exemption
// list: Confnett.cof (both read and written by the configuration).
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "config/settings.h"
#include "contacts/contact_book.h"
#include "text/match_list.h"

namespace plumeroc::filtering {

// The facts the decision reads, from the message's database line or from its container.
struct CleanupFacts {
  std::time_t date = 0;
  std::string senderText;      // name and address
  std::string folderSender;    // what "%expediteur%" becomes

  // A database line: field 3 (date text) and field 4 (sender text). Nothing when the date text
  // cannot be read (an error of that file: it gets no row).
  static std::optional<CleanupFacts> fromDatabaseLine(std::string_view dateText, std::string_view senderText);
  // A container read directly: the header's date, From text and bare address.
  static CleanupFacts fromHeader(std::time_t date, std::string_view fromText, std::string_view address);
};

// Age in whole days: the absolute difference of the two local date-times, truncated.
long long ageInDays(std::time_t messageDate, std::time_t now);

// Take (true) or stay: "Use" is 0, the age is greater than "Old", the stored-message count is
// greater than "Nombre", and no switched-on exemption applies ("TXT": a string of the list occurs
// in the sender text; "ADR": the sender is a contact), all without regard to case.
bool shouldTake(const config::Settings& settings, const text::MatchList& exemptions,
                const contacts::ContactBook& contacts, std::size_t storedCount, const CleanupFacts& facts,
                std::time_t now);

// The archive folder of a taken message: "Dossier" with "%expediteur%" and "%date%" (today,
// dd/mm/yyyy) replaced, through the blank filter, trimmed. "." and ".." (a sender text can make
// them) give the archive root, like an empty pattern.
std::string archiveFolderName(std::string_view pattern, std::string_view sender, std::time_t today);

// The clean-up window's "&Ajouter": the untrimmed text is appended when it is not blank; true then.
bool addExemption(std::vector<std::string>& exemptions, std::string_view typed);

// Closing the clean-up window: Confnett.cof, then the configuration files. When Confnett.cof cannot
// be written this throws and conf.ini is not saved.
void saveCleanupSettings(const config::ConfigFiles& files, config::Configuration& configuration);

}  // namespace plumeroc::filtering
