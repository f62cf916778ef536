#pragma once
// What the secured-text dialogs and their commands show (cp1252). A hex escape followed by a
// letter a-f or a digit is split ("\xE9""c") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::ui::texts {

// The key dialog.
inline constexpr std::string_view kKeyCaption = "Cl\xE9";
inline constexpr std::string_view kKeyFrame = "Entrez la cl\xE9 de cryptage";
inline constexpr std::string_view kKeyTextPrompt = "Entrez ici le texte \xE0 s\xE9""curiser !";
inline constexpr std::string_view kKeyConfirm = "Activer le cryptage !";

// The pass-phrase dialog.
inline constexpr std::string_view kPassPhraseCaption = "Entrez la cl\xE9 pour d\xE9""crypter !";
inline constexpr std::string_view kPassPhraseFrame = "Veuillez entrer la cl\xE9 pour pouvoir lire la ressource.";
inline constexpr std::string_view kPassPhraseConfirm = "D\xE9""crypter";

// The reader.
inline constexpr std::string_view kReaderCaption = "Lecture du message super s\xE9""curis\xE9";
inline constexpr std::string_view kReaderFrame = "Fichier s\xE9""curis\xE9";

// The compose window's commands.
inline constexpr std::string_view kComposeSecuredText = "Message ultra s\xE9""curis\xE9 -> juste pour Plumeroc";
inline constexpr std::string_view kComposeEncipherFile = "Ajouter un fichier \xE0 crypter !";
inline constexpr std::string_view kComposeCaptionInformation = "Information";

// Saving a secured attachment deciphered.
inline constexpr std::string_view kSaveDecipheredTitle = "Enregistrement de ";
inline constexpr std::string_view kSaveDecipheredFilter = "Tous (*)";

}  // namespace plumeroc::ui::texts
