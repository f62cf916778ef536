/*
 * Implements the secured-text hooks as chains of modal dialogs. A pass phrase is asked for, and
 * the reading functions decipher with it. The result is either a reader showing the text or the
 * output file the user chose, and failures are shown in a critical message box. Each dialog is
 * parented to whatever window is active at that moment.
 */
#include "ui/secured_windows.h"

#include <QApplication>
#include <QFileDialog>

#include "reading/attachment_icons.h"
#include "reading/secured_files.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/secured_dialog_texts.h"
#include "ui/secured_dialogs.h"

namespace plumeroc::ui {

// This is null when no window of the application is active; the dialogs then open as top-level
// windows.
QWidget* SecuredWindows::parent() { return QApplication::activeWindow(); }

void SecuredWindows::readSecuredText(std::string_view pathView) {
  const std::string path(pathView);  // the dialogs run the event loop: the caller's rows may go
  std::string passPhrase;
  if (!PassPhraseDialog::ask(parent(), passPhrase)) return;
  const reading::SecuredTextView view = reading::readSecuredText(path, passPhrase);
  if (!view.read) {
    inform(parent(), view.caption, view.message, QMessageBox::Critical);
    return;
  }
  SecuredTextReader reader(view.text, parent());
  reader.exec();
}

void SecuredWindows::decryptAttachment(std::string_view pathView, std::string_view caption) {
  const std::string path(pathView);  // the dialogs run the event loop: the caller's rows may go
  const QString target = QFileDialog::getSaveFileName(
      parent(), qs(std::string(texts::kSaveDecipheredTitle) + std::string(caption)),
      qs(reading::plainAttachmentName(reading::fileNameOf(path))), qs(texts::kSaveDecipheredFilter));
  // The name is empty when the save dialog was cancelled, and the pass phrase is then not asked
  // for.
  if (target.isEmpty()) return;
  std::string passPhrase;
  if (!PassPhraseDialog::ask(parent(), passPhrase)) return;
  reading::DecipherFailure failure;
  if (!reading::decipherAttachment(path, cp(target), passPhrase, failure))
    inform(parent(), failure.caption, failure.message, QMessageBox::Critical);
}

}  // namespace plumeroc::ui
