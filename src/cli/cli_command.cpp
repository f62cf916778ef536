/*
 * Shared helpers for the plumeroc-cli commands: loading and saving the account list, printing
 * cp1252 text as UTF-8, choosing the encoding of exception messages and input files, and parsing
 * --name VALUE options. A command that edits accounts loads them with loadEditableConfiguration,
 * changes the list, then calls saveAccountList. Every line a command prints goes through
 * printLine.
 */
#include "cli/cli_command.h"

#include <algorithm>

#include "platform/file_io.h"
#include "text/cp1252.h"

namespace plumeroc::cli {

config::Configuration loadEditableConfiguration(CliContext& ctx) {
  config::Configuration configuration;
  // confpop3.ini is read directly only when loadConfiguration found no conf.ini and confpop3.ini
  // exists. Otherwise the accounts are those loadConfiguration produced.
  if (!config::loadConfiguration(ctx.files, configuration).confIniFound &&
      platform::fileExists(ctx.files.path("confpop3.ini")))
    configuration.accounts = config::loadAccounts(ctx.files.path("confpop3.ini"), ctx.files.keys.accounts);
  return configuration;
}

void saveAccountList(CliContext& ctx, config::Configuration& configuration) {
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  // An existing conf.ini is left untouched; a missing one is written from the settings as loaded.
  if (!platform::fileExists(ctx.files.path("conf.ini"))) config::saveSettingsFile(ctx.files, configuration.settings);
  config::saveAccountsFile(ctx.files, configuration.accounts);
}

void printLine(std::ostream& out, std::string_view cp1252) { out << text::cp1252ToUtf8(cp1252) << '\n'; }

std::string exceptionText(const std::exception& e) {
  // The core's messages are cp1252 (its paths and texts); the file layer's name the operating
  // system's path, which is UTF-8 already. Accented cp1252 text is not well-formed UTF-8 in
  // practice, so the test tells them apart.
  const std::string_view what = e.what();
  return text::isValidUtf8(what) ? std::string(what) : text::cp1252ToUtf8(what);
}

std::string readTextFile(const std::string& path, std::size_t maxBytes) {
  auto content = platform::readFile(path, maxBytes);
  if (!content) throw CliError("Impossible de lire " + path);
  // Content that is valid UTF-8 is converted to cp1252. Anything else is taken as cp1252 already
  // and returned byte for byte, and pure ASCII comes out unchanged either way.
  return text::isValidUtf8(*content) ? text::utf8ToCp1252(*content) : std::move(*content);
}

std::string printableColumn(std::string_view value) {
  // Tabs separate the columns; one inside a value would shift them.
  std::string out(value);
  for (char& c : out)
    if (c == '\t') c = ' ';
  return out;
}

Options::Options(const Arguments& arguments, const std::vector<std::string_view>& valued,
                 const std::vector<std::string_view>& flags) {
  const auto has = [](const std::vector<std::string_view>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  // Each argument is matched against the flags first, then against the valued options. A valued
  // option takes the next argument whatever it is, so "--name --imap" sets the name to "--imap".
  // Repeated options are all kept, in order.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (has(flags, a)) {
      flags_.push_back(a);
    } else if (has(valued, a)) {
      if (i + 1 >= arguments.size()) throw UsageError("option " + a + " needs a value");
      values_.emplace_back(a, arguments[++i]);
    } else {
      throw UsageError("unknown argument: " + a);
    }
  }
}

// Returns the first value given for the option, or null when it was not given. Later repeats are
// reached only through values.
const std::string* Options::value(std::string_view name) const {
  for (const auto& [n, v] : values_)
    if (n == name) return &v;
  return nullptr;
}

const std::string& Options::required(std::string_view name) const {
  if (const auto* v = value(name)) return *v;
  throw UsageError("missing option " + std::string(name));
}

std::vector<std::string> Options::values(std::string_view name) const {
  std::vector<std::string> all;
  for (const auto& [n, v] : values_)
    if (n == name) all.push_back(v);
  return all;
}

bool Options::flag(std::string_view name) const {
  return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

}  // namespace plumeroc::cli
