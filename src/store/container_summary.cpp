#include "store/container_summary.h"

#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/container.h"

namespace plumeroc::store {

std::optional<ContainerSummary> summarizeContainer(std::string_view bytes) {
  const auto image = UnpackedImage::unpack(bytes);
  if (!image) return std::nullopt;
  auto header = parseHeaderBlock(image->header());
  if (!header) return std::nullopt;
  return ContainerSummary{parseInfoFile(image->info()), packHasAttachments(image->pack()), std::move(*header)};
}

std::optional<ContainerSummary> readContainerSummary(std::string_view path) {
  const auto bytes = platform::readFile(path, kMaxContainerFileSize);
  if (!bytes) return std::nullopt;
  return summarizeContainer(*bytes);
}

TVENCODE databaseRecord(const ContainerSummary& summary, std::string_view path, std::string_view origin) {
  TVENCODE r;
  r.readFlag = summary.info.readFlag;
  r.identifier = summary.info.identifier;
  r.date = summary.header.dateText();
  r.sender = summary.header.from;
  r.recipients = summary.header.to;
  r.subject = summary.header.subject;
  r.path = std::string(path);
  r.origin = std::string(origin);
  r.attachments.assign(1, summary.hasAttachments ? '1' : '0');
  r.priority = std::string(1, static_cast<char>('0' + summary.header.priority));
  r.notification = summary.info.notification;
  return r;
}

}  // namespace plumeroc::store
