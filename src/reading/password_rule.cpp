/*
 * Decides whether a protected message may be read by comparing the trimmed header password with
 * the remembered list, then with what the prompt returns.
 */
#include "reading/password_rule.h"

#include <algorithm>
#include <exception>

#include "reading/reading_texts.h"
#include "text/case.h"

namespace plumeroc::reading {

bool protectedMessageMayBeRead(config::Configuration& config, const config::ConfigFiles& files,
                               PasswordPrompt& prompt, app::UiCallbacks& ui, std::string_view login,
                               std::string_view headerPassword) {
  // Only the surrounding blanks are trimmed; both comparisons below are exact and case-sensitive.
  const std::string_view expected = text::trim(headerPassword);
  if (expected.empty()) return true;
  auto& known = config.knownPasswords;
  if (std::find(known.begin(), known.end(), expected) != known.end()) return true;

  const PasswordAnswer answer = prompt.askMessagePassword(login);
  if (answer.choice == PasswordChoice::Refused) return false;
  if (answer.password != expected) {
    ui.inform(texts::kPasswordCaption, texts::kPasswordRejected, app::MessageIcon::Warning);
    return false;
  }
  if (answer.choice == PasswordChoice::ReadAndRemember) {
    // Appended before saving, so the file written holds the whole list, the new password included.
    known.emplace_back(expected);
    try {
      config::saveKnownPasswords(files.path("password.kif"), files.passwordsKey(), known);
    } catch (const std::exception&) {
      // Remembered for this session; the message is readable all the same.
    }
  }
  return true;
}

}  // namespace plumeroc::reading
