#include "config/settings.h"

#include <array>

#include "text/case.h"

namespace plumeroc::config {
namespace {

using S = Settings;
using Fallback = std::optional<std::variant<int, bool, std::string_view>>;
constexpr Fallback kCurrent = std::nullopt;

const std::array kKeys = {
    SettingKey{"GENERAL", "ENVOIE", &S::envoie, kCurrent},
    SettingKey{"GENERAL", "RECOIS", &S::recois, kCurrent},
    SettingKey{"GENERAL", "Wwindows", &S::wwindows, kCurrent},
    SettingKey{"GENERAL", "MODEBULLE", &S::modeBulle, kCurrent},
    SettingKey{"GENERAL", "tabplat", &S::tabplat, kCurrent},
    SettingKey{"SMTP", "Serveur", &S::smtpServeur, kCurrent},
    SettingKey{"SMTP", "Port", &S::smtpPort, kCurrent},
    SettingKey{"SMTP", "Type", &S::smtpType, kCurrent},
    SettingKey{"SMTP", "Username", &S::smtpUsername, kCurrent},
    SettingKey{"SMTP", "Password", &S::smtpPassword, kCurrent, ScrambledWith::None, true},
    SettingKey{"SMTP", "Nom", &S::smtpNom, kCurrent},
    SettingKey{"SMTP", "Email", &S::smtpEmail, kCurrent},
    SettingKey{"NOTIF", "Systray", &S::notifSystray, kCurrent},
    SettingKey{"NOTIF", "POPUP", &S::notifPopup, kCurrent},
    SettingKey{"NOTIF", "Bandeau", &S::notifBandeau, kCurrent},
    SettingKey{"NOTIF", "html", &S::notifHtml, kCurrent},
    SettingKey{"SIGNATURE", "html", &S::signatureHtml, kCurrent},
    SettingKey{"NOTIF", "WAV", &S::notifWav, kCurrent},
    SettingKey{"NOTIF", "BMP", &S::notifBmp, kCurrent},
    SettingKey{"NOTIF", "Wavfile", &S::notifWavfile, kCurrent},
    SettingKey{"NOTIF", "Bmpfile", &S::notifBmpfile, kCurrent},
    SettingKey{"secure", "mailpass", &S::mailpass, kCurrent, ScrambledWith::Secure, true},
    SettingKey{"secure", "mailprotect", &S::mailprotect, kCurrent},
    SettingKey{"secure", "openpass", &S::openpass, kCurrent, ScrambledWith::Secure, true},
    SettingKey{"secure", "openprotect", &S::openprotect, kCurrent},
    SettingKey{"PLUS", "OPtion1", &S::option1, kCurrent},
    SettingKey{"PLUS", "Pres1", &S::pres1, kCurrent},
    SettingKey{"PLUS", "Pres2", &S::pres2, kCurrent},
    SettingKey{"PLUS", "AUTO", &S::autoRetrieve, kCurrent},
    SettingKey{"PLUS", "ATT", &S::att, kCurrent},
    SettingKey{"PLUS", "LOG", &S::log, kCurrent},
    SettingKey{"PLUS", "DELESTAGE", &S::delestage, kCurrent},
    SettingKey{"PLUS", "propose", &S::propose, kCurrent},
    SettingKey{"PLUS", "htmlopen", &S::htmlopen, kCurrent},
    SettingKey{"PLUS", "ssl", &S::ssl, Fallback{false}},
    SettingKey{"PLUS", "LISTVIEW", &S::listview, kCurrent},
    SettingKey{"RAS", "LOGIN", &S::rasLogin, kCurrent},
    SettingKey{"RAS", "PASS", &S::rasPass, kCurrent, ScrambledWith::DialUp, true},
    SettingKey{"PLUS", "startth", &S::startth, kCurrent},
    SettingKey{"PLUS", "RASC", &S::rasc, kCurrent},
    SettingKey{"PLUS", "transp", &S::transp, Fallback{255}},
    SettingKey{"PLUS", "usetransp", &S::usetransp, kCurrent},
    SettingKey{"PLUS", "DESOP", &S::desop, kCurrent},
    SettingKey{"PLUS", "BARRE", &S::barre, kCurrent},
    SettingKey{"PLUS", "CONFOR", &S::confor, kCurrent},
    SettingKey{"PLUS", "DEBLOCK", &S::deblock, kCurrent},
    SettingKey{"PLUS", "FastArchive", &S::fastArchive, kCurrent},
    SettingKey{"PLUS", "Always", &S::always, kCurrent},
    SettingKey{"PLUS", "extralog", &S::extralog, kCurrent},
    SettingKey{"PLUS", "usextratab", &S::usextratab, Fallback{true}},
    SettingKey{"Entreprise", "Iduse", &S::iduse, kCurrent},
    SettingKey{"Entreprise", "Notlect", &S::notlect, kCurrent},
    SettingKey{"Entreprise", "Mat", &S::mat, kCurrent},
    SettingKey{"SPAM", "ACTIV", &S::spamActiv, Fallback{false}},
    SettingKey{"SPAM", "OFFENSIVE", &S::spamOffensive, Fallback{false}},
    SettingKey{"SPAM", "TimEOFF", &S::spamTimeoff, Fallback{4}},
    SettingKey{"SPAM", "auto", &S::spamAuto, Fallback{false}},
    SettingKey{"SPAM", "Blank", &S::spamBlank, Fallback{false}},
    SettingKey{"SPAM", "UPDATE", &S::spamUpdate, Fallback{false}},
    SettingKey{"NETTOYAGE", "ADR", &S::nettoyageAdr, Fallback{false}},
    SettingKey{"NETTOYAGE", "TXT", &S::nettoyageTxt, Fallback{false}},
    SettingKey{"NETTOYAGE", "Use", &S::nettoyageUse, Fallback{1}},
    SettingKey{"NETTOYAGE", "Old", &S::nettoyageOld, Fallback{30}},
    SettingKey{"NETTOYAGE", "Dossier", &S::nettoyageDossier, Fallback{std::string_view{}}},
    SettingKey{"NETTOYAGE", "Nombre", &S::nettoyageNombre, Fallback{200}},
};

// A secret kept in clear has no key: it is written as it is, escaped only when conf.ini could not
// hold it (see storedForm).
bool storedAsSecret(const SettingKey& k) { return k.scrambled != ScrambledWith::None || k.secret; }

std::string_view scrambleKey(const SettingKey& k, const ScrambleKeys& keys) {
  switch (k.scrambled) {
    case ScrambledWith::Secure: return keys.secure;
    case ScrambledWith::DialUp: return keys.dialUp;
    case ScrambledWith::None: break;
  }
  return {};
}

struct Reader {
  const platform::IniFile& ini;
  const SettingKey& k;
  const ScrambleKeys& keys;
  Settings& s;

