#pragma once
// The saves of the address book and the agenda made by their windows when they close (and by
// the alert's dismissal). A failed save is logged and shown; the lists stay as they are.
namespace plumeroc::app {

class Application;

void saveAddressBook(Application& app);
void saveAgenda(Application& app);

}  // namespace plumeroc::app
