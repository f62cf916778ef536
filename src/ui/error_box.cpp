/*
 * Builds the text of the box for unexpected errors from the message, fixed steps and a support
 * address, and shows it as an information box.
 */
#include "ui/error_box.h"

#include "text/case.h"
#include "ui/message_box.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

// A missing, blank or unreadable registry value, or any exception from the read, gives the default
// address; otherwise the value is returned trimmed.
std::string supportAddress(const platform::RegistryStore& registry) {
  try {
    const auto value = registry.read(platform::kProgramRegistryKey, "support");
    if (value && !text::trim(*value).empty()) return std::string(text::trim(*value));
  } catch (...) {
    // An unreadable store leaves the default.
  }
  return std::string(kDefaultSupportAddress);
}

std::string errorReportText(std::string_view errorMessage, std::string_view supportAddress) {
  std::string text;
  text += texts::kErrorName;
  text += errorMessage;
  text += "\r\n";
  text += texts::kErrorStep1;
  text += "\r\n";
  text += texts::kErrorStep2;
  text += "\r\n";
  text += supportAddress;
  text += "\r\n";
  text += texts::kErrorThanks;
  return text;
}

void showErrorBox(QWidget* parent, std::string_view errorMessage, std::string_view supportAddress) {
  inform(parent, texts::kErrorCaption, errorReportText(errorMessage, supportAddress), QMessageBox::Information);
}

}  // namespace plumeroc::ui
