#include "ui/plumeroc_application.h"

#include <exception>

#include "ui/error_box.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

PlumerocApplication::PlumerocApplication(int& argc, char** argv)
    : QApplication(argc, argv), support_(kDefaultSupportAddress) {}

bool PlumerocApplication::notify(QObject* receiver, QEvent* event) {
  std::string message;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = texts::kUnknownError;
  }
  // The box runs its own loop; an error raised while it is shown must not open a second one.
  if (!reporting_) {
    reporting_ = true;
    GestionErreur(activeWindow(), message, support_);
    reporting_ = false;
  }
  return false;
}

}  // namespace plumeroc::ui
