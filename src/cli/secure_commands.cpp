// secure encrypt / decrypt: secured attachments (".mdf"), and with --text secured texts (".mds"),
// as the compose and reading windows make and read them. The pass phrase comes from standard
// input only: on the command line it would show in the process list.
#include <iostream>

#include "cli/cli_command.h"
#include "platform/file_io.h"
#include "secure/enciphered_file.h"
#include "secure/format_cipher.h"
#include "secure/secured_text.h"
#include "text/cp1252.h"

namespace plumeroc::cli {
namespace {

// The first line of standard input, as the key field would hold it: cp1252 bytes (typed UTF-8 is
// converted; a character cp1252 lacks would hash as something else, so it is refused).
std::string readPassPhrase() {
  std::string line;
  if (!std::getline(std::cin, line)) throw CliError("Aucune cl\xE9 sur l'entr\xE9""e standard");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) throw CliError("Cl\xE9 vide");
  if (text::isValidUtf8(line)) {
    std::string converted = text::utf8ToCp1252(line);
    const bool exact = text::cp1252ToUtf8(converted) == line;
    secure::wipe(line);
    if (!exact) {
      secure::wipe(converted);
      throw CliError("La cl\xE9 contient un caract\xE8re sans \xE9quivalent Windows-1252");
    }
    return converted;
  }
  return line;
}

// Wiped when the command ends, however it ends.
struct PassPhrase {
  std::string bytes = readPassPhrase();
  ~PassPhrase() { secure::wipe(bytes); }
};

void secureEncrypt(CliContext&, const Arguments& args) {
  const Options opts(args, {"--in", "--out"}, {"--text"});
  const std::string& in = opts.required("--in");
  const std::string& out = opts.required("--out");
  const PassPhrase passPhrase;
  if (!opts.flag("--text")) {
    secure::encipherFile(in, out, passPhrase.bytes);
    return;
  }
  std::string typed = readTextFile(in, secure::kMaxSecuredTextBytes);
  platform::writeFileAtomically(out, secure::encipherSecuredText(typed, passPhrase.bytes));
  secure::wipe(typed);
}

void secureDecrypt(CliContext&, const Arguments& args) {
  const Options opts(args, {"--in", "--out"}, {"--text"});
  const std::string& in = opts.required("--in");
  const std::string& out = opts.required("--out");
  const PassPhrase passPhrase;
  if (!opts.flag("--text")) {
    try {
      secure::decipherFile(in, out, passPhrase.bytes);
    } catch (const secure::DecipherError& e) {
      throw CliError(e.what());
    }
    return;
  }
  auto reading = secure::readSecuredTextFile(in, passPhrase.bytes);
  if (reading.outcome != secure::SecuredTextOutcome::Read) throw CliError(std::string(reading.message()));
  std::string text = text::cp1252ToUtf8(reading.text);
  secure::wipe(reading.text);
  platform::writeFileAtomically(out, text);
  secure::wipe(text);
}

}  // namespace

std::vector<Command> secureCommands() {
  return {
      {"secure encrypt", "--in F --out G [--text]",
       "enciphers F into G as a secured attachment (.mdf), or with --text makes the secured text (.mds) of the "
       "text file F; the pass phrase is the first line of standard input",
       secureEncrypt},
      {"secure decrypt", "--in F --out G [--text]",
       "deciphers the secured attachment F into G (mode 0600; a wrong pass phrase gives unreadable bytes), or "
       "with --text the secured text F into the UTF-8 text file G (a wrong pass phrase is refused); the pass "
       "phrase is the first line of standard input",
       secureDecrypt},
  };
}

}  // namespace plumeroc::cli
