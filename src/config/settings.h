#pragma once
// conf.ini: every user setting that is not an account or a list. The member initialisers are the
// values a fresh start has in memory before any file is read.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "config/scramble.h"
#include "platform/ini_file.h"

namespace plumeroc::config {

struct Settings {
  // GENERAL
  int envoie = 0;  // minutes between automatic sending runs (0 stops the timer)
  int recois = 0;  // minutes between automatic checks
  bool wwindows = false;
  int modeBulle = 0;
  bool tabplat = false;
  // SMTP: the default sending identity
  std::string smtpServeur;
  int smtpPort = 0;
  bool smtpType = false;  // authentication with user and password
  std::string smtpUsername;
  std::string smtpPassword;
  std::string smtpNom;
  std::string smtpEmail;
  // NOTIF and SIGNATURE
  bool notifSystray = false;
  bool notifPopup = false;
  bool notifBandeau = false;
  bool notifHtml = false;
  bool signatureHtml = false;
  bool notifWav = false;
  bool notifBmp = false;
  std::string notifWavfile;
  std::string notifBmpfile;
  // secure
  std::string mailpass;
  bool mailprotect = false;
  std::string openpass;
  bool openprotect = false;
  // PLUS
  bool option1 = false;
  bool pres1 = false;
  bool pres2 = false;
  bool autoRetrieve = false;
  bool att = false;
  bool log = false;
  bool delestage = false;
  bool propose = false;
  bool htmlopen = false;
  bool ssl = false;
  bool listview = false;
  // RAS
  std::string rasLogin;
  std::string rasPass;
  // PLUS, continued
  int startth = 0;
  int rasc = 0;
  int transp = 255;
  bool usetransp = false;
  bool desop = false;
  bool barre = false;
  bool confor = false;
  bool deblock = false;
  bool fastArchive = false;
  bool always = false;
  bool extralog = false;
  bool usextratab = true;
  // Entreprise
  bool iduse = false;
  bool notlect = false;
  bool mat = false;
  // SPAM
  bool spamActiv = false;
  bool spamOffensive = false;
  int spamTimeoff = 4;
  bool spamAuto = false;
  bool spamBlank = false;
  bool spamUpdate = false;
  // NETTOYAGE
  bool nettoyageAdr = false;
  bool nettoyageTxt = false;
  int nettoyageUse = 1;
  int nettoyageOld = 30;
  std::string nettoyageDossier;
  int nettoyageNombre = 200;
};

// The tooltip delay of "MODEBULLE" in milliseconds (1: 10, 2: 2000, 3: 10000); nothing for any
// other value, which leaves the delay alone.
std::optional<int> toolTipDelayMs(int modeBulle);

enum class ScrambledWith { None, Secure, DialUp };

// One key of conf.ini. A key with a fallback takes it when missing; any other missing key leaves
// the value in memory as it is.
struct SettingKey {
  std::string_view section;
  std::string_view key;
  std::variant<int Settings::*, bool Settings::*, std::string Settings::*> field;
  std::optional<std::variant<int, bool, std::string_view>> fallback;
  ScrambledWith scrambled = ScrambledWith::None;
  bool secret = false;  // never shown as it is
};

// Every key, in the order in which conf.ini is written.
std::span<const SettingKey> settingKeys();
// The key of section/key (without regard to case), or nothing.
const SettingKey* findSettingKey(std::string_view section, std::string_view key);

// Reads every key of the table into settings (unscrambling the scrambled ones).
void readSettings(const platform::IniFile& ini, const ScrambleKeys& keys, Settings& settings);
// Writes every key of the table, in table order, into ini (scrambling the scrambled ones).
void writeSettings(platform::IniFile& ini, const ScrambleKeys& keys, const Settings& settings);

// The value of one key as conf.ini holds it in plain form ("1"/"0" for booleans).
std::string settingText(const SettingKey& key, const Settings& settings);
// Sets one key from its plain text form; false when the text does not fit the key's type.
bool setSettingText(const SettingKey& key, std::string_view value, Settings& settings);

}  // namespace plumeroc::config
