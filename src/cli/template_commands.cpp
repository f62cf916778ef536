// templates list / show / add / modify / remove: the reply templates (reponse.dat), with the
// template manager's rules (a title is unique, without regard to case).
#include <optional>

#include "cli/cli_command.h"
#include "filtering/filtering_texts.h"
#include "filtering/reply_templates.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::cli {
namespace {

// Resolved through ctx.files.path, so every command here reads and writes the same file.
constexpr std::string_view kTemplatesFile = "reponse.dat";
// 16 << 20 bytes (16 MiB), the largest --file readTextFile is asked to accept.
constexpr std::size_t kMaxTextBytes = std::size_t{16} << 20;

// The text of --file (lines joined by LF, as the manager keeps them) or of --text.
std::string templateText(const Options& opts) {
  const std::string* file = opts.value("--file");
  const std::string* typed = opts.value("--text");
  // The two null tests are compared, so giving both options or neither is a usage error.
  if ((file != nullptr) == (typed != nullptr)) throw UsageError("give --text TEXT or --file PATH");
  // Text from --text is kept as typed, with no line normalisation.
  if (typed) return *typed;
  std::string text;
  for (const auto& line : text::splitLines(readTextFile(*file, kMaxTextBytes))) {
    // LF goes only between lines, never after the last: lines "a" and "b" give "a\nb".
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

// add, modify and delete return an optional refusal text. When one is present it becomes the
// CliError, and the caller stops before anything is saved.
void done(std::optional<std::string_view> refusal) {
  if (refusal) throw CliError(std::string(*refusal));
}

std::string title(const Arguments& args, std::string_view command) {
  // TITLE must be the first word; a first word starting with "--" means it was left out.
  if (args.empty() || args[0].starts_with("--")) throw UsageError(std::string(command) + " takes TITLE first");
  return args[0];
}

void templatesList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("templates list takes no argument");
  // The title goes through printableColumn; the kind is printed as stored.
  for (const auto& t : filtering::loadTemplates(ctx.files.path(kTemplatesFile)))
    printLine(ctx.out, printableColumn(t.title) + '\t' + t.kind);
}

void templatesShow(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("templates show takes TITLE");
  const auto templates = filtering::loadTemplates(ctx.files.path(kTemplatesFile));
  // findTemplate gives an optional index; a title it does not find is reported with the manager's
  // unknown-title text.
  const auto i = filtering::findTemplate(templates, args[0]);
  if (!i) throw CliError(std::string(filtering::texts::kTemplateTitleUnknown));
  // The text is printed as it is, so a multi-line template spans several output lines.
  printLine(ctx.out, templates[*i].text);
}

void templatesAdd(CliContext& ctx, const Arguments& args) {
  const std::string name = title(args, "templates add");
  const Options opts(Arguments(args.begin() + 1, args.end()), {"--text", "--file"}, {"--html"});
  auto templates = filtering::loadTemplates(ctx.files.path(kTemplatesFile));
  // Kind is "html" with --html, otherwise "text". templateText runs inside this call, so a
  // --text/--file usage error comes after the file is loaded.
  done(filtering::addTemplate(templates, {name, templateText(opts), opts.flag("--html") ? "html" : "text"}));
  // The data directory is created if needed before reponse.dat is written.
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  filtering::saveTemplates(ctx.files.path(kTemplatesFile), templates);
}

void templatesModify(CliContext& ctx, const Arguments& args) {
  const std::string name = title(args, "templates modify");
  const Options opts(Arguments(args.begin() + 1, args.end()), {"--text", "--file"}, {"--html"});
  auto templates = filtering::loadTemplates(ctx.files.path(kTemplatesFile));
  // Saved only when done did not throw, that is when the title was found.
  done(filtering::modifyTemplate(templates, name, templateText(opts), opts.flag("--html") ? "html" : "text"));
  filtering::saveTemplates(ctx.files.path(kTemplatesFile), templates);
}

void templatesRemove(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("templates remove takes TITLE");
  auto templates = filtering::loadTemplates(ctx.files.path(kTemplatesFile));
  // Saved only when the deletion was not refused.
  done(filtering::deleteTemplate(templates, args[0]));
  filtering::saveTemplates(ctx.files.path(kTemplatesFile), templates);
}

}  // namespace

std::vector<Command> templateCommands() {
  return {
      {"templates list", "", "one reply template per line: title, kind (html or text) (tabs)", templatesList},
      {"templates show", "TITLE", "the text of the reply template TITLE", templatesShow},
      {"templates add", "TITLE --text TEXT|--file PATH [--html]",
       "adds a reply template; refused when the title is blank or taken", templatesAdd},
      {"templates modify", "TITLE --text TEXT|--file PATH [--html]",
       "replaces the text and kind of the reply template TITLE", templatesModify},
      {"templates remove", "TITLE", "removes the reply template TITLE", templatesRemove},
  };
}

}  // namespace plumeroc::cli
