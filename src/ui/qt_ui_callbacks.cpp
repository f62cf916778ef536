#include "ui/qt_ui_callbacks.h"

#include "ui/message_box.h"

namespace plumeroc::ui {

void QtUiCallbacks::setWindow(QWidget* window, std::function<void()> showAttention) {
  window_ = window;
  showAttention_ = std::move(showAttention);
}

app::Answer QtUiCallbacks::ask(std::string_view caption, std::string_view text, app::MessageIcon icon,
                               app::MessageButtons buttons) {
  if (buttons == app::MessageButtons::Ok) {
    ui::inform(window_, caption, text, boxIcon(icon));
    return app::Answer::Ok;
  }
  return askYesNo(window_, caption, text, boxIcon(icon)) ? app::Answer::Yes : app::Answer::No;
}

void QtUiCallbacks::inform(std::string_view caption, std::string_view text, app::MessageIcon icon) {
  ui::inform(window_, caption, text, boxIcon(icon));
}

void QtUiCallbacks::showAttention() {
  if (showAttention_) showAttention_();
}

}  // namespace plumeroc::ui
