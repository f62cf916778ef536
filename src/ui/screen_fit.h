#pragma once
// Windows open whole on the screen they appear on, small laptop screens (1366x768) included: a
// window larger than the free area of its screen (the screen less the desktop's panels) is made
// smaller, and one the program or Qt placed partly outside is moved in. Windows the desktop places
// itself are only made small enough. Done for every framed window each time it is shown.
#include <QApplication>
#include <QWidget>

namespace plumeroc::ui {

void fitOnScreen(QWidget& window);

// Installs the event filter that fits every framed window as it is shown.
void keepWindowsOnScreen(QApplication& application);

}  // namespace plumeroc::ui
