#pragma once
// Where stored messages live in the data directory, how new messages are named, and the
// optional start-up clean-up of leftovers ("DELESTAGE").
//
//   <account folder name>/   a mail account's messages, as containers
//   <user folder name>/      a user folder's messages
//   FAVORIS/                 favourite messages
//   ARCHIVE/ (any tree)      archived messages; ARCHIVE/ENVOYES/ holds copies of sent messages
//   BOITEENVOI/              the outbox: loose ".mail" and ".pack" pairs, not containers
//   SPAM/                    messages set aside as spam, and spam records
//   database.OVT, ontheserveur.OVT
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::platform {
class FolderNames;
}

namespace plumeroc::store {

inline constexpr std::string_view kFavoritesFolder = "FAVORIS";
inline constexpr std::string_view kArchiveFolder = "ARCHIVE";
inline constexpr std::string_view kSentFolder = "ARCHIVE/ENVOYES";
inline constexpr std::string_view kOutboxFolder = "BOITEENVOI";
inline constexpr std::string_view kSpamFolder = "SPAM";
inline constexpr std::string_view kDatabaseFileName = "database.OVT";
inline constexpr std::string_view kLeftOnServerFileName = "ontheserveur.OVT";

// Whether a folder name from the configuration names one folder of the data directory: never the
// data directory itself (an empty name) nor anything outside it.
bool isMessageFolderName(std::string_view name);
// A message folder of the data directory (which ends with '/'), with a trailing '/'.
std::string messageFolder(std::string_view dataDir, std::string_view name);
// Makes the folder (and its parents) when it is not there; throws std::runtime_error, in the
// store's words, when it cannot be made.
void requireFolder(std::string_view folder);

// Draws a number in [0, bound). Passed in so that names can be reproduced in tests.
using RandomSource = std::function<unsigned(unsigned bound)>;
// A source on a generator seeded from the system's entropy.
RandomSource systemRandomSource();

// The base name of a new message: its date text through `fileNameFilter`, a random number from 0
// to 999, then the digit 0.
std::string messageBaseName(std::string_view dateText, const RandomSource& random);
// The same, drawn again while the folder already holds a message (container or component file)
// of that name, so that a new message never overwrites another one of the same second. Nothing
// when all thousand names of that second are taken.
std::optional<std::string> newMessageBaseName(std::string_view folder, std::string_view dateText,
                                              const RandomSource& random);
// The same against names already known (a listing of the folder).
std::optional<std::string> newMessageBaseName(const platform::FolderNames& folder, std::string_view dateText,
                                              const RandomSource& random);

// Whether a file name is a container's ("*.pvlx", extension in any letter case).
bool isContainerName(std::string_view name);
// The containers of a folder, as paths in the byte order of their names (so that a folder lists
// the same way every time).
std::vector<std::string> listContainers(std::string_view folder);
// The stored messages counted when the lists are built: the containers of every account folder,
// every user folder and FAVORIS/.
std::size_t countStoredMessages(std::string_view dataDir, const std::vector<std::string>& accountFolders,
                                const std::vector<std::string>& userFolders);

// The message folders, with a trailing '/', in the order the export lists them: ARCHIVE/ and the
// folders below it (breadth first, to a bounded depth; attachment and working folders left out),
// FAVORIS/, each account folder, then each user folder.
std::vector<std::string> messageFolders(std::string_view dataDir, const std::vector<std::string>& accountFolders,
                                        const std::vector<std::string>& userFolders);

// The start-up clean-up, when "DELESTAGE" is set:
//  1. outbox: every ".mail" without its ".pack" is deleted, then every ".pack" without its ".mail";
//  2. FAVORIS/: sub-folders ending with "TE8P" or "FI8E" are deleted with their content, and
//     every file whose name ends, in any case, with ".pack", ".pvld", ".mail", ".html", ".tmel"
//     or ".info";
//  3. outbox: sub-folders ending with "TE8P", "FI8E" or "E8P2" are deleted with their content;
//     ARCHIVE/ and its sub-folders: folders ending with "TE8P" or "FI8E" and ".html" files are
//     deleted, and ".pack", ".pvld", ".mail", ".tmel" and ".info" files whose container is beside
//     them (what a reading window left when the program was killed);
//  4. each user folder, then each account folder, as FAVORIS/.
// Containers are never touched; SPAM/ is not cleaned; failures are ignored.
// `step` is called after each of the 2 + folders steps, for the progress bar.
void startupCleanup(std::string_view dataDir, const std::vector<std::string>& userFolders,
                    const std::vector<std::string>& accountFolders, const std::function<void()>& step = {});

}  // namespace plumeroc::store
