#include "ui/window_opacity.h"

#include <QWidget>
#include <algorithm>

namespace plumeroc::ui {

void applyTransparency(QWidget& window, const config::Settings& settings) {
  const int transp = std::clamp(settings.transp, 1, 255);
  window.setWindowOpacity(settings.usetransp ? transp / 255.0 : 1.0);
}

}  // namespace plumeroc::ui
