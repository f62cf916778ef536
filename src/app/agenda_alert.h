#pragma once
// The agenda timer's alert: the note of today, and its dismissal, which saves calendar.dat.
#include <ctime>
#include <optional>

#include "app/application.h"
#include "contacts/agenda.h"

namespace plumeroc::app {

// The note to show at this agenda tick, if any.
std::optional<contacts::Note> agendaAlert(Application& app, std::time_t now);
// "Ne plus afficher cette alerte !": today's note is removed and the agenda saved (a failed save
// is logged; the note stays gone from memory, as the window shows).
void dismissAgendaAlert(Application& app, std::time_t now);

}  // namespace plumeroc::app
