#pragma once
// The customer-service window's texts that the core writes (cp1252).
#include <string_view>

namespace plumeroc::app::texts {

inline constexpr std::string_view kServiceAccountServer = "Serveur : ";
inline constexpr std::string_view kServiceAccountUser = " et nom d'utilisateur : ";
inline constexpr std::string_view kServiceSearchLog = "Recherche pour le service client\xE8le";
inline constexpr std::string_view kServiceMarkedLog = "Service client\xE8le : message trait\xE9";

}  // namespace plumeroc::app::texts
