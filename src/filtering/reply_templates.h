#pragma once
// Reply templates ("Réponses personnalisées", reponse.dat): prepared answers the compose window
// offers, with the manager's rules for adding, changing and deleting them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::filtering {

struct ReplyTemplate {
  std::string title;  // unique; also the reply's subject
  std::string text;   // lines joined by LF
  std::string kind;   // "html" or "text"

  bool operator==(const ReplyTemplate&) const = default;
};

using TemplateList = std::vector<ReplyTemplate>;

// The record markers of reponse.dat (cp1252).
inline constexpr std::string_view kTemplateStart = "ggfjksnjkem^*$^*$^\xF9^^*$^$\xF9";
inline constexpr std::string_view kTemplateTitleEnd = "\xA3*$!\xA8%^()=\xE0)*\xF9%\xA3\xA8*\xF9$\xA8\xB5\xF9\xA8$\xF9*";
inline constexpr std::string_view kTemplateTextEnd = "\xA3*$!\xA8%^\xA8*\xF9$\xA8\xB5\xF9\xA8$\xF9*";
inline constexpr std::string_view kTemplateRecordEnd = "\xA3*$!\xA8%^\xA8*\xF9$\xA8\xB5\xF9\xA8$\xF9*256";

// Lines up to a start marker are skipped; then the title lines (up to the title marker), the text
// lines (up to the text marker) and the kind lines (up to the record marker), each joined with LF
// after every line and trimmed. A record cut by the end of the file keeps what it has, once its
// title is complete.
TemplateList parseTemplates(std::string_view bytes);
// Per template: start marker, title, title marker, the text's lines, text marker, kind, record
// marker; lines end with CR LF.
std::string serializeTemplates(const TemplateList& templates);
// A missing file gives no templates; one that cannot be read throws std::system_error.
TemplateList loadTemplates(std::string_view path);
void saveTemplates(std::string_view path, const TemplateList& templates);

std::optional<std::size_t> findTemplate(const TemplateList& templates, std::string_view title);

// The manager's actions; each returns the refusal message, or nothing when done.
// Add: refused when the title is blank or already present (without regard to case).
std::optional<std::string_view> addTemplate(TemplateList& templates, ReplyTemplate added);
// Modify: replaces the text and kind of the template of that title.
std::optional<std::string_view> modifyTemplate(TemplateList& templates, std::string_view title, std::string text,
                                               std::string kind);
std::optional<std::string_view> deleteTemplate(TemplateList& templates, std::string_view title);

}  // namespace plumeroc::filtering
