#include "app/agenda_alert.h"

namespace plumeroc::app {

std::optional<contacts::Note> agendaAlert(Application& app, std::time_t now) {
  const auto index = contacts::alertNote(app.userData().agenda(), now);
  if (!index) return std::nullopt;
  return app.userData().agenda()[*index];
}

void dismissAgendaAlert(Application& app, std::time_t now) {
  if (!contacts::dismissAlert(app.userData().agenda(), now)) return;
  try {
    contacts::saveCalendar(app.config().files().path("calendar.dat"), app.userData().agenda());
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
  }
}

}  // namespace plumeroc::app
