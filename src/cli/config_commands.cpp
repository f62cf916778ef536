// config get / config set: one key of conf.ini, through the same table the program uses.
#include "cli/cli_command.h"
#include "config/settings.h"
#include "platform/file_io.h"
#include "text/cp1252.h"

namespace plumeroc::cli {
namespace {

// The callers check the argument count first, so args[0] and args[1] exist. The section and key
// pair is looked up in the settings table, and an unknown pair is an error.
const config::SettingKey& keyOf(const Arguments& args) {
  const config::SettingKey* key = config::findSettingKey(args[0], args[1]);
  if (!key) throw CliError("Cl\xE9 inconnue : [" + args[0] + "] " + args[1]);
  return *key;
}

void configGet(CliContext& ctx, const Arguments& args) {
  if (args.size() != 2) throw UsageError("config get takes SECTION KEY");
  const auto& key = keyOf(args);
  config::Configuration configuration;
  config::loadConfiguration(ctx.files, configuration);
  std::string value = config::settingText(key, configuration.settings);
  // Passwords are never printed as they are.
  if (key.secret) value.assign(value.size(), '*');
  printLine(ctx.out, value);
}

void configSet(CliContext& ctx, const Arguments& args) {
  if (args.size() != 3) throw UsageError("config set takes SECTION KEY VALUE");
  const auto& key = keyOf(args);
  config::Configuration configuration;
  config::loadConfiguration(ctx.files, configuration);
  // When setSettingText refuses the text, nothing is written. On success the whole settings file
  // is rewritten, not only the one key.
  if (!config::setSettingText(key, args[2], configuration.settings))
    throw CliError("Valeur incorrecte pour [" + args[0] + "] " + args[1] + " : un nombre entier est attendu");
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  config::saveSettingsFile(ctx.files, configuration.settings);
}

}  // namespace

std::vector<Command> configCommands() {
  return {
      {"config get", "SECTION KEY", "prints the value of a key of conf.ini (passwords masked)", configGet},
      {"config set", "SECTION KEY VALUE", "sets a key of conf.ini", configSet},
  };
}

}  // namespace plumeroc::cli
