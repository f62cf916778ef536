// The stored-mail pages. A message is named in the links by its container path below the program
// directory and reached only through the catalogue: a name the catalogue does not hold, or whose
// container lies outside the data folder, reads nothing.
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "platform/file_io.h"
#include "store/container.h"
#include "store/header_block.h"
#include "text/case.h"
#include "webconsole/console_pages.h"
#include "webconsole/html_text.h"
#include "webconsole/webconsole_texts.h"

namespace plumeroc::webconsole {
namespace {

constexpr std::string_view kMailsTitle = "<title>Bienvenue dans la gestion des mails de Plumeroc</title>";
constexpr std::string_view kIntroduction =
    "<p>Vous pouvez ici lire les mails qui ont &eacute;t&eacute; enregistr&eacute;s dans la base de donn&eacute;es ! "
    "</p>";
constexpr std::string_view kContainerExtension = ".pvlx";

// The part up to and including the last slash: "mails/2003/a.pvlx" gives "mails/2003/", and a name
// without a slash gives "".
std::string folderOf(std::string_view relative) {
  const std::size_t slash = relative.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(relative.substr(0, slash + 1));
}

// The path below the program directory, or nothing for a path elsewhere.
std::optional<std::string_view> relativeTo(std::string_view path, std::string_view programDir) {
  // The path must be strictly longer than the program directory, so the directory itself yields
  // nothing; "/opt/p/" with "/opt/p/mails/a.pvlx" yields "mails/a.pvlx".
  if (path.size() <= programDir.size() || path.substr(0, programDir.size()) != programDir) return std::nullopt;
  return path.substr(programDir.size());
}

// The path with every link resolved, as the system names it ("" when it does not exist).
std::string realPath(const std::string& cp1252Path) {
  std::error_code error;
  // canonical fails on a path that does not exist, and the error is turned into "".
  const auto resolved = std::filesystem::canonical(platform::nativePath(cp1252Path), error);
  return error ? std::string() : resolved.string();
}

// The container the catalogue knows by that name, read whole and unpacked; nothing otherwise.
std::optional<store::UnpackedImage> storedImage(const PageSources& s, std::string_view relative) {
  // Empty, absolute, "..", or NUL-holding names are refused before the catalogue is asked.
  if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string_view::npos ||
      relative.find('\0') != std::string_view::npos)
    return std::nullopt;
  // The catalogue is searched by the full path, which is the program directory followed by the
  // relative name.
  const auto message = s.app.storedMail().catalog().find(s.app.paths().programDir + std::string(relative));
  if (!message) return std::nullopt;
  // The catalogue's own path, and only inside the data folder (a link in the store leads nowhere).
  const std::string container = realPath(message->path), dataDir = realPath(s.app.paths().dataDir);
  // The comparison includes a trailing slash, so a container in "/srv/data2" does not pass as
  // inside "/srv/data".
  if (container.empty() || dataDir.empty() || container.compare(0, dataDir.size() + 1, dataDir + '/') != 0)
    return std::nullopt;
  // The read is capped at the store's largest container size.
  const auto bytes = platform::readFile(message->path, store::kMaxContainerFileSize);
  if (!bytes) return std::nullopt;
  return store::UnpackedImage::unpack(*bytes);
}

}  // namespace

// Takes the path field of a catalogue line and keeps the folder part below the program directory.
std::optional<std::string> messageFolder(std::string_view catalogLine, std::string_view programDir) {
  const auto relative = relativeTo(store::splitDatabaseLine(catalogLine).path, programDir);
  if (!relative) return std::nullopt;
  return folderOf(*relative);
}

Page folderListPage(std::span<const std::string_view> catalogLines, std::string_view programDir) {
  Page p = pageStart(kMailsTitle, PageStyle::A);
  p.emplace_back("<h1><strong>Choisissez un r\xE9pertoire</strong></h1>");
  p.emplace_back(kIntroduction);
  std::unordered_set<std::string> seen;
  for (const auto line : catalogLines) {
    const auto folder = messageFolder(line, programDir);
    // Folders are deduplicated on their cp1252 upper-case form, so names differing only in letter
    // case are listed once, under the first spelling met.
    if (!folder || !seen.insert(text::toUpperCp1252(*folder)).second) continue;
    // The folder is percent-encoded for the link and HTML-escaped for the visible text.
    p.push_back("<p><a href=\"opendir.ovt?dir=" + encodeQueryValue(*folder) + "\">" + escapeHtml(*folder) + "</a></p>");
  }
  p.emplace_back(texts::kBackLink);
  return p;
}

