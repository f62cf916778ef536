#pragma once
// The protected-message rule, used by opening, replying and forwarding: a message whose header
// has a non-blank "PASSWORD" value is read only when that password is remembered or typed.
#include <string_view>

#include "app/ui_callbacks.h"
#include "config/configuration.h"
#include "reading/reading_view.h"

namespace plumeroc::reading {

// True when the message may be read. A remembered password lets it through; otherwise the dialog
// asks. "Lire et enregistrer" with the right password remembers it (password.kif is saved at
// once); "Juste lire" with the right password lets it through this once; a wrong password shows
// "Mot de passe rejeté !" and a closed dialog refuses silently.
bool protectedMessageMayBeRead(config::Configuration& config, const config::ConfigFiles& files,
                               PasswordPrompt& prompt, app::UiCallbacks& ui, std::string_view login,
                               std::string_view headerPassword);

}  // namespace plumeroc::reading
