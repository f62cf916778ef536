/*
 * Supplies the HTML editor's helper data and conversions. It holds three fixed completion lists
 * (insertable HTML snippets, special-character entities and named colours), looked up by list and
 * label, and the typed character that opens each list. It also maps between HTML font sizes and
 * points, formats hex colours and the date-time insertion, turns a loaded file into body HTML, and
 * adds a default extension. The lists are constexpr arrays handed out as spans, so callers view
 * static storage that lasts for the whole program.
 */
#include "compose/compose_tools.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/date_text.h"
#include "text/case.h"

namespace plumeroc::compose {
namespace {

// The placeholder addresses are written out in the texts: a table of views cannot concatenate.
constexpr std::array<CompletionEntry, 21> kInsert = {{
    {"Ins\xE9rer une image",
     "<a href=\"http://www.votre-site.fr\"> <img src=\"http://www.votre-site.fr/image.jpg\" alt=\"votre texte\" "
     "align=middle > </a> "},
    {"Utiliser une image comme arri\xE8re plan",
     "<style type=\"text/css\"> body { background-image: url(http://www.votre-site.fr/image.jpg); } </style> "},
    {"Passer \xE0 la ligne", "<br>"},
    {"Style de texte, couleur et taille", "<FONT size=X color=\"#XXXXXX\"> Votre texte </FONT>"},
    {"En gras", "<B> En Gras </B>"},
    {"En italique", "<I> En italique </I>"},
    {"Soulign\xE9", "<U> Soulign\xE9 </U>"},
    {"Gros", "<BIG> Gros </BIG>"},
    {"Petit", "<SMALL> Petit </SMALL>"},
    {"Exposant", "<SUP> Exposant </SUP>"},
    {"En indice", "<SUB> en indice </SUB>"},
    {"<!-- Commentaire -->", "<!-- Commentaire -->"},
    {"Citation", "<BLOCKQUOTE> Citation </BLOCKQUOTE>"},
    {"Au centre", "<CENTER> Au centre </CENTER>"},
    {"Centre Tag", "<DIV align=center> Centre Tag </DIV> "},
    {"Nouveau paragraphe", "<P align=center> Nouveau paragraphe </P>"},
    {"Trait horizontal", "<HR>"},
    {"Ins\xE9rer un lien", "<A href=\"http://...\">...</A>"},
    {"Ins\xE9rer un lien vers un e-mail", "<A href=\"mailto:...\">...</A>"},
    {"Cr\xE9""er un tableau", "<TABLE  width=\"x%\" border=x cellpadding=x cellspacing=x> </TABLE>"},
    {"Cr\xE9""er cellules et collonnes", "<TR> <TD> Cellule 1 </TD> </TR>"},
}};

// Ten labels, each a single character, with the numeric entity text that is inserted for it.
constexpr std::array<CompletionEntry, 10> kSpecial = {{
    {"\xE9", "&#233;"},
    {"\xEA", "&#234;"},
    {"\"", "&#132;"},
    {"\xE1", "&#225;"},
    {"\xE0", "&#224;"},
    {"\xAB", "&#171;"},
    {"\x91", "&#145;"},
    {"\x92", "&#146;"},
    {"\xA9", "&#169;"},
    {"\xAE", "&#174;"},
}};

// Twelve colour names, each with its "#RRGGBB" text.
constexpr std::array<CompletionEntry, 12> kColours = {{
    {"Blanc", "#FFFFFF"},
    {"Rouge", "#FF0000"},
    {"Vert", "#00FF00"},
    {"Bleu", "#0000FF"},
    {"Bleu fonc\xE9", "#00009C"},
    {"Bleu clair", "#00FFFF"},
    {"Jaune", "#FFFF00"},
    {"Noir", "#000000"},
    {"Orange", "#FF7F00"},
    {"Mauve", "#42426F"},
    {"Marron", "#5C3317"},
    {"Rose", "#FF1CAE"},
}};

// Indexed by font size minus one; pointsOfFontSize and fontSizeOfPoints both read it that way.
constexpr std::array<double, 7> kPoints = {8, 10, 12, 14, 18, 24, 36};

}  // namespace

std::span<const CompletionEntry> completionEntries(CompletionList list) {
  switch (list) {
    case CompletionList::Insert:
      return kInsert;
    case CompletionList::SpecialCharacters:
      return kSpecial;
    case CompletionList::Colours:
      return kColours;
  }
  // Reached only for a value outside the three enumerators, which then gives an empty span.
  return {};
}

std::string_view completionText(CompletionList list, std::string_view label) {
  // Case-sensitive. The first matching label wins, and an unknown label gives an empty view.
  for (const auto& entry : completionEntries(list))
    if (entry.label == label) return entry.text;
  return {};
}

std::vector<std::string> matchingInsertLabels(std::string_view word) {
  std::vector<std::string> labels;
  for (const auto& entry : kInsert)
    if (word.empty() || text::findIgnoreCase(entry.label, word) != std::string_view::npos)
      labels.emplace_back(entry.label);
  return labels;
}

std::optional<CompletionTrigger> completionTriggerFor(char typed) {
  switch (typed) {
    case ' ':
      // The number carried with each list is 2000 for the insert list and 1000 for the other two.
      return CompletionTrigger{CompletionList::Insert, 2000};
    case '&':
      return CompletionTrigger{CompletionList::SpecialCharacters, 1000};
    case '#':
      return CompletionTrigger{CompletionList::Colours, 1000};
    default:
      return std::nullopt;
  }
}

int steppedFontSize(int size, int step) {
  const int next = size + step;
  // A step that would leave the range keeps the old size and is not clamped.
  if (next < kSmallestFontSize || next > kLargestFontSize) return size;
  return next;
}

double pointsOfFontSize(int size) {
  // Clamping before indexing keeps the index inside kPoints.
  if (size < kSmallestFontSize) size = kSmallestFontSize;
  if (size > kLargestFontSize) size = kLargestFontSize;
  return kPoints[static_cast<std::size_t>(size - 1)];
}

int fontSizeOfPoints(double points) {
  int best = 1;
  for (int size = 1; size <= kLargestFontSize; ++size)
    if (std::fabs(kPoints[static_cast<std::size_t>(size - 1)] - points) <
        std::fabs(kPoints[static_cast<std::size_t>(best - 1)] - points))
      best = size;
  return best;
}

std::string colourText(int red, int green, int blue) {
  // Each component is clamped to 0..255, so -5 gives "00" and 300 gives "ff". The hex digits are
  // lowercase. The 8 bytes hold '#', six digits and the terminating null.
  const auto clamp = [](int v) { return static_cast<unsigned>(v < 0 ? 0 : v > 255 ? 255 : v); };
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", clamp(red), clamp(green), clamp(blue));
  return out;
}

std::string dateTimeInsertion(std::time_t now) { return " " + platform::dateText(now) + " "; }

std::string loadedBody(std::string_view content, bool textFile) {
  // Content that is not a text file is returned unchanged.
  if (!textFile) return std::string(content);
  std::string out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = content.size();
    out.append(content.substr(start, end - start));
    out += "<br>";
    if (end == content.size()) break;
    // A CR LF pair counts as one break, and a lone CR or LF as one. For example, "a\r\nb\n" gives
    // "a<br>\r\nb<br>", and empty content gives "<br>".
    start = end + (content.substr(end, 2) == "\r\n" ? 2 : 1);
    if (start == content.size()) break;  // the last line's end adds no empty line
    out += "\r\n";
  }
  return out;
}

std::string withDefaultExtension(std::string_view path, std::string_view extension) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Only the last component is checked, so "d.x/name" gets the extension. A name such as
  // ".profile" counts as already having one. The extension is appended exactly as given.
  if (name.find('.') != std::string_view::npos) return std::string(path);
  return std::string(path) + std::string(extension);
}

}  // namespace plumeroc::compose
