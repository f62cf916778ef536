/*
 * Wraps two saves so that a failure is written to the log and shown instead of reaching the
 * calling window.
 */
#include "app/user_lists.h"

#include <exception>

#include "app/application.h"
#include "contacts/agenda.h"

namespace plumeroc::app {

void saveAddressBook(Application& app) {
  try {
    app.userData().saveContacts(app.config().files(), app.log());
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
  }
}

void saveAgenda(Application& app) {
  try {
    // Uses the same file name as the agenda load in user_data.cpp; the two have to match.
    contacts::saveCalendar(app.config().files().path("calendar.dat"), app.userData().agenda());
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
  }
}

}  // namespace plumeroc::app
