/*
 * Builds the HTML text that the table and link dialogs insert. Every text the user types goes
 * through the escaping helper, and every list index from the table dialog is clamped into its
 * array, so an out-of-range choice still yields one of the listed values.
 */
#include "compose/html_inserts.h"

#include <algorithm>

namespace plumeroc::compose {
namespace {

// Replaces the four characters that would start markup or end an attribute value; for example `Q&A
// <1>` becomes `Q&amp;A &lt;1&gt;`.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Clamps the index to 0..N-1 before indexing: with kTableWidths, index 7 gives 100 and index -1
// gives 10.
template <std::size_t N, typename T>
const T& pick(const std::array<T, N>& values, int index) {
  return values[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

}  // namespace

std::string tableAttributes(const TableParameters& table) {
  return "width=" + std::to_string(pick(kTableWidths, table.width)) + "% border=\"" +
         std::to_string(std::clamp(table.border, 0, 2)) + "\" bordercolor=\"" +
         std::string(pick(kTableColourCodes, table.borderColour)) + "\"";
}

std::string cellAttributes(const TableParameters& table) {
  return " bgColor=\"" + std::string(pick(kTableColourCodes, table.fill)) + "\"";
}

std::string tableHtml(const TableParameters& table) {
  std::string out = "<TABLE " + tableAttributes(table) + ">";
  if (!table.caption.empty()) out += "<CAPTION>" + escaped(table.caption) + "</CAPTION>";
  // The cell text is built once and repeated; asking for 0 rows and 500 columns yields 1 row of
  // 100 cells.
  const std::string cell = "<TD" + cellAttributes(table) + ">&nbsp;</TD>";
  for (int r = 0; r < std::clamp(table.rows, 1, kMaxTableSide); ++r) {
    out += "<TR>";
    for (int c = 0; c < std::clamp(table.columns, 1, kMaxTableSide); ++c) out += cell;
    out += "</TR>";
  }
  return out + "</TABLE>";
}

std::string linkHtml(std::string_view address, std::string_view text) {
  // An empty text falls back to the address, so the address becomes the visible text as well as
  // the href.
  return "<A href=\"" + escaped(address) + "\">" + escaped(text.empty() ? address : text) + "</A>";
}

}  // namespace plumeroc::compose
