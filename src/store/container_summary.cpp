/*
 * Builds the summary of a container's header, info file and attachment pack. It can start from a
 * path, from bytes in memory or from an image already unpacked, and each layer gives nothing as
 * soon as its own step fails. storedMessageOf then turns a summary into the stored message the
 * lists show.
 */
#include "store/container_summary.h"

#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/container.h"
#include "text/case.h"

namespace plumeroc::store {

std::optional<ContainerSummary> summarizeImage(const UnpackedImage& image) {
  auto header = parseHeaderBlock(image.header());
  // Only a header block that does not parse makes the summary fail; the info file and the pack are
  // taken whatever they hold.
  if (!header) return std::nullopt;
  return ContainerSummary{parseInfoFile(image.info()), packHasAttachments(image.pack()), std::move(*header)};
}

std::optional<ContainerSummary> summarizeContainer(std::string_view bytes) {
  const auto image = UnpackedImage::unpack(bytes);
  if (!image) return std::nullopt;
  return summarizeImage(*image);
}

std::optional<ContainerSummary> readContainerSummary(std::string_view path) {
  // The read is bounded by kMaxContainerFileSize, and a read that yields nothing gives no summary.
  const auto bytes = platform::readFile(path, kMaxContainerFileSize);
  if (!bytes) return std::nullopt;
  return summarizeContainer(*bytes);
}

StoredMessage storedMessageOf(const ContainerSummary& summary, std::string_view path, std::string_view origin) {
  StoredMessage m;
  m.path = std::string(path);
  m.origin = std::string(origin);
  if (summary.header.date) m.date = localMessageTime(*summary.header.date);
  m.priority = static_cast<char>('0' + summary.header.priority);
  // The flags as the message's database line will hold them: the read flag's first character,
  // the notification state in two characters padded with '0' (a missing line: none sent).
  m.read = text::trim(summary.info.readFlag).starts_with('1');
  m.hasAttachments = summary.hasAttachments;
  std::string notification(text::trim(summary.info.notification).substr(0, 2));
  // For example a notification line "1" becomes "10", and an empty or missing one becomes "00", as
  // in the database line.
  notification.resize(2, '0');
  m.notification = notificationStateOf(notification);
  m.sender = summary.header.from;
  m.recipients = summary.header.to;
  m.subject = summary.header.subject;
  m.identifier = summary.info.identifier;
  return m;
}

}  // namespace plumeroc::store
