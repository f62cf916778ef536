// signatures list / set: signature.dat, the table the settings' Signatures page edits and the
// queueing of a message reads.
#include <algorithm>
#include <filesystem>

#include "cli/cli_command.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::cli {
namespace {

// list and set both go through this path, so they read and write the same signature.dat.
std::string signaturesPath(const CliContext& ctx) { return ctx.files.path("signature.dat"); }

void signaturesList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("signatures list takes no argument");
  for (const auto& s : config::loadSignatures(signaturesPath(ctx))) {
    // One line each: the HTML's own line breaks become blanks.
    std::string html = s.html;
    // CR and LF each become one blank, so "a\r\nb" gives "a  b" (two blanks) and the record stays
    // on one tab-separated line.
    std::replace_if(html.begin(), html.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    printLine(ctx.out, printableColumn(s.identity) + '\t' + (s.active ? "TRUE" : "FALSE") + '\t' +
                           printableColumn(s.attachment) + '\t' + printableColumn(html));
  }
}

// The HTML as the signature's text area would hold it: cp1252, line breaks as CR LF.
std::string signatureHtml(const std::string& path) {
  // Splitting and joining again makes every line break the same CR LF the text area holds,
  // whatever the file used; reading is capped at 16 MiB.
  std::string html = text::joinLines(text::splitLines(readTextFile(path, std::size_t{16} << 20)));
  // When the joined text ends with CR LF, those two bytes are cut, so the signature does not end
  // in a line break.
  if (html.ends_with("\r\n")) html.resize(html.size() - 2);
  return html;
}

void signaturesSet(CliContext& ctx, const Arguments& args) {
  // IDENTITY must be the first word; a first word starting with "--" means it was left out.
  if (args.empty() || args[0].starts_with("--")) throw UsageError("signatures set takes IDENTITY first");
  const std::string& identity = args[0];
  const Options opts(Arguments(args.begin() + 1, args.end()), {"--file", "--attach"}, {"--off"});
  // Built in field order: identity, active unless --off, attachment empty until --attach fills it,
  // HTML read from --file.
  config::Signature signature{identity, !opts.flag("--off"), {}, signatureHtml(opts.required("--file"))};
  if (const auto* attach = opts.value("--attach")) {
    if (!platform::fileExists(*attach)) throw CliError("Ce fichier n'existe pas : " + *attach);
    // Messages are queued from any folder: the path must not depend on this one.
    signature.attachment = platform::fromNativePath(std::filesystem::absolute(platform::nativePath(*attach)));
  }

  // The identity is checked against the configured sending identities only after the files are
  // read; an unknown one lists every known identity, one per indented line.
  config::Configuration configuration;
  config::loadConfiguration(ctx.files, configuration);
  const auto identities = config::signatureIdentities(configuration);
  if (std::find(identities.begin(), identities.end(), identity) == identities.end()) {
    std::string known;
    for (const auto& i : identities) known += "\n  " + i;
    throw CliError("Identit\xE9 inconnue : " + identity + "\nLes identit\xE9s :" + known);
  }
  // An existing entry for the identity is overwritten in place, keeping its position; otherwise
  // the new one is added at the end.
  auto& signatures = configuration.signatures;
  const auto entry = std::find_if(signatures.begin(), signatures.end(),
                                  [&](const config::Signature& s) { return s.identity == identity; });
  if (entry == signatures.end())
    signatures.push_back(std::move(signature));
  else
    *entry = std::move(signature);
  // The data directory is created if needed before signature.dat is written.
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  config::saveSignatures(signaturesPath(ctx), signatures);
}

}  // namespace

std::vector<Command> signatureCommands() {
  return {
      {"signatures list", "",
       "one signature per line: identity, TRUE/FALSE (active), the file attached automatically, the HTML text (its "
       "line breaks as blanks), tab-separated",
       signaturesList},
      {"signatures set", "IDENTITY --file F [--attach PATH] [--off]",
       "writes the signature of a sending identity (or \"Pour les autres\") from the HTML file F, active unless "
       "--off, PATH attached to every message it signs; replaces that identity's signature",
       signaturesSet},
  };
}

}  // namespace plumeroc::cli
