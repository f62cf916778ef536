/*
 * Maps each conf.ini key to a Settings member through one table, and drives reading, writing and
 * single-key text access from it. An entry names the section and key, a member pointer of one of
 * three types, an optional fallback and how a string is stored. readSettings visits each entry's
 * member pointer with Reader, which takes the int, bool or string path; writeSettings turns each
 * member into text with settingText and passes secrets through storedForm.
 */
#include "config/settings.h"

#include <array>

#include "text/case.h"

namespace plumeroc::config {
namespace {

using S = Settings;
using Fallback = std::optional<std::variant<int, bool, std::string_view>>;
// kCurrent means no fallback; an entry with a Fallback instead resets the member when its key is
// missing, so a file without "transp" sets opacity to 255 whatever it held before.
constexpr Fallback kCurrent = std::nullopt;

// A fallback's alternative must match its member's type: Reader takes it with std::get, so an int
// member with a bool fallback would throw std::bad_variant_access when its key is missing.
const std::array kKeys = {
    SettingKey{"GENERAL", "ENVOIE", &S::sendIntervalMinutes, kCurrent},
    SettingKey{"GENERAL", "RECOIS", &S::checkIntervalMinutes, kCurrent},
    SettingKey{"GENERAL", "Wwindows", &S::startWithSession, kCurrent},
    SettingKey{"GENERAL", "MODEBULLE", &S::toolTipMode, kCurrent},
    SettingKey{"GENERAL", "tabplat", &S::flatTabs, kCurrent},
    SettingKey{"SMTP", "Serveur", &S::smtpServer, kCurrent},
    SettingKey{"SMTP", "Port", &S::smtpPort, kCurrent},
    SettingKey{"SMTP", "Type", &S::smtpAuthentication, kCurrent},
    SettingKey{"SMTP", "Username", &S::smtpUsername, kCurrent},
    SettingKey{"SMTP", "Password", &S::smtpPassword, kCurrent, ScrambledWith::None, true},
    SettingKey{"SMTP", "Nom", &S::smtpDisplayName, kCurrent},
    SettingKey{"SMTP", "OAuth2", &S::smtpOAuthProvider, kCurrent, ScrambledWith::None, false, true},
    SettingKey{"SMTP", "Email", &S::smtpEmail, kCurrent},
    SettingKey{"NOTIF", "Systray", &S::announceInTray, kCurrent},
    SettingKey{"NOTIF", "POPUP", &S::announceByPopup, kCurrent},
    SettingKey{"NOTIF", "Bandeau", &S::announceByBanner, kCurrent},
    SettingKey{"NOTIF", "html", &S::htmlNotifications, kCurrent},
    SettingKey{"SIGNATURE", "html", &S::signatureHtml, kCurrent},
    SettingKey{"NOTIF", "WAV", &S::playSound, kCurrent},
    SettingKey{"NOTIF", "BMP", &S::showNotificationImage, kCurrent},
    SettingKey{"NOTIF", "Wavfile", &S::soundFile, kCurrent},
    SettingKey{"NOTIF", "Bmpfile", &S::notificationImageFile, kCurrent},
    SettingKey{"secure", "mailpass", &S::messagePassword, kCurrent, ScrambledWith::Secure, true},
    SettingKey{"secure", "mailprotect", &S::protectMessages, kCurrent},
    SettingKey{"secure", "openpass", &S::startupPassword, kCurrent, ScrambledWith::Secure, true},
    SettingKey{"secure", "openprotect", &S::askStartupPassword, kCurrent},
    SettingKey{"PLUS", "OPtion1", &S::notifyWhileWaiting, kCurrent},
    SettingKey{"PLUS", "Pres1", &S::waitForPresence, kCurrent},
    SettingKey{"PLUS", "Pres2", &S::notifyOnce, kCurrent},
    SettingKey{"PLUS", "AUTO", &S::autoRetrieve, kCurrent},
    SettingKey{"PLUS", "ATT", &S::decodeWebForms, kCurrent},
    SettingKey{"PLUS", "LOG", &S::logOption, kCurrent},
    SettingKey{"PLUS", "DELESTAGE", &S::cleanLeftoversAtStartup, kCurrent},
    SettingKey{"PLUS", "propose", &S::offerToKeepOnServer, kCurrent},
    SettingKey{"PLUS", "htmlopen", &S::fullHtmlInReading, kCurrent},
    SettingKey{"PLUS", "ssl", &S::smtpSsl, Fallback{false}},
    SettingKey{"PLUS", "LISTVIEW", &S::folderTreeOnLeft, kCurrent},
    SettingKey{"RAS", "LOGIN", &S::dialUpUser, kCurrent},
    SettingKey{"RAS", "PASS", &S::dialUpPassword, kCurrent, ScrambledWith::DialUp, true},
    SettingKey{"PLUS", "startth", &S::startupAction, kCurrent},
    SettingKey{"PLUS", "RASC", &S::dialUpConnection, kCurrent},
    SettingKey{"PLUS", "transp", &S::opacity, Fallback{255}},
    SettingKey{"PLUS", "usetransp", &S::useTransparency, kCurrent},
    SettingKey{"PLUS", "DESOP", &S::pauseAutomaticWhenOffline, kCurrent},
    SettingKey{"PLUS", "BARRE", &S::toolBarWithText, kCurrent},
    SettingKey{"PLUS", "CONFOR", &S::dialBeforeAutomatic, kCurrent},
    SettingKey{"PLUS", "DEBLOCK", &S::unblockAutomaticCheck, kCurrent},
    SettingKey{"PLUS", "FastArchive", &S::fastArchive, kCurrent},
    SettingKey{"PLUS", "Always", &S::alwaysOption, kCurrent},
    SettingKey{"PLUS", "extralog", &S::extraLogOption, kCurrent},
    SettingKey{"PLUS", "usextratab", &S::showInformationTab, Fallback{true}},
    SettingKey{"Entreprise", "Iduse", &S::useMessageIds, kCurrent},
    SettingKey{"Entreprise", "Notlect", &S::notifyReading, kCurrent},
    SettingKey{"Entreprise", "Mat", &S::notifyReceipt, kCurrent},
    SettingKey{"SPAM", "ACTIV", &S::spamFiltering, Fallback{false}},
    SettingKey{"SPAM", "OFFENSIVE", &S::spamDeleteWithoutAsking, Fallback{false}},
    SettingKey{"SPAM", "TimEOFF", &S::spamAssistantDelay, Fallback{4}},
    SettingKey{"SPAM", "auto", &S::spamAssistantDeletes, Fallback{false}},
    SettingKey{"SPAM", "Blank", &S::spamExtremeBlocking, Fallback{false}},
    SettingKey{"SPAM", "UPDATE", &S::spamSkippedAtCheck, Fallback{false}},
    SettingKey{"NETTOYAGE", "ADR", &S::cleanupSparesContacts, Fallback{false}},
    SettingKey{"NETTOYAGE", "TXT", &S::cleanupSparesListedAddresses, Fallback{false}},
    SettingKey{"NETTOYAGE", "Use", &S::cleanupMode, Fallback{1}},
    SettingKey{"NETTOYAGE", "Old", &S::cleanupAgeDays, Fallback{30}},
    SettingKey{"NETTOYAGE", "Dossier", &S::cleanupFolder, Fallback{std::string_view{}}},
    SettingKey{"NETTOYAGE", "Nombre", &S::cleanupMinimumCount, Fallback{200}},
};

// A secret kept in clear has no key: it is written as it is, escaped only when conf.ini could not
// hold it (see storedForm).
bool storedAsSecret(const SettingKey& k) { return k.scrambled != ScrambledWith::None || k.secret; }

// The result views a string inside keys, so it stays valid only while that ScrambleKeys lives;
// None gives an empty key.
std::string_view scrambleKey(const SettingKey& k, const ScrambleKeys& keys) {
  switch (k.scrambled) {
    case ScrambledWith::Secure: return keys.secure;
    case ScrambledWith::DialUp: return keys.dialUp;
    case ScrambledWith::None: break;
  }
  return {};
}

// Holds references only and is made anew for each table entry; std::visit calls the operator that
// matches the type of the entry's member pointer.
struct Reader {
  const platform::IniFile& ini;
  const SettingKey& k;
  const ScrambleKeys& keys;
  Settings& s;

