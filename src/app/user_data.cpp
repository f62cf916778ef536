/*
 * Loads and saves the user's own lists. Each load runs through one wrapper that catches any
 * std::exception from the loader and passes the file's path to the Unreadable callback, so one bad
 * file does not stop the others. The saves catch nothing: a failed write propagates to the caller,
 * and the closing log line is then not written.
 */
#include "app/user_data.h"

#include <exception>

#include "contacts/contact_file.h"
#include "contacts/contacts_texts.h"
#include "filtering/filtering_texts.h"
#include "platform/file_io.h"

namespace plumeroc::app {
namespace {

constexpr std::string_view kTemplatesFile = "reponse.dat";
constexpr std::string_view kAgendaFile = "calendar.dat";
constexpr std::string_view kAntispamFile = "antispam.dat";
constexpr std::string_view kRulesFile = "rule.ovt";

// Each loader throws, and changes nothing, when its file is there but cannot be read.
template <class Step>
void load(const config::ConfigFiles& files, std::string_view file, const UserData::Unreadable& unreadable,
          const Step& step) {
  try {
    step();
  } catch (const std::exception&) {
    unreadable(files.path(file));
  }
}

}  // namespace

void UserData::loadLists(const config::ConfigFiles& files, ActivityLog& log, const Unreadable& unreadable) {
  // Only the templates are checked for their file first; the other loaders are called even when
  // their file is missing, and the two log lines appear only when reponse.dat exists.
  if (platform::fileExists(files.path(kTemplatesFile))) {
    log.logAndShow(filtering::texts::kTemplatesLoadStart);
    load(files, kTemplatesFile, unreadable, [&] { templates_ = filtering::loadTemplates(files.path(kTemplatesFile)); });
    log.logAndShow(filtering::texts::kTemplatesLoadEnd);
  }
  log.logAndShow(contacts::texts::kLoadStart);
  // The address book is filled in place through contacts_, not assigned from a returned list.
  load(files, contacts::kContactFileName, unreadable, [&] { contacts::loadContactFile(files.path(contacts::kContactFileName), contacts_); });
  log.logAndShow(contacts::texts::kLoadEnd);
  load(files, kAgendaFile, unreadable, [&] { agenda_ = contacts::loadCalendar(files.path(kAgendaFile)); });
  // The anti-spam lists are read from the data directory, while a failure is reported with the
  // path of antispam.dat.
  load(files, kAntispamFile, unreadable, [&] { filtering::loadAntispamLists(files.dataDir, antispam_); });
}

void UserData::saveTemplates(const config::ConfigFiles& files, ActivityLog& log) const {
  log.logAndShow(filtering::texts::kTemplatesSaveStart);
  filtering::saveTemplates(files.path(kTemplatesFile), templates_);
  log.logAndShow(filtering::texts::kTemplatesSaveEnd);
}

void UserData::saveContacts(const config::ConfigFiles& files, ActivityLog& log) const {
  log.logAndShow(contacts::texts::kSaveStart);
  contacts::saveContactFile(files.path(contacts::kContactFileName), contacts_);
  log.logAndShow(contacts::texts::kSaveEnd);
}

void UserData::saveAntispam(const config::ConfigFiles& files, ActivityLog& log) const {
  log.logAndShow(filtering::texts::kSaveSpamListsLog);
  // No closing log line follows this save, unlike the templates and the address book.
  filtering::saveAntispamLists(files.dataDir, antispam_);
}

void UserData::loadRules(const config::ConfigFiles& files, const Unreadable& unreadable) {
  // Read apart from loadLists, so the rules can be loaded later than the other lists.
  load(files, kRulesFile, unreadable, [&] { rules_ = filtering::loadRules(files.path(kRulesFile)); });
}

}  // namespace plumeroc::app
