#pragma once
// The user's anti-spam lists and their files: blocked senders and blocked titles (antispam.dat),
// the whitelist (Whitelist.ovt) and the whitened sizes (memory only).
#include <string>
#include <string_view>
#include <vector>

#include "text/match_list.h"

namespace plumeroc::filtering {

struct AntispamLists {
  text::MatchList blockedSenders;
  text::MatchList blockedTitles;
  text::MatchList whitelist;
  // Sizes in bytes (decimal texts) of messages the user kept in the junk assistant; lost at exit.
  std::vector<std::string> whitenedSizes;

  bool isWhitenedSize(std::string_view size) const;
};

struct BlockedLists {
  std::vector<std::string> senders;
  std::vector<std::string> titles;
};

// antispam.dat, read byte by byte: 0x01 starts a blocked sender, 0x02 a blocked title, 0x00 ends
// the entry and adds it to the list its marker chose, 0x03 is ignored, any other byte is entry
// text. Text before the first marker, and a last entry without its 0x00 (a cut file), belong to
// no list and are dropped: a cut entry would block far more than the user chose.
BlockedLists parseAntispamFile(std::string_view bytes);
// Every blocked sender as 0x01 entry 0x00, then every blocked title as 0x02 entry 0x00.
std::string serializeAntispamFile(const std::vector<std::string>& senders, const std::vector<std::string>& titles);

// Whitelist.ovt: one entry per line.
std::vector<std::string> parseWhitelistFile(std::string_view bytes);
std::string serializeWhitelistFile(const std::vector<std::string>& whitelist);

// Start-up loading from the data directory (trailing '/'). A missing file gives empty lists; the
// whitelist is read even when antispam.dat is missing, so that the next save cannot wipe it. A
// file that is there but cannot be read throws std::system_error and changes no list.
void loadAntispamLists(std::string_view dataDir, AntispamLists& lists);
// Writes antispam.dat and Whitelist.ovt anew. Throws std::system_error when it cannot.
void saveAntispamLists(std::string_view dataDir, const AntispamLists& lists);

// "&Ajouter" of the list pages: the typed text goes to the top of its list unless it is blank
// after trimming. False when nothing was added.
bool addTypedEntry(text::MatchList& list, std::string_view typed);

// A downloaded list ("mail.spam" into the blocked senders, "titre.spam" into the blocked titles):
// each line not blank and not yet in the list (without regard to case) goes to the top of the
// list. Returns the lines added, in the order they were added.
std::vector<std::string> mergeDownloadedList(text::MatchList& list, std::string_view fileBytes);

}  // namespace plumeroc::filtering
