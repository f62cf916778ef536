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
  int sendIntervalMinutes = 0;   // between automatic sending runs (0 stops the timer)
  int checkIntervalMinutes = 0;  // between automatic checks
  bool startWithSession = false;
  int toolTipMode = 0;  // see toolTipDelayMs
  bool flatTabs = false;  // kept and written back; nothing reads it
  // SMTP: the default sending identity
  std::string smtpServer;
  int smtpPort = 0;
  bool smtpAuthentication = false;  // with user and password
  std::string smtpUsername;
  std::string smtpPassword;
  // Empty: the SMTP login uses the password. Otherwise the OAuth2 provider the sending account
  // signs in at (see config::Account::oauthProvider).
  std::string smtpOAuthProvider;
  std::string smtpDisplayName;
  std::string smtpEmail;
  // NOTIF and SIGNATURE: how new mail is announced
  bool announceInTray = false;
  bool announceByPopup = false;
  bool announceByBanner = false;
  bool htmlNotifications = false;  // read and receipt notifications sent as HTML
  bool signatureHtml = false;      // kept and written back; nothing reads it
  bool playSound = false;
  bool showNotificationImage = false;  // in the pop-up and the banner
  std::string soundFile;
  std::string notificationImageFile;
  // secure
  std::string messagePassword;  // protects stored messages when protectMessages is set
  bool protectMessages = false;
  std::string startupPassword;  // asked at start-up when askStartupPassword is set
  bool askStartupPassword = false;
  // PLUS
  bool notifyWhileWaiting = false;  // true: while messages wait on the server; false: "special"
  bool waitForPresence = false;     // a notification stays until the user clicks it or moves over it
  bool notifyOnce = false;          // kept and written back; nothing reads it
  bool autoRetrieve = false;
  bool decodeWebForms = false;      // the form text of an ".ATT" attachment added to the body
  bool logOption = false;           // kept and written back; nothing reads it
  bool cleanLeftoversAtStartup = false;
  bool offerToKeepOnServer = false;  // the download dialog may keep messages on the server
  bool fullHtmlInReading = false;    // links followed inside the reading window
  bool smtpSsl = false;
  bool folderTreeOnLeft = false;     // false: no folder tree
  // RAS: the dial-up connection
  std::string dialUpUser;
  std::string dialUpPassword;
  // PLUS, continued
  int startupAction = 0;     // once loaded: 0 nothing, 1 a check, 2 a retrieval
  int dialUpConnection = 0;  // index in the connection list
  int opacity = 255;         // of every window when useTransparency is set; 255 opaque
  bool useTransparency = false;
  bool pauseAutomaticWhenOffline = false;
  bool toolBarWithText = false;  // true: the tool bar with text and the folder selector
  bool dialBeforeAutomatic = false;
  bool unblockAutomaticCheck = false;
  bool fastArchive = false;      // kept and written back; nothing reads it
  bool alwaysOption = false;     // kept and written back; nothing reads it
  bool extraLogOption = false;   // kept and written back; nothing reads it
  bool showInformationTab = true;
  // Entreprise: the customer-service accounts' notifications
  bool useMessageIds = false;  // switches the two below
  bool notifyReading = false;  // a read notification when a message is first opened
  bool notifyReceipt = false;  // a receipt notification when a message is downloaded
  // SPAM
  bool spamFiltering = false;
  bool spamDeleteWithoutAsking = false;  // deleted on the server at check time; else the junk assistant
  int spamAssistantDelay = 4;            // before the assistant acts: 1 5 s, 2 15 s, 3 1 min, 4 never
  bool spamAssistantDeletes = false;     // what it does then: delete, or keep on the server
  bool spamExtremeBlocking = false;
  bool spamSkippedAtCheck = false;
  // NETTOYAGE: the automatic clean-up into an archive folder
  bool cleanupSparesContacts = false;         // messages from address-book contacts stay
  bool cleanupSparesListedAddresses = false;  // and those whose sender holds a Confnett.cof text
  int cleanupMode = 1;                        // 0 on, 1 off
  int cleanupAgeDays = 30;                    // messages older than this go
  std::string cleanupFolder;                  // the archive folder's name pattern
  int cleanupMinimumCount = 200;              // only from lists holding at least this many
};

// The tooltip delay of "MODEBULLE" in milliseconds (1: 10, 2: 2000, 3: 10000); nothing for any
// other value, which leaves the delay alone.
std::optional<int> toolTipDelayMs(int toolTipMode);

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
  // Written only when set, or when the file has it already (a key the program added, kept out of
  // the files of those who never use it).
  bool writtenWhenSet = false;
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
