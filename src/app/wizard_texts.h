#pragma once
// The configuration wizard's own texts that its rules compare with (cp1252): the made-up samples
// its fields open with, and the texts a field still holds when the user left it.
#include <string_view>

namespace plumeroc::app::texts {

inline constexpr std::string_view kSampleReceivingServer = "pop.monfournisseur.fr";
inline constexpr std::string_view kSampleSendingServer = "smtp.monfournisseur.fr";
inline constexpr std::string_view kSampleIdentityName = "Jean Dupont 'Comptable'";
inline constexpr std::string_view kSampleIdentityAddress = "jean.dupont@monfournisseur.fr";
inline constexpr std::string_view kConnectionName = "Le nom de la connection";
inline constexpr std::string_view kLoginUserText = "Votre nom d'utilisateur";
inline constexpr std::string_view kNewMailSound = "newmail.wav";

}  // namespace plumeroc::app::texts
