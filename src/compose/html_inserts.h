#pragma once
// What the link and table dialogs insert into an HTML document.
#include <array>
#include <string>
#include <string_view>

namespace plumeroc::compose {

// The colours of the table dialog's lists, in their order ("Blanche" ... "Rose").
inline constexpr std::array<std::string_view, 7> kTableColourCodes{
    "#FFFFFF", "#00CC00", "#0099FF", "#FF0000", "#FFCC00", "#000000", "#FF00FF"};
// The widths of "Occupation", in their order ("10 %" ... "100 %").
inline constexpr std::array<int, 5> kTableWidths{10, 20, 50, 70, 100};

struct TableParameters {
  int rows = 3;
  int columns = 2;
  int border = 1;         // 0 "Aucune", 1 "Normal", 2 "Grasse"
  int borderColour = 5;   // index into kTableColourCodes ("Noir")
  int width = 2;          // index into kTableWidths ("50 %")
  int fill = 0;           // index into kTableColourCodes ("Blanche")
  std::string caption = "Titre du tableau";
};

// `width=50% border="1" bordercolor="#000000"`.
std::string tableAttributes(const TableParameters& table);
// ` bgColor="#FFFFFF"`.
std::string cellAttributes(const TableParameters& table);
// The whole table: the caption, then rows of empty cells with the attributes above; rows and
// columns from 1 to kMaxTableSide. The caption is escaped.
std::string tableHtml(const TableParameters& table);

inline constexpr int kMaxTableSide = 100;

// A link around text (the address itself when text is empty); both escaped.
std::string linkHtml(std::string_view address, std::string_view text);

}  // namespace plumeroc::compose
