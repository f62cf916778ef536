#pragma once
// The direct read of a container: what the message lists show of a stored message whose
// database line is missing, read from the container in memory without unpacking it to disk.
#include <optional>
#include <string>
#include <string_view>

#include "store/component_files.h"
#include "store/header_block.h"
#include "store/stored_message.h"

namespace plumeroc::store {

struct ContainerSummary {
  InfoFile info;              // identifier, read flag, notification state
  bool hasAttachments = false;  // the pack's count is a number other than 0
  ParsedHeader header;        // sender, recipients, subject, date, priority, password
};

// Any failure (missing, cut, corrupt container, a header block without any field) gives
// nothing: the caller treats the message as corrupted ("Mail corrompu -> " + base path).
std::optional<ContainerSummary> readContainerSummary(std::string_view containerPath);
std::optional<ContainerSummary> summarizeContainer(std::string_view containerBytes);
class UnpackedImage;
// The same of an image already unpacked (a reader that also wants its text).
std::optional<ContainerSummary> summarizeImage(const UnpackedImage& image);

// The stored message a summary describes, for the container at `path`, written by `origin`. An
// info file without a notification line has sent none.
StoredMessage storedMessageOf(const ContainerSummary& summary, std::string_view path, std::string_view origin);

}  // namespace plumeroc::store
