#pragma once
// How an attachment is shown in the attachment lists of the reading and compose windows: the
// icon chosen from its extension and the caption with its size.
#include <cstdint>
#include <string>
#include <string_view>

namespace plumeroc::reading {

// The icon index of a file from its lower-cased extension (0 documents, 2 web pages, 3 images,
// 4 read-me files, 6 programs, 7 messages, 8 videos, 9 PDF, 10 QuickTime, 11 RealMedia, 12 sound,
// 13 archives, 15 secured texts, 16 secured attachments, 1 anything else). A file whose name
// holds "QZV19951208", "READ" or "LISEZ" (any case) is a read-me file whatever its extension.
int attachmentIconIndex(std::string_view path);

// The caption of an attachment row: name, " (", (size + 1000) div 1000, " ko) ". An empty file
// shows 1 ko and a file of 1000 bytes 2 ko.
std::string attachmentCaption(std::string_view name, std::uintmax_t size);

// The extension of the file name of a path, from its last dot ("" without one).
std::string_view fileExtension(std::string_view path);
// The file name of a path (after the last '/').
std::string_view fileNameOf(std::string_view path);

}  // namespace plumeroc::reading
