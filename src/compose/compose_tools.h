#pragma once
// The compose window's editing helpers that decide something: the completion lists of the HTML
// source editor, the font sizes and colours of the format band, the "Date + Heure" text, loading
// and saving the body, the background choice.
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::compose {

struct CompletionEntry {
  std::string_view label;
  std::string_view text;
};

enum class CompletionList { Insert, SpecialCharacters, Colours };

// "Insérer", "Caractères speciaux", "Couleurs", in their order.
std::span<const CompletionEntry> completionEntries(CompletionList list);
// The text inserted for a label of a list; empty for an unknown label.
std::string_view completionText(CompletionList list, std::string_view label);
// The labels of "Insérer" that contain the word being typed (letter case ignored), in order;
// all of them for an empty word.
std::vector<std::string> matchingInsertLabels(std::string_view word);

// Which list a character typed in the source editor opens, and after how long (milliseconds):
// a blank "Insérer" after 2 s, "&" the special characters and "#" the colours after 1 s.
struct CompletionTrigger {
  CompletionList list;
  int delayMs;
};
std::optional<CompletionTrigger> completionTriggerFor(char typed);

// The format band's sizes run from 1 to 7 (HTML font sizes); "+" and "-" stay inside.
inline constexpr int kSmallestFontSize = 1;
inline constexpr int kLargestFontSize = 7;
int steppedFontSize(int size, int step);
// Point sizes the visual editor uses for the HTML sizes, and back (the nearest size).
double pointsOfFontSize(int size);
int fontSizeOfPoints(double points);

// "#" and two lower-case hexadecimal digits each for red, green and blue.
std::string colourText(int red, int green, int blue);

// " " + date + " " + time + " " (local time).
std::string dateTimeInsertion(std::time_t now);

// "&Charger du texte" in the visual editor: a text file's lines each followed by "<br>"; an
// HTML file as it is.
std::string loadedBody(std::string_view content, bool textFile);

// The name as "&Enregistrer Sous" saves it: the extension added when the name has none.
std::string withDefaultExtension(std::string_view path, std::string_view extension);

}  // namespace plumeroc::compose
