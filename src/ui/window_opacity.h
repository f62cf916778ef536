#pragma once
// The transparency settings every secondary window applies when it is shown.
#include "config/settings.h"

class QWidget;

namespace plumeroc::ui {

// "usetransp" on: the window's opacity is "transp" / 255; off: opaque.
void applyTransparency(QWidget& window, const config::Settings& settings);

}  // namespace plumeroc::ui
