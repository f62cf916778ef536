#pragma once
// The user's own lists, beside the configuration: the reply templates, the address book, the
// agenda, the anti-spam lists and the filter rules. Loaded once at start-up; each window that
// changes one saves it itself. Knows nothing of the lists on screen or of the transfers.
#include <functional>
#include <string>
#include <string_view>

#include "app/activity_log.h"
#include "app/observers.h"
#include "config/configuration.h"
#include "contacts/agenda.h"
#include "contacts/contact_book.h"
#include "filtering/antispam_lists.h"
#include "filtering/filter_rules.h"
#include "filtering/reply_templates.h"

namespace plumeroc::app {

class UserData {
 public:
  // Told the path of a file that is there but cannot be read; the list keeps what it had.
  using Unreadable = std::function<void(std::string_view path)>;

  // reponse.dat, carnadr.dat, calendar.dat and the anti-spam lists, in that order; the templates
  // (when their file is there) and the address book between their log lines.
  void loadLists(const config::ConfigFiles& files, ActivityLog& log, const Unreadable& unreadable);
  // rule.ovt: read last at start-up, once the lists are on screen.
  void loadRules(const config::ConfigFiles& files, const Unreadable& unreadable);

  // The saves, each after its log line and, for the templates and the address book, before its
  // closing one. Throw std::system_error when the file cannot be written (no closing line then).
  void saveTemplates(const config::ConfigFiles& files, ActivityLog& log) const;
  void saveContacts(const config::ConfigFiles& files, ActivityLog& log) const;
  void saveAntispam(const config::ConfigFiles& files, ActivityLog& log) const;
  // Whoever changes the address book tells it here, so that every window showing contacts (the
  // compose window's completion and menus, the address book) shows the change at once.
  struct ContactsChange {};
  void contactsChanged() const { contactObservers_.notify({}); }
  int subscribeContacts(Observers<ContactsChange>::Observer observer) {
    return contactObservers_.subscribe(std::move(observer));
  }
  void unsubscribeContacts(int id) { contactObservers_.unsubscribe(id); }

  filtering::TemplateList& templates() { return templates_; }
  contacts::ContactBook& contacts() { return contacts_; }
  const contacts::ContactBook& contacts() const { return contacts_; }
  contacts::NoteList& agenda() { return agenda_; }
  filtering::AntispamLists& antispam() { return antispam_; }
  filtering::RuleList& rules() { return rules_; }

 private:
  filtering::TemplateList templates_;
  contacts::ContactBook contacts_;
  contacts::NoteList agenda_;
  filtering::AntispamLists antispam_;
  filtering::RuleList rules_;
  Observers<ContactsChange> contactObservers_;
};

}  // namespace plumeroc::app
