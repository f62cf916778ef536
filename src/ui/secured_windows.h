#pragma once
// The reading window's secured texts and attachments: the pass phrase asked, then the reader shown
// or the attachment deciphered where the user chose.
class QWidget;
#include <string_view>

#include "reading/message_hooks.h"

namespace plumeroc::ui {

class SecuredWindows final : public reading::SecuredHooks {
 public:
  // "Lire le texte sécurisé" and the question after loading: a wrong pass phrase says "Mot de
  // passe invalide !" and shows no text.
  void readSecuredText(std::string_view path) override;
  // "Décrypter la pièce jointe sécurisée": the save dialog, then the pass phrase.
  void decryptAttachment(std::string_view path, std::string_view caption) override;

 private:
  static QWidget* parent();
};

}  // namespace plumeroc::ui
