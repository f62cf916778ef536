// store show / unpack / pack / clean: one stored message, through the container library.
#include "cli/cli_command.h"
#include "store/component_files.h"
#include "store/container.h"
#include "store/container_summary.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::cli {
namespace {

// Exactly one argument, whose ending must be the container extension in any case. The returned
// reference points into args and lives as long as it.
const std::string& containerArgument(const Arguments& args, std::string_view words) {
  if (args.size() != 1) throw UsageError(std::string(words) + " takes PATH.pvlx");
  if (!text::endsWithIgnoreCase(args[0], store::kContainerExtension))
    throw UsageError("the path must end with " + std::string(store::kContainerExtension));
  return args[0];
}

// No extension check: the base path names the component files, not the container.
const std::string& baseArgument(const Arguments& args, std::string_view words) {
  if (args.size() != 1) throw UsageError(std::string(words) + " takes BASEPATH (the path without extension)");
  return args[0];
}

void storeShow(CliContext& ctx, const Arguments& args) {
  const std::string& path = containerArgument(args, "store show");
  const auto summary = store::readContainerSummary(path);
  // An unreadable summary comes back empty; the error names the base path of the container.
  if (!summary) throw CliError(std::string(store::kCorruptMessagePrefix) + store::basePathOf(path));
  // The keys, in this fixed order, are also the first column of each printed line.
  const std::pair<std::string_view, std::string> rows[] = {
      {"identifier", summary->info.identifier},
      {"read", summary->info.readFlag},
      {"notification", summary->info.notification},
      {"attachments", summary->hasAttachments ? "1" : "0"},
      {"from", summary->header.from},
      {"to", summary->header.to},
      {"subject", summary->header.subject},
      {"date", summary->header.dateText()},
      {"priority", std::to_string(summary->header.priority)},
  };
  // Keys are printed as they are; each value goes through printableColumn.
  for (const auto& [key, value] : rows) printLine(ctx.out, std::string(key) + '\t' + printableColumn(value));
}

void storeUnpack(CliContext&, const Arguments& args) {
  const std::string& path = containerArgument(args, "store unpack");
  // A failed unpack is reported with the empty-message text.
  if (!store::unpackComponentFiles(store::basePathOf(path))) throw CliError(std::string(store::kEmptyMessageText));
}

void storePack(CliContext&, const Arguments& args) {
  const std::string& base = baseArgument(args, "store pack");
  // A failed pack names the four component files it needs beside the base path.
  if (!store::packComponentFiles(base))
    throw CliError("Impossible d'assembler " + base + " : il faut " + base + ".info, .pack, .tmel et .mail");
}

// No result is checked here, so the command reports nothing of its own.
void storeClean(CliContext&, const Arguments& args) { store::removeComponentFiles(baseArgument(args, "store clean")); }

}  // namespace

// Each entry gives the command words, the usage text, the help text and the handler.
std::vector<Command> storeCommands() {
  return {
      {"store show", "PATH.pvlx",
       "prints the summary of a container, one key<TAB>value line each: identifier, read, notification, "
       "attachments, from, to, subject, date, priority",
       storeShow},
      {"store unpack", "PATH.pvlx", "recreates the four component files beside the container", storeUnpack},
      {"store pack", "BASEPATH", "packs BASEPATH.info, .pack, .tmel and .mail into BASEPATH.pvlx", storePack},
      {"store clean", "BASEPATH", "removes the component files of BASEPATH (the container stays)", storeClean},
  };
}

}  // namespace plumeroc::cli
