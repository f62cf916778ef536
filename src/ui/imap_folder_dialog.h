#pragma once
// The dialogs that name an IMAP folder: "Créer un dossier sur un serveur IMAP" and "Renommer un
// dossier". They have no cancel button: however the dialog is closed, its name is taken.
#include <QWidget>
#include <optional>
#include <string>

namespace plumeroc::ui {

// The name typed (cp1252, trimmed; empty: none). With oldName the rename dialog, showing it.
std::string askImapFolderName(QWidget* parent, const std::optional<std::string>& oldName);

}  // namespace plumeroc::ui