  void operator()(int S::*f) const {
    const int fallback = k.fallback ? std::get<int>(*k.fallback) : s.*f;
    s.*f = ini.readInteger(k.section, k.key, fallback);
  }
  void operator()(bool S::*f) const {
    const bool fallback = k.fallback ? std::get<bool>(*k.fallback) : s.*f;
    s.*f = ini.readBool(k.section, k.key, fallback);
  }
  void operator()(std::string S::*f) const {
    if (auto v = ini.value(k.section, k.key)) {
      s.*f = storedAsSecret(k) ? fromStoredForm(*v, scrambleKey(k, keys)) : std::move(*v);
    } else if (k.fallback) {
      s.*f = std::string(std::get<std::string_view>(*k.fallback));
    }
  }
};

}  // namespace

std::span<const SettingKey> settingKeys() { return kKeys; }

const SettingKey* findSettingKey(std::string_view section, std::string_view key) {
  for (const auto& k : kKeys)
    if (text::equalsIgnoreCase(k.section, section) && text::equalsIgnoreCase(k.key, key)) return &k;
  return nullptr;
}

void readSettings(const platform::IniFile& ini, const ScrambleKeys& keys, Settings& settings) {
  for (const auto& k : kKeys) std::visit(Reader{ini, k, keys, settings}, k.field);
}

void writeSettings(platform::IniFile& ini, const ScrambleKeys& keys, const Settings& settings) {
  for (const auto& k : kKeys) {
    std::string value = settingText(k, settings);
    if (storedAsSecret(k)) value = storedForm(value, scrambleKey(k, keys), StoredIn::IniValue);
    ini.writeString(k.section, k.key, value);
  }
}

std::string settingText(const SettingKey& key, const Settings& settings) {
  if (const auto f = std::get_if<int S::*>(&key.field)) return std::to_string(settings.**f);
  if (const auto f = std::get_if<bool S::*>(&key.field)) return settings.**f ? "1" : "0";
  return settings.*std::get<std::string S::*>(key.field);
}

bool setSettingText(const SettingKey& key, std::string_view value, Settings& settings) {
  if (const auto f = std::get_if<std::string S::*>(&key.field)) {
    settings.**f = std::string(value);
    return true;
  }
  const auto n = platform::parseInteger(value);
  if (!n) return false;
  if (const auto f = std::get_if<int S::*>(&key.field))
    settings.**f = *n;
  else
    settings.*std::get<bool S::*>(key.field) = *n != 0;
  return true;
}

std::optional<int> toolTipDelayMs(int modeBulle) {
  switch (modeBulle) {
    case 1:
      return 10;
    case 2:
      return 2000;
    case 3:
      return 10000;
    default:
      return std::nullopt;
  }
}

}  // namespace plumeroc::config
