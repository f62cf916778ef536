/*
 * French messages, written as cp1252 bytes, for the reasons NetworkManager gives when a connection
 * drops or never comes up. There are also texts for an activation that took too long and for an
 * unknown connection.
 */
#pragma once
// Texts of the system's connections: why NetworkManager took one down or never brought it up
// (cp1252).
#include <string_view>

namespace plumeroc::platform::texts {

inline constexpr std::string_view kReasonUnknown = "Raison inconnue";
// The literal is split to end the \xE9 escape. A hex escape takes every following hex digit, so
// \xE9e would be read as a single escape.
inline constexpr std::string_view kReasonUserDisconnected = "Connexion coup\xE9""e par l'utilisateur";
inline constexpr std::string_view kReasonDeviceDisconnected = "Le p\xE9riph\xE9rique s'est d\xE9""connect\xE9";
inline constexpr std::string_view kReasonServiceStopped = "Le service de la connexion s'est arr\xEAt\xE9";
inline constexpr std::string_view kReasonIpConfigInvalid = "Configuration IP invalide";
inline constexpr std::string_view kReasonConnectTimeout = "D\xE9lai de connexion d\xE9pass\xE9";
inline constexpr std::string_view kReasonServiceStartTimeout = "Le service de la connexion n'a pas d\xE9marr\xE9 \xE0 temps";
inline constexpr std::string_view kReasonServiceStartFailed = "Le service de la connexion n'a pas pu d\xE9marrer";
inline constexpr std::string_view kReasonNoSecrets = "Mot de passe manquant";
inline constexpr std::string_view kReasonLoginFailed = "Identification refus\xE9""e";
inline constexpr std::string_view kReasonConnectionRemoved = "La connexion a \xE9t\xE9 supprim\xE9""e";
inline constexpr std::string_view kReasonDependencyFailed = "Une connexion dont elle d\xE9pend a \xE9""chou\xE9";
inline constexpr std::string_view kReasonDeviceRealizeFailed = "Le p\xE9riph\xE9rique n'a pas pu \xEAtre cr\xE9\xE9";
inline constexpr std::string_view kReasonDeviceRemoved = "Le p\xE9riph\xE9rique a \xE9t\xE9 retir\xE9";
inline constexpr std::string_view kActivationTooLong = "La connexion ne s'est pas \xE9tablie dans le d\xE9lai";
// Ends in a colon and a space, leaving room for text after it.
inline constexpr std::string_view kUnknownConnection = "Connexion inconnue : ";

}  // namespace plumeroc::platform::texts
