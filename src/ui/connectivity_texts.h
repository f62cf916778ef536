/*
 * Holds the French labels of the settings window's connectivity page as cp1252 byte strings in
 * constexpr string views.
 */
#pragma once
// The settings window's "Connectivité" page (cp1252).
#include <string_view>

namespace plumeroc::ui::texts {

inline constexpr std::string_view kPageConnectivity = "Connectivit\xE9";
inline constexpr std::string_view kConnectionOptions = "Options de connexion";
inline constexpr std::string_view kPauseWhenOffline = "D\xE9sactiver les op\xE9rations automatiques quand hors-ligne";
inline constexpr std::string_view kDialBeforeAutomatic = "Connecter l'ordinateur pour les v\xE9rifications uniquement";
// The literal is split after the escape because the following b is a hex digit and would otherwise
// become part of the same escape.
inline constexpr std::string_view kUnblockAutomaticCheck = "D\xE9""bloquer le thread des v\xE9rifications automatiques";
inline constexpr std::string_view kConnectionToUse = "Param\xE8tres de la connection \xE0 utiliser";
inline constexpr std::string_view kDialUpUser = "Username :";
inline constexpr std::string_view kDialUpPassword = "Password :";

}  // namespace plumeroc::ui::texts
