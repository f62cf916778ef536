/*
 * Reads and writes reply templates as marker-delimited records, and applies the manager's add,
 * modify and delete rules to a list in memory. parseTemplates walks the lines with a four-state
 * machine and collects each part in one buffer until that part's closing marker.
 * serializeTemplates writes the same layout back, and loadTemplates and saveTemplates tie both to
 * a file. The editing functions find their template through findTemplate, so titles are matched
 * without regard to case.
 */
#include "filtering/reply_templates.h"

#include <system_error>

#include "filtering/filtering_texts.h"
#include "platform/file_io.h"
#include "text/case.h"
#include "text/lines.h"

namespace plumeroc::filtering {
namespace {

// The cap handed to the file read: 64 << 20 bytes, that is 64 MiB.
constexpr std::size_t kMaxTemplateFile = std::size_t{64} << 20;

// Which part of a record the next line belongs to; Outside skips lines until a start marker.
enum class Reading { Outside, Title, Text, Kind };

// Joined with LF after every line, then trimmed.
std::string finish(const std::string& joined) { return std::string(text::trim(joined)); }

}  // namespace

TemplateList parseTemplates(std::string_view bytes) {
  TemplateList templates;
  Reading state = Reading::Outside;
  std::string part;
  ReplyTemplate current;
  for (const auto& line : text::splitLines(bytes)) {
    switch (state) {
      case Reading::Outside:
        // Any line other than an exact start marker is ignored here, so text between records is
        // dropped.
        if (line == kTemplateStart) {
          state = Reading::Title;
          part.clear();
          current = {};
        }
        break;
      case Reading::Title:
        if (line == kTemplateTitleEnd) {
          current.title = finish(part);
          part.clear();
          state = Reading::Text;
        } else {
          // Each line gets its own LF, so the title lines "a" and "b" become "a\nb\n", which
          // finish trims to "a\nb".
          part += line + "\n";
        }
        break;
      case Reading::Text:
        if (line == kTemplateTextEnd) {
          current.text = finish(part);
          part.clear();
          state = Reading::Kind;
        } else {
          part += line + "\n";
        }
        break;
      case Reading::Kind:
        if (line == kTemplateRecordEnd) {
          current.kind = finish(part);
          templates.push_back(std::move(current));
          current = {};
          state = Reading::Outside;
        } else {
          part += line + "\n";
        }
        break;
    }
  }
  // A cut record: keep the title and what was read after it.
  if (state == Reading::Text) {
    current.text = finish(part);
    templates.push_back(std::move(current));
  } else if (state == Reading::Kind) {
    current.kind = finish(part);
    templates.push_back(std::move(current));
  }
  return templates;
}

std::string serializeTemplates(const TemplateList& templates) {
  std::vector<std::string> lines;
  for (const auto& t : templates) {
    lines.emplace_back(kTemplateStart);
    lines.push_back(t.title);
    lines.emplace_back(kTemplateTitleEnd);
    // The text is split back into lines so that joinLines ends each with CR LF. On reading, finish
    // trims the text, so its leading and trailing blanks do not survive a save and reload.
    for (auto& l : text::splitLines(t.text)) lines.push_back(std::move(l));
    lines.emplace_back(kTemplateTextEnd);
    lines.push_back(t.kind);
    lines.emplace_back(kTemplateRecordEnd);
  }
  return text::joinLines(lines);
}

TemplateList loadTemplates(std::string_view path) {
  // Checked first so that a missing file gives an empty list instead of the exception below.
  if (!platform::fileExists(path)) return {};
  const auto bytes = platform::readFile(path, kMaxTemplateFile);
  if (!bytes) throw std::system_error(std::make_error_code(std::errc::io_error), "cannot read " + std::string(path));
  return parseTemplates(*bytes);
}

void saveTemplates(std::string_view path, const TemplateList& templates) {
  platform::writeFileAtomically(path, serializeTemplates(templates));
}

std::optional<std::size_t> findTemplate(const TemplateList& templates, std::string_view title) {
  for (std::size_t i = 0; i < templates.size(); ++i)
    if (text::equalsIgnoreCase(templates[i].title, title)) return i;
  return std::nullopt;
}

std::optional<std::string_view> addTemplate(TemplateList& templates, ReplyTemplate added) {
  // Blankness is judged on the trimmed title, but the duplicate check compares the title as given.
  if (text::trim(added.title).empty() || findTemplate(templates, added.title)) return texts::kTemplateTitleRefused;
  templates.push_back(std::move(added));
  return std::nullopt;
}

std::optional<std::string_view> modifyTemplate(TemplateList& templates, std::string_view title, std::string text,
                                               std::string kind) {
  const auto i = findTemplate(templates, title);
  if (!i) return texts::kTemplateTitleUnknown;
  // The title is kept, so a modify cannot make two templates share a title.
  templates[*i].text = std::move(text);
  templates[*i].kind = std::move(kind);
  return std::nullopt;
}

std::optional<std::string_view> deleteTemplate(TemplateList& templates, std::string_view title) {
  const auto i = findTemplate(templates, title);
  if (!i) return texts::kTemplateTitleUnknown;
  // findTemplate returns the first match, so only that template is removed.
  templates.erase(templates.begin() + static_cast<std::ptrdiff_t>(*i));
  return std::nullopt;
}

}  // namespace plumeroc::filtering
