#pragma once
// What the store says to the user (cp1252).
#include <string_view>

namespace plumeroc::store {

// Shown (caption "Désolé", error icon) when a container cannot be unpacked for reading.
inline constexpr std::string_view kEmptyMessageText =
    "Veuillez nous excuser du d\xE9sagr\xE9ment mais le mail est vide, et ne peut donc \xEAtre affich\xE9.";
inline constexpr std::string_view kEmptyMessageCaption = "D\xE9sol\xE9";
// Added to the attention window, followed by the base path, for a container that cannot be read.
inline constexpr std::string_view kCorruptMessagePrefix = "Mail corrompu -> ";

}  // namespace plumeroc::store
