#pragma once
// Where the other programs' data is, from what the user names: a Wine prefix (their registry and
// their disk), a folder of files copied from the old machine, or one file. Nothing named: the
// default prefix ($WINEPREFIX, else ~/.wine). The command line and the configuration wizard take
// the same sources.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importers/settings_import.h"
#include "importers/wine_prefix.h"

namespace plumeroc::importers {

// The prefix in folder (empty: the default one); lines of its registry files that do not read go
// to problems.
std::optional<WinePrefix> openPrefix(std::string_view folder, std::vector<std::string>& problems);

// The folder of the message store: `given` itself when it holds folders.dbx, else the store the
// prefix `given` names in its registry.
std::optional<std::string> findDbxStore(std::string_view given, std::vector<std::string>& problems);

// The address book file the prefix `given` names as its user's default.
std::optional<std::string> findDefaultWab(std::string_view given, std::vector<std::string>& problems);

// Reads the accounts and identities of `source` into the import: a prefix's registry (the third
// program's settings file found on its disk), or registry exports (".reg") and settings files
// ("eudora.ini"), a folder of them or one file, where a Windows path they name is looked for by
// its file name beside them. Returns what is wrong with the source as a whole (nothing to import
// there), empty when it was read; files that could not be read are in problems.
std::string importSettingsFrom(SettingsImport& run, std::string_view source, std::vector<std::string>& problems);

}  // namespace plumeroc::importers
