/*
 * Sets a window's opacity from the settings: clamped level divided by 255 when transparency is on,
 * otherwise fully opaque.
 */
#include "ui/window_opacity.h"

#include <QWidget>
#include <algorithm>

namespace plumeroc::ui {

void applyTransparency(QWidget& window, const config::Settings& settings) {
  const int opacity = std::clamp(settings.opacity, 1, 255);
  window.setWindowOpacity(settings.useTransparency ? opacity / 255.0 : 1.0);
}

}  // namespace plumeroc::ui
