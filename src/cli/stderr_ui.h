#pragma once
// The message boxes of a headless command: what the program would show goes to stderr, and every
// question is answered No (nobody is there to answer it).
#include <iostream>
#include <string>
#include <string_view>

#include "app/ui_callbacks.h"
#include "cli/cli_command.h"

namespace plumeroc::cli {

class StderrUi final : public app::UiCallbacks {
 public:
  app::Answer ask(std::string_view caption, std::string_view text, app::MessageIcon, app::MessageButtons) override {
    inform(caption, text, app::MessageIcon::None);
    return app::Answer::No;
  }
  void inform(std::string_view caption, std::string_view text, app::MessageIcon) override {
    printLine(std::cerr, std::string(caption) + " : " + std::string(text));
  }
};

}  // namespace plumeroc::cli