Page folderPage(std::span<const std::string_view> catalogLines, std::string_view programDir, std::string_view folder) {
  Page p = pageStart(kMailsTitle, PageStyle::A);
  p.push_back("<h1><strong>Mails disponibles dans : " + escapeHtml(folder) + "</strong></h1>");
  p.emplace_back(kIntroduction);
  for (const auto line : catalogLines) {
    const auto fields = store::splitDatabaseLine(line);
    const auto relative = relativeTo(fields.path, programDir);
    // A line is kept only when its folder part equals the requested folder exactly.
    if (!relative || folderOf(*relative) != folder) continue;
    p.push_back("<h3 class=\"Style9\"> Sujet : " + escapeHtml(fields.subject) + " </h3>");
    p.emplace_back("<ul>");
    p.push_back("<li> Date : " + escapeHtml(fields.date) + "</li>");
    p.push_back("<li> Id : " + escapeHtml(fields.identifier) + "</li>");
    p.push_back("<li> De : " + escapeHtml(fields.sender) + "</li>");
    p.push_back("<li> A : " + escapeHtml(fields.recipients) + "</li>");
    // The link carries the relative path with its container extension, which mailPage takes as
    // relativePath.
    p.push_back("<li> <a href=\"liremail.ovt?dir=" + encodeQueryValue(*relative) +
                "\">Cliquez ici pour lire le mail </a> </li>");
    p.emplace_back("</ul>");
  }
  p.emplace_back(texts::kBackLink);
  return p;
}

Page mailPage(const PageSources& s, std::string_view relativePath) {
  const auto image = storedImage(s, relativePath);
  const auto header = image ? store::parseHeaderBlock(image->header()) : std::nullopt;
  // A container that cannot be found, read or unpacked, or whose header block does not parse,
  // gives this fixed error page.
  if (!header)
    return {"<html>", "<head>", "<title>Lecture du mail : </title>", "</head>",
            "<body> Impossible de lire le mail </body> </html>"};
  // The name without its container extension: "mails/a.pvlx" gives "mails/a", which is what the
  // read.ovt link passes to mailTextPage.
  const std::string base(relativePath.substr(0, relativePath.size() - kContainerExtension.size()));
  Page p{"<html>", "<head>", "<title>Lecture du mail : " + escapeHtml(base) + " </title>", "</head>", "<body>"};
  p.push_back("<p><strong>Sujet du message : " + escapeHtml(header->subject) + "</strong></p>");
  p.push_back("<p>De : " + escapeHtml(header->from) + "</p>");
  p.push_back("<p>A : " + escapeHtml(header->to) + "</p>");
  p.push_back("<p>Date :  " + escapeHtml(header->dateText()) + "</p>");
  p.emplace_back("</p>");
  p.push_back("<p><a href=\"read.ovt?dir=" + encodeQueryValue(base) +
              "\" target=\"_blank\">Cliquez ici pour lire le texte du mail.</a></p>");
  // The reply link passes the sender to the writing page as its "per" value.
  p.push_back("<p><a href=\"ecr.ovt?per=" + encodeQueryValue(header->from) +
              "\">Cliquez ici pour r&eacute;pondre au message.</a></p>");
  p.emplace_back(texts::kBackLink);
  // The footer closes body and html, so it comes last.
  for (const auto line : texts::kFooter) p.emplace_back(line);
  return p;
}

std::string mailTextPage(const PageSources& s, std::string_view relativeBasePath) {
  // The extension removed for the read.ovt link is added back before the catalogue lookup.
  const auto image = storedImage(s, std::string(relativeBasePath) + std::string(kContainerExtension));
  if (!image)
    return "<html>\r\n<head>\r\n<title>Lecture du mail : </title>\r\n</head>\r\n"
           "<body> Impossible de lire le texte </body> </html>\r\n";
  // The stored text is returned as it is, without a page frame.
  return std::string(image->text());
}

}  // namespace plumeroc::webconsole
