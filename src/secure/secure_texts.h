#pragma once
// What secured texts and attachments say and are called (cp1252). A hex escape followed by a
// letter a-f or a digit is split ("\xE9""c") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::secure::texts {

// The first two lines of every secured text; the first tells a right pass phrase from a wrong one.
inline constexpr std::string_view kSecuredTextFirstLine = "Ultra s\xE9""curis\xE9 par Plumeroc :";
inline constexpr std::string_view kSecuredTextRule = "----------------------------------------";

// The name a secured text is attached under, and what a secured attachment's name ends with.
inline constexpr std::string_view kSecuredTextName = "Texte-S\xE9""curis\xE9.mds";
inline constexpr std::string_view kSecuredTextExtension = ".mds";
inline constexpr std::string_view kSecuredAttachmentExtension = ".mdf";

// The sentence the key field shows before the user types a pass phrase (31 characters). A fixed
// example rather than a setting: a pass phrase, even an example one, has no place in conf.ini,
// which other programs read too.
inline constexpr std::string_view kExamplePassPhrase = "Une phrase longue est plus s\xFBre";

inline constexpr std::string_view kEnciphered = "Texte encrypt\xE9 !";
inline constexpr std::string_view kCaptionInvalid = "Invalide !";
inline constexpr std::string_view kInvalidPassPhrase = "Mot de passe invalide !";
inline constexpr std::string_view kCaptionError = "Erreur";
inline constexpr std::string_view kCannotDecipher = "Impossible de d\xE9""crypter !";

}  // namespace plumeroc::secure::texts
