#pragma once
// The box every unexpected error ends in ("Erreur Trouvée !"): the program shows it and goes on
// with the next event; nothing is logged or written.
#include <string>
#include <string_view>

#include "platform/registry_store.h"

class QWidget;

namespace plumeroc::ui {

// Where users send their reports, unless the program's registry values name another
// (value "support" under the program's key).
inline constexpr std::string_view kDefaultSupportAddress = "support@plumeroc.org";
std::string supportAddress(const platform::RegistryStore& registry);

std::string errorReportText(std::string_view errorMessage, std::string_view supportAddress);

void showErrorBox(QWidget* parent, std::string_view errorMessage, std::string_view supportAddress);

}  // namespace plumeroc::ui
