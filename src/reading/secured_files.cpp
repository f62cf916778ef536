/*
 * Links the message windows to the secure module. It builds the paths of secured texts and
 * attachments, calls the cipher and file code, and turns their outcomes into plain values. A
 * failure to write still throws, while deciphering an attachment reports its failure through
 * DecipherFailure.
 */
#include "reading/secured_files.h"

#include <stdexcept>
#include <system_error>

#include "platform/file_io.h"
#include "reading/attachment_icons.h"
#include "secure/enciphered_file.h"
#include "secure/format_cipher.h"
#include "secure/secure_texts.h"
#include "secure/secured_text.h"
#include "text/case.h"

namespace plumeroc::reading {
namespace {

// A refused folder becomes std::system_error with the folder as its text. This way each writer
// stops before any file is opened.
void ensureFolder(std::string_view folder) {
  if (!platform::ensureDirectory(folder))
    throw std::system_error(std::make_error_code(std::errc::io_error), std::string(folder));
}

}  // namespace

std::string_view examplePassPhrase() { return secure::texts::kExamplePassPhrase; }

std::string_view encipheredMessage() { return secure::texts::kEnciphered; }

std::string writeSecuredText(std::string_view folder, std::string_view typed, std::string_view passPhrase) {
  ensureFolder(folder);
  // Plain concatenation: folder must already end with its separator, otherwise the name is glued
  // onto the folder's last component.
  const std::string path = std::string(folder) + std::string(secure::texts::kSecuredTextName);
  platform::writeFileAtomically(path, secure::encipherSecuredText(typed, passPhrase));
  return path;
}

std::string writeSecuredAttachment(std::string_view folder, std::string_view source, std::string_view passPhrase) {
  ensureFolder(folder);
  // The enciphered copy's name is the source's file name plus the secured extension, e.g.
  // "plan.pdf" gives "plan.pdf.mdf" inside folder.
  const std::string path = std::string(folder) + secure::securedAttachmentName(fileNameOf(source));
  secure::encipherFile(source, path, passPhrase);
  return path;
}

SecuredTextView readSecuredText(std::string_view path, std::string_view passPhrase) {
  secure::SecuredTextReading reading = secure::readSecuredTextFile(path, passPhrase);
  if (reading.outcome == secure::SecuredTextOutcome::Read) return {true, std::move(reading.text), {}, {}};
  return {false, {}, std::string(reading.message()), std::string(reading.caption())};
}

bool decipherAttachment(std::string_view source, std::string_view target, std::string_view passPhrase,
                        DecipherFailure& failure) {
  try {
    secure::decipherFile(source, target, passPhrase);
    return true;
  } catch (const std::exception&) {
    failure = {std::string(secure::texts::kCannotDecipher), std::string(secure::texts::kCaptionError)};
    return false;
  }
}

std::string plainAttachmentName(std::string_view securedName) { return secure::plainAttachmentName(securedName); }

bool isSecuredTextName(std::string_view name) {
  return text::equalsIgnoreCase(fileExtension(name), secure::texts::kSecuredTextExtension);
}

bool isSecuredAttachmentName(std::string_view name) {
  return text::equalsIgnoreCase(fileExtension(name), secure::texts::kSecuredAttachmentExtension);
}

}  // namespace plumeroc::reading
