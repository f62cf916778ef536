/*
 * Status-panel and log texts of dial-up connections, plus the declaration of dialStateText, which
 * dial_up_manager.cpp defines. connectTo picks between kCallingRemote and kDialImpossible by
 * whether the dial started, and onState shows kConnectedToInternet or kDisconnectedFromInternet on
 * the final states.
 */
#pragma once
// Texts of the dial-up connection: status panel and log (cp1252).
#include <string>
#include <string_view>

namespace plumeroc::app::texts {

inline constexpr std::string_view kAlreadyConnected = "D\xE9j\xE0 connect\xE9";
inline constexpr std::string_view kDialImpossible = "Connexion impossible";
inline constexpr std::string_view kCallingRemote = "Appel de l'ordinateur distant...";
inline constexpr std::string_view kConnectedToInternet = "Connect\xE9 \xE0 internet";
// The literal is split after the escape because a hex escape takes every hex digit after it, and
// "c" or "d" would otherwise be read into it.
inline constexpr std::string_view kDisconnectedFromInternet = "D\xE9""connect\xE9 d'internet";
inline constexpr std::string_view kConnectionOk = "Connexion OK";
inline constexpr std::string_view kAutoDialSending = "Connexion Automatique r\xE9ussi et envoi des messages";
inline constexpr std::string_view kDialTimeout = "Echec de la connection TimeOut";
inline constexpr std::string_view kConnectionEnd = "Fin de la connexion";
// Split like kDisconnectedFromInternet, for the same hex-escape reason.
inline constexpr std::string_view kHangingUp = "D\xE9""connexion";
inline constexpr std::string_view kUserDisconnects = "Le logiciel tente de fermer la connection \xE0 internet";
inline constexpr std::string_view kClosingDialUp = "Fermeture de la Connection RASDIAL...";
inline constexpr std::string_view kUserConnects = "Le logiciel tente de se connecter \xE0 internet";
inline constexpr std::string_view kOpeningDialUp = "Connection RASDIAL...";
// The split keeps the "c" after the escape from joining it.
inline constexpr std::string_view kMenuDisconnect = "Vous d\xE9""connecter d'internet.";
inline constexpr std::string_view kMenuConnect = "Vous connecter \xE0 internet.";
// Split after the escape so that the following "c" stays a letter.
inline constexpr std::string_view kToolsConnectEntry = "Connection ou D\xE9""connection \xE0 internet";
inline constexpr std::string_view kMainConnectEntry = "Connection \xE0 internet";

// The status text of a dial's state.
std::string dialStateText(int state);

}  // namespace plumeroc::app::texts
