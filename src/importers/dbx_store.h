#pragma once
// The other program's message store: "folders.dbx" lists the folders, and each folder with mail
// has a message file of its own beside it. Both kinds of file share one layout: a header, an index
// tree of nodes whose entries point to records (a folder record or a message record: attributes
// and a data area), and, in message files, each raw message as a chain of data blocks of at most
// 512 bytes. Numbers are little-endian; an offset is a byte position in the file.
//
// Everything is checked against the file's end; a node or record whose own-offset field is not
// where it was read is left out silently (the store's own way to say "nothing here"), any other
// fault is reported and the rest of the file is still read.
#include <cstdint>
#include <string>
#include <vector>

#include "importers/byte_source.h"

namespace plumeroc::importers {

struct DbxFolder {
  std::string name;          // cp1252, as stored
  std::string fileName;      // the folder's message file, relative to the store folder; may be empty
  std::uint32_t number = 0;  // the folder's and its parent's numbers, as stored
  std::uint32_t parent = 0;
};

struct DbxMessage {
  std::uint32_t firstBlock = 0;  // offset of the raw message's first data block; 0: none
  std::string subject;
};

// What a walk of the index tree found, in walk order, and what it had to leave out.
template <class Record>
struct DbxListing {
  std::vector<Record> records;
  std::vector<std::string> problems;  // each ends with the offset it is about
};

// The folder records of folders.dbx: only those naming a message file or a sub-folder file (an
// attribute 3 or 6).
DbxListing<DbxFolder> listDbxFolders(const ByteSource& file);
// The message records of a folder's message file.
DbxListing<DbxMessage> listDbxMessages(const ByteSource& file);

struct DbxText {
  std::string bytes;
  std::string problem;  // empty: the chain ended as the store ends it
};
// The raw message whose chain starts at firstBlock. A chain that loops, leaves the file or holds a
// block of more than 512 bytes is a problem (the bytes are then dropped: half a message is not
// imported as if it were whole). budget: the bytes the file's messages may still take, the file's
// size at first (blocks are never shared in a sound file, so its messages never take more); each
// block read spends its size.
DbxText readDbxMessage(const ByteSource& file, std::uint32_t firstBlock, std::uint64_t& budget);

}  // namespace plumeroc::importers
