#include "app/user_lists.h"

#include <exception>

#include "app/application.h"
#include "contacts/contact_file.h"

namespace plumeroc::app {

void saveAddressBook(Application& app) {
  try {
    contacts::saveContactFile(app.config().files().path(contacts::kContactFileName), app.userData().contacts());
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
  }
}

void saveAgenda(Application& app) {
  try {
    contacts::saveCalendar(app.config().files().path("calendar.dat"), app.userData().agenda());
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
  }
}

}  // namespace plumeroc::app
