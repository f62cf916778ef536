#pragma once
// The program's modal boxes: a French caption, a text and an icon, as every window shows them.
#include <QMessageBox>
#include <string_view>

#include "app/ui_callbacks.h"

namespace plumeroc::ui {

// The box icon of the core's message icon.
QMessageBox::Icon boxIcon(app::MessageIcon icon);

void inform(QWidget* parent, std::string_view caption, std::string_view text, QMessageBox::Icon icon);
// Yes/No; true for Yes.
bool askYesNo(QWidget* parent, std::string_view caption, std::string_view text, QMessageBox::Icon icon);

// The core's questions and messages as boxes in front of one window (no parent: centred on the
// screen).
class WindowBoxes final : public app::UiCallbacks {
 public:
  explicit WindowBoxes(QWidget* parent) : parent_(parent) {}
  app::Answer ask(std::string_view caption, std::string_view text, app::MessageIcon icon,
                  app::MessageButtons buttons) override;
  void inform(std::string_view caption, std::string_view text, app::MessageIcon icon) override;

 private:
  QWidget* parent_;
};

}  // namespace plumeroc::ui
