#pragma once
// The online help: a web page opened in the user's browser. Its address is the program's
// registry value "aide" when set, else the project's help page.
#include <string>
#include <string_view>

#include "platform/registry_store.h"

namespace plumeroc::ui {

inline constexpr std::string_view kDefaultHelpAddress = "https://plumeroc.org/aide/";
std::string helpAddress(const platform::RegistryStore& registry);

// Opens the help page of the program whose directory is programDir; only web addresses are
// handed to the desktop (a value naming a file or a program is not run).
void openHelp(std::string_view programDir);

}  // namespace plumeroc::ui
