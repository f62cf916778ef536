#pragma once
// Take: the clean-up's move of one stored message into the archive. Only the container moves; the
// message's database line, if it has one, is left as it is. What Take needs to know of the message
// comes in as CleanupFacts, made by the caller from the database line or from the container.
#include <ctime>
#include <string>
#include <string_view>

#include "filtering/cleanup.h"

namespace plumeroc::filtering {

// Moves basePath + ".pvlx" into the folder (made with its missing parents) and returns the new
// base path. The copy is durable before the source is deleted. A container of the same name
// already in the folder is never replaced: this one takes the first free name among base name +
// "-2", "-3", ... Throws std::system_error when the folder cannot be made, the container cannot
// be read or the copy cannot be written; the source is then where it was.
std::string moveContainerInto(std::string_view folder, std::string_view basePath);

// The whole Take: the archive folder dataDir + "ARCHIVE/" + archiveFolderName(pattern, ...) and
// the move. dataDir has its trailing '/'.
std::string takeMessage(std::string_view dataDir, std::string_view basePath, std::string_view pattern,
                        const CleanupFacts& facts, std::time_t today);

}  // namespace plumeroc::filtering
