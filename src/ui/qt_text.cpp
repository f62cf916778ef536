/*
 * Converts between the program's cp1252 strings and QString through UTF-16, each direction using
 * the text library's conversions.
 */
#include "ui/qt_text.h"

#include "text/cp1252.h"

namespace plumeroc::ui {

QString qs(std::string_view cp1252) {
  const std::u16string utf16 = text::cp1252ToUtf16(cp1252);
  return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string cp(const QString& text) {
  return text::utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                 static_cast<std::size_t>(text.size())));
}

}  // namespace plumeroc::ui