  void operator()(int S::*f) const {
    // The current member value is the default passed to the reader, so a missing key leaves it
    // unchanged unless the entry has a fallback.
    const int fallback = k.fallback ? std::get<int>(*k.fallback) : s.*f;
    s.*f = ini.readInteger(k.section, k.key, fallback);
  }
  void operator()(bool S::*f) const {
    const bool fallback = k.fallback ? std::get<bool>(*k.fallback) : s.*f;
    s.*f = ini.readBool(k.section, k.key, fallback);
  }
  void operator()(std::string S::*f) const {
    // A key present in the file always wins, even with an empty value; the fallback applies only
    // when the key is absent, and without one the member stays as it is.
    if (auto v = ini.value(k.section, k.key)) {
      // Scrambled and secret strings go through fromStoredForm so that escaped values are decoded;
      // other strings are moved in as they are.
      s.*f = storedAsSecret(k) ? fromStoredForm(*v, scrambleKey(k, keys)) : std::move(*v);
    } else if (k.fallback) {
      s.*f = std::string(std::get<std::string_view>(*k.fallback));
    }
  }
};

}  // namespace

// The span views the static table, so it and the pointers findSettingKey returns stay valid for
// the whole run.
std::span<const SettingKey> settingKeys() { return kKeys; }

const SettingKey* findSettingKey(std::string_view section, std::string_view key) {
  // Linear search, first match wins; the two "html" keys are told apart only by their sections,
  // NOTIF and SIGNATURE.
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
    // A writtenWhenSet key that is empty and absent from the file is skipped; once it is in the
    // file it is written each time, even empty, so clearing the OAuth2 provider writes an empty
    // value rather than removing the key.
    if (k.writtenWhenSet && value.empty() && !ini.value(k.section, k.key)) continue;
    // The emptiness test above runs on the plain text, before storedForm turns it into something
    // that may not be empty.
    if (storedAsSecret(k)) value = storedForm(value, scrambleKey(k, keys), StoredIn::IniValue);
    ini.writeString(k.section, k.key, value);
  }
}

