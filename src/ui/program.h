#pragma once
// The desktop program from its entry to its end: one instance per user (a later launch hands
// its request to the running one), the splash, the registry values, the data directory, the
// main window's first showing and the message loop.
#include <functional>

namespace plumeroc::ui {

class MainWindow;

// Returns the exit code. afterStart, when given, runs once the main window is up (the
// screenshot tool drives the windows from there).
int runPlumeroc(int argc, char** argv, std::function<void(MainWindow&)> afterStart = {});

}  // namespace plumeroc::ui
