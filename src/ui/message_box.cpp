#include "ui/message_box.h"

#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

int showBox(QWidget* parent, std::string_view caption, std::string_view text, QMessageBox::Icon icon,
            QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, qs(caption), qs(text), buttons, parent);
  box.setObjectName("plumerocMessageBox");
  return box.exec();
}

}  // namespace

void inform(QWidget* parent, std::string_view caption, std::string_view text, QMessageBox::Icon icon) {
  showBox(parent, caption, text, icon, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, std::string_view caption, std::string_view text, QMessageBox::Icon icon) {
  return showBox(parent, caption, text, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace plumeroc::ui