std::string settingText(const SettingKey& key, const Settings& settings) {
  // Integers are written in decimal by std::to_string, e.g. -1 gives "-1".
  if (const auto f = std::get_if<int S::*>(&key.field)) return std::to_string(settings.**f);
  if (const auto f = std::get_if<bool S::*>(&key.field)) return settings.**f ? "1" : "0";
  // Neither int nor bool is left, so the variant holds the string member and std::get cannot throw
  // here.
  return settings.*std::get<std::string S::*>(key.field);
}

bool setSettingText(const SettingKey& key, std::string_view value, Settings& settings) {
  // A string field takes any text; only numeric fields can refuse it.
  if (const auto f = std::get_if<std::string S::*>(&key.field)) {
    settings.**f = std::string(value);
    return true;
  }
  // Booleans are parsed as integers too: any nonzero number sets true and zero sets false; text
  // that parseInteger refuses leaves the member unchanged and returns false.
  const auto n = platform::parseInteger(value);
  if (!n) return false;
  if (const auto f = std::get_if<int S::*>(&key.field))
    settings.**f = *n;
  else
    settings.*std::get<bool S::*>(key.field) = *n != 0;
  return true;
}

// Any mode other than 1, 2 or 3, such as 0 or 4, gives nothing.
std::optional<int> toolTipDelayMs(int toolTipMode) {
  switch (toolTipMode) {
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
