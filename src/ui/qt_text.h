#pragma once
// The one crossing between the program's cp1252 strings and Qt's UTF-16 strings.
#include <QString>
#include <string>
#include <string_view>

namespace plumeroc::ui {

QString qs(std::string_view cp1252);
// Characters without a cp1252 form become '?'.
std::string cp(const QString& text);

}  // namespace plumeroc::ui
