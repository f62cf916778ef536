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

}  // namespace plumeroc::ui
