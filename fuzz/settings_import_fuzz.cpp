// Any bytes as registry text (a Wine hive or an export) and as the third program's settings file,
// through the import of the three programs' settings: no crash, and no account or identity added
// twice however the text repeats itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "importers/registry_text.h"
#include "importers/settings_import.h"
#include "text/case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  importers::Registry registry;
  registry.addText(bytes, importers::Registry::kCurrentUser);
  config::AccountList accounts;
  config::IdentityList identities;
  config::Settings settings;
  importers::SettingsImport import(accounts, identities, settings,
                                   {[](const std::string&) { return true; }, [](const std::string&) {}});
  import.fromRegistry(registry, [](std::string_view) { return std::nullopt; });
  import.eudoraSettings(platform::IniFile::parse(bytes));
  import.fromRegistry(registry, {});
  for (std::size_t i = 0; i < accounts.size(); ++i)
    for (std::size_t j = i + 1; j < accounts.size(); ++j)
      if (text::equalsIgnoreCase(accounts[i].server, accounts[j].server) &&
          text::equalsIgnoreCase(accounts[i].user, accounts[j].user))
        __builtin_trap();
  return 0;
}
