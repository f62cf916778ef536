// The compose window's secured texts and attachments: what is attached is the enciphered file,
// written in a folder of the window's own; the plain text never reaches the disk.
#include <QCoreApplication>
#include <QMenu>
#include <atomic>
#include <exception>

#include "reading/secured_files.h"
#include "ui/compose_window.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/secured_dialog_texts.h"
#include "ui/secured_dialogs.h"

namespace plumeroc::ui {

void ComposeWindow::addSecuredCommands(QMenu& menu) {
  menu.addAction(qs(texts::kComposeSecuredText), this, [this] { addSecuredText(); })->setObjectName("securedText");
  menu.addAction(qs(texts::kComposeEncipherFile), this, [this] { chooseFiles(FileUse::Encipher); })->setObjectName("encipherFile");
}

std::string ComposeWindow::securedFolder() {
  // One folder a window: two windows each attach their own "Texte-Sécurisé.mds". Not in "temp/",
  // which every configuration save empties while the window may still be open.
  if (securedFolder_.empty()) {
    static std::atomic<unsigned> windows{0};
    securedFolder_ = services_.app.paths().programDir + "secured/" +
                     std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++windows) + "/";
  }
  return securedFolder_;
}

void ComposeWindow::addSecuredText() {
  KeyDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  try {
    const std::string path = reading::writeSecuredText(securedFolder(), dialog.typedText(), dialog.passPhrase());
    inform(this, texts::kComposeCaptionInformation, reading::encipheredMessage(), QMessageBox::Information);
    attachFile(path);
  } catch (const std::exception&) {
    // Silent, as the attaching of a file that cannot be read.
  }
}

bool ComposeWindow::attachEnciphered(const std::string& path) {
  std::string passPhrase;
  if (!PassPhraseDialog::ask(this, passPhrase)) return false;
  try {
    return attachFile(reading::writeSecuredAttachment(securedFolder(), path, passPhrase));
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace plumeroc::ui
