/*
 * Turns a text from a later launch, or the program's arguments, into an OutsideRequest, and names
 * the copy a message file is opened from. parseOutsideRequest and commandLineRequest share the
 * sendFiles and writeTo parsers, which expect their prefix to have been checked already.
 * extensionOf takes the extension from the last path element only.
 */
#include "app/outside_request.h"

#include "text/case.h"

namespace plumeroc::app {
namespace {

constexpr std::string_view kBringForward = "okioki";
constexpr std::string_view kSendFiles = "FILETOSEND";
constexpr std::string_view kWriteTo = "mailto:";
constexpr std::string_view kSubjectMarker = "?SUBJECT=";
constexpr std::string_view kContainerExtension = ".pvlx";

OutsideRequest sendFiles(std::string_view text) {
  OutsideRequest r;
  r.kind = OutsideRequest::Kind::SendFiles;
  // Safe only because the caller has checked the prefix; substr would throw on a shorter text.
  std::string_view rest = text.substr(kSendFiles.size());
  // Only paths that a bar ends count: what follows the last bar is left out.
  for (auto bar = rest.find('|'); bar != std::string_view::npos; bar = rest.find('|')) {
    // For "FILETOSENDa||b|c" this gives "a", "", "b": empty elements between bars stay as empty
    // paths.
    r.files.emplace_back(rest.substr(0, bar));
    rest.remove_prefix(bar + 1);
  }
  return r;
}

OutsideRequest writeTo(std::string_view text) {
  OutsideRequest r;
  r.kind = OutsideRequest::Kind::WriteTo;
  const std::string_view rest = text.substr(kWriteTo.size());
  // "mailto:x@y?subject=Hi" gives to "x@y" and subject "Hi"; without a marker everything after the
  // prefix is the address.
  const std::size_t marker = text::findIgnoreCase(rest, kSubjectMarker);
  if (marker == std::string_view::npos) {
    r.to = std::string(rest);
  } else {
    r.to = std::string(rest.substr(0, marker));
    r.subject = std::string(rest.substr(marker + kSubjectMarker.size()));
  }
  return r;
}

// The extension of a file name: from its last dot, when that dot is in the last path element.
std::string_view extensionOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::size_t slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a directory, so "dir.v/name" has no extension.
  if (slash != std::string_view::npos && slash > dot) return {};
  return path.substr(dot);
}

}  // namespace

OutsideRequest parseOutsideRequest(std::string_view text) {
  // Only this test trims; the others compare the text as given.
  if (text::trim(text) == kBringForward) return {};
  if (text.starts_with(kSendFiles)) return sendFiles(text);
  if (text.starts_with(kWriteTo)) return writeTo(text);
  // This test is case-sensitive, unlike commandLineRequest's, so "X.PVLX" falls through to
  // BringForward.
  if (text.ends_with(kContainerExtension)) {
    OutsideRequest r;
    r.kind = OutsideRequest::Kind::OpenMessage;
    r.path = std::string(text);
    return r;
  }
  return {};
}

std::string messageFileCopyPath(std::string_view programDir, std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // For programDir "C:\p\" and path "D:\in\mail.PVL": name "mail.PVL" loses ".PVL", giving
  // "C:\p\mail.pvlx". A name without a dot is kept whole, and programDir is joined as is, so it
  // must end with a separator.
  name.remove_suffix(extensionOf(name).size());
  std::string copy(programDir);
  copy += name;
  copy += kContainerExtension;
  return copy;
}

std::optional<OutsideRequest> commandLineRequest(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1) {
    // A file without an extension gives "", which matches neither.
    const std::string extension = text::toUpperCp1252(extensionOf(arguments[0]));
    if (extension != ".PVLX" && extension != ".PVL") return std::nullopt;
    OutsideRequest r;
    r.kind = OutsideRequest::Kind::OpenMessage;
    r.path = arguments[0];
    return r;
  }
  if (arguments.size() == 2) {
    // Only the second argument is examined; the first is not read.
    const std::string& second = arguments[1];
    if (second.starts_with(kWriteTo)) return writeTo(second);
    if (second.starts_with(kSendFiles)) return sendFiles(second);
  }
  return std::nullopt;
}

}  // namespace plumeroc::app
