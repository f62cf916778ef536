#pragma once
// Secured texts (".mds") and secured attachments (".mdf") as the message windows use them: the
// windows ask for the pass phrase and show the outcome; what is enciphered, read and written is
// decided here. Plain content stays in memory, except a deciphered attachment, which goes where
// the user chose (mode 0600).
#include <string>
#include <string_view>

namespace plumeroc::reading {

// The sentence the key field shows before the user types a pass phrase.
std::string_view examplePassPhrase();

// What the compose window says once a secured text is attached.
std::string_view encipheredMessage();

// Writes the secured text of what was typed as folder + "Texte-Sécurisé.mds" (folder created when
// missing, trailing '/') and returns its path. Throws std::exception when it cannot be written.
std::string writeSecuredText(std::string_view folder, std::string_view typed, std::string_view passPhrase);

// Enciphers the file at source into folder + its name + ".mdf" and returns that path. Throws
// std::exception when a file cannot be read or written.
std::string writeSecuredAttachment(std::string_view folder, std::string_view source, std::string_view passPhrase);

// The outcome of reading a secured text: its whole text (first two lines included), or the message
// and caption of the box that says why not.
struct SecuredTextView {
  bool read = false;
  std::string text;
  std::string message;
  std::string caption;
};
SecuredTextView readSecuredText(std::string_view path, std::string_view passPhrase);

// Deciphers the secured attachment at source into target (mode 0600). The format cannot tell a
// wrong pass phrase. On failure: false, with the message and caption to show.
struct DecipherFailure {
  std::string message;
  std::string caption;
};
bool decipherAttachment(std::string_view source, std::string_view target, std::string_view passPhrase,
                        DecipherFailure& failure);

// The name proposed when saving a secured attachment deciphered ("plan.pdf.mdf" -> "plan.pdf").
std::string plainAttachmentName(std::string_view securedName);

// Whether a file name is that of a secured text or a secured attachment (letter case ignored).
bool isSecuredTextName(std::string_view name);
bool isSecuredAttachmentName(std::string_view name);

}  // namespace plumeroc::reading
