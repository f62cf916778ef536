#include "app/user_data.h"

#include <exception>

#include "contacts/contact_file.h"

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

void UserData::loadLists(const config::ConfigFiles& files, const Unreadable& unreadable) {
  load(files, kTemplatesFile, unreadable, [&] { templates_ = filtering::loadTemplates(files.path(kTemplatesFile)); });
  load(files, contacts::kContactFileName, unreadable, [&] { contacts::loadContactFile(files.path(contacts::kContactFileName), contacts_); });
  load(files, kAgendaFile, unreadable, [&] { agenda_ = contacts::loadCalendar(files.path(kAgendaFile)); });
  load(files, kAntispamFile, unreadable, [&] { filtering::loadAntispamLists(files.dataDir, antispam_); });
}

void UserData::loadRules(const config::ConfigFiles& files, const Unreadable& unreadable) {
  load(files, kRulesFile, unreadable, [&] { rules_ = filtering::loadRules(files.path(kRulesFile)); });
}

}  // namespace plumeroc::app
