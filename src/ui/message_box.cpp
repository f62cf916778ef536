/*
 * Turns the core's icon and button choices into modal QMessageBox dialogs. boxIcon maps the icon,
 * showBox builds and runs the box, and inform, askYesNo and WindowBoxes are thin entry points over
 * it.
 */
#include "ui/message_box.h"

#include "ui/qt_text.h"

namespace plumeroc::ui {

QMessageBox::Icon boxIcon(app::MessageIcon icon) {
  switch (icon) {
    case app::MessageIcon::Information:
      return QMessageBox::Information;
    case app::MessageIcon::Warning:
      return QMessageBox::Warning;
    case app::MessageIcon::Error:
      return QMessageBox::Critical;
    case app::MessageIcon::Question:
      return QMessageBox::Question;
    case app::MessageIcon::None:
      break;
  }
  // Reached for MessageIcon::None and for any value the switch does not list.
  return QMessageBox::NoIcon;
}

namespace {

int showBox(QWidget* parent, std::string_view caption, std::string_view text, QMessageBox::Icon icon,
            QMessageBox::StandardButtons buttons) {
  // A carriage return alone breaks the line, as it always has in the program's boxes.
  QString shown = qs(text);
  // For example, "a\rb" becomes "a\nb" and a trailing "\r" becomes "\n", while "a\r\nb" is left
  // unchanged.
  for (qsizetype i = 0; i < shown.size(); ++i)
    if (shown[i] == u'\r' && (i + 1 == shown.size() || shown[i + 1] != u'\n')) shown[i] = u'\n';
  QMessageBox box(icon, qs(caption), shown, buttons, parent);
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

app::Answer WindowBoxes::ask(std::string_view caption, std::string_view text, app::MessageIcon icon,
                             app::MessageButtons buttons) {
  // Only MessageButtons::Ok gives an OK box, which always answers Ok; every other button set is
  // shown as Yes and No.
  if (buttons == app::MessageButtons::Ok) {
    ui::inform(parent_, caption, text, boxIcon(icon));
    return app::Answer::Ok;
  }
  return askYesNo(parent_, caption, text, boxIcon(icon)) ? app::Answer::Yes : app::Answer::No;
}

void WindowBoxes::inform(std::string_view caption, std::string_view text, app::MessageIcon icon) {
  ui::inform(parent_, caption, text, boxIcon(icon));
}

}  // namespace plumeroc::ui
