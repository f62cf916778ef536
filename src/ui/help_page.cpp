/*
 * Reads the help address from the registry and falls back to the default when the value is
 * missing, blank or unreadable. openHelp then checks the scheme before opening the address.
 */
#include "ui/help_page.h"

#include <QDesktopServices>
#include <QUrl>

#include "text/case.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {

std::string helpAddress(const platform::RegistryStore& registry) {
  try {
    const auto value = registry.read(platform::kProgramRegistryKey, "aide");
    // A value made only of spaces counts as unset; any other value is returned trimmed.
    if (value && !text::trim(*value).empty()) return std::string(text::trim(*value));
  } catch (...) {
    // An unreadable store leaves the default.
  }
  return std::string(kDefaultHelpAddress);
}

void openHelp(std::string_view programDir) {
  QUrl url(qs(helpAddress(platform::RegistryStore::forProgramDirectory(programDir))));
  if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")))
    url = QUrl(qs(kDefaultHelpAddress));
  QDesktopServices::openUrl(url);
}

}  // namespace plumeroc::ui
