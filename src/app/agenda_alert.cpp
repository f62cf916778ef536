/*
 * Turns the agenda's alert index into a copy of that note, and saves the agenda only when a
 * dismissal actually removed one.
 */
#include "app/agenda_alert.h"

#include "app/user_lists.h"

namespace plumeroc::app {

std::optional<contacts::Note> agendaAlert(Application& app, std::time_t now) {
  const auto index = contacts::alertNote(app.userData().agenda(), now);
  if (!index) return std::nullopt;
  return app.userData().agenda()[*index];
}

void dismissAgendaAlert(Application& app, std::time_t now) {
  if (contacts::dismissAlert(app.userData().agenda(), now)) saveAgenda(app);
}

}  // namespace plumeroc::app
