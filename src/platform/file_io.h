#pragma once
// File access for the whole program. Paths in the core are cp1252 text like every other string
// (they are stored in lists and in database.OVT); they are converted to UTF-8 here, at the one
// place where they meet the operating system, so that names like "09°12°2026" are readable in
// any file manager.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace plumeroc::platform {

// The operating-system path of a cp1252 path.
std::filesystem::path nativePath(std::string_view cp1252Path);
// The cp1252 form of an operating-system path (characters without a cp1252 form become '?').
std::string fromNativePath(const std::filesystem::path& path);

bool fileExists(std::string_view path);
bool directoryExists(std::string_view path);

// Which regular files (or links to one) a folder holds, by name.
class FolderNames {
 public:
  virtual ~FolderNames() = default;
  virtual bool hasFile(std::string_view name) const = 0;
};

// fileExists for several names of one folder, without walking the folder's path again for each
// (a new message's name is tested against nine file names).
class FolderLookup final : public FolderNames {
 public:
  explicit FolderLookup(std::string_view folder);
  ~FolderLookup() override;
  FolderLookup(const FolderLookup&) = delete;
  FolderLookup& operator=(const FolderLookup&) = delete;
  // Whether the folder holds a regular file (or a link to one) of that name.
  bool hasFile(std::string_view name) const override;

 private:
  std::string folder_;
  int fd_;  // -1: the folder could not be opened, names are tested by path
};

// The same answers from one listing of the folder, kept up to date by its owner with the files it
// creates there: for a writer that tests many names in a folder it alone adds to for a while (a
// retrieval session's new messages), at no system call per name. Files that others create there
// meanwhile are not seen; a writer that never replaces a file still cannot overwrite them.
class FolderListing final : public FolderNames {
 public:
  // Nothing when the folder cannot be read.
  static std::unique_ptr<FolderListing> read(std::string_view folder);
  bool hasFile(std::string_view name) const override;
  // A regular file created there since the listing.
  void addFile(std::string_view name);

 private:
  FolderListing() = default;
  // Looked up by string_view, without a copy of the name.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_set<std::string, NameHash, std::equal_to<>> names_;  // as the operating system spells them
};

// Whole content, or nothing when the file is missing, unreadable or larger than maxBytes.
std::optional<std::string> readFile(std::string_view path, std::size_t maxBytes = std::size_t{1} << 30);
// The first maxBytes bytes of a file (all of a shorter one), or nothing when the file is missing,
// unreadable or not a regular file. For readers that need only a file's beginning (a header).
std::optional<std::string> readFileHead(std::string_view path, std::size_t maxBytes);

// Writes under a temporary name in the same folder, fsyncs it, renames it over the target and
// fsyncs the folder: after a crash the old content or the new one is there, never a torn file.
// The file gets the given mode (the program's files are private to the user). Throws
// std::system_error when it cannot.
void writeFileAtomically(std::string_view path, std::string_view content, unsigned mode = 0600);

// A file read from its start in pieces, so that a large one goes through a fixed buffer.
class InputFile {
 public:
  // Throws std::system_error when the file cannot be opened.
  explicit InputFile(std::string_view path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  // Fills the buffer as far as the file goes: fewer bytes than asked only at the end of the file
  // (0 once there). Throws std::system_error on a read error.
  std::size_t read(std::span<char> buffer);
  // The file's size now, and a move of the read position (past the end reads nothing).
  std::uint64_t size() const;
  void seek(std::uint64_t offset);

 private:
  std::filesystem::path path_;
  int fd_;
};

// A file written in pieces and given its name only once whole: the pieces go to a new temporary
// file beside the target (created with the mode, never through a link); commit() fsyncs it,
// renames it over the target and fsyncs the folder. Dropped without commit() (a failure on the
// way), it removes the temporary file and the target stays as it was. Throws std::system_error
// when it cannot.
class AtomicOutputFile {
 public:
  explicit AtomicOutputFile(std::string_view path, unsigned mode = 0600);
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
  void write(std::string_view bytes);
  void commit();
  // As commit(), but the file takes its name only when no file holds it: false (and the
  // temporary file removed) when the name is taken.
  bool commitNoReplace();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  unsigned mode_;
  int fd_;
};

// Copies a file under a name that must be free: the copy is written under a temporary name in the
// target's folder, fsynced, given the target name only if no file holds it (never replacing one),
// and the folder is fsynced. When this returns true the copy is durable. False, and nothing left
// behind, when the target name is taken. Throws std::system_error when the source cannot be read
// or the copy cannot be made.
bool copyFileNoReplace(std::string_view from, std::string_view to, unsigned mode = 0600);

// Renames a file within one file system unless the new name is taken; false when it is taken.
// Throws std::system_error when it cannot.
bool moveFileNoReplace(std::string_view from, std::string_view to);
// Makes a folder's entries durable (a file created, renamed or removed there); errors ignored.
void syncFolder(std::string_view folder);

// Creates the folder and every missing level with the given mode; true when it exists after.
bool ensureDirectory(std::string_view path, unsigned mode = 0700);

// Removes a file; true when it is gone after (a missing file counts as removed).
bool removeFile(std::string_view path);
// Removes a folder and all it holds, ignoring errors.
void removeTree(std::string_view path);

// Names (not paths) of the entries of a folder, in no particular order; empty when missing.
std::vector<std::string> listDirectory(std::string_view path);

// An entry of a folder with its kind as the listing gives it, a link being followed (as
// fileExists and directoryExists do): no system call per name for folders of tens of thousands
// of messages.
struct FolderEntry {
  std::string name;          // cp1252, not a path
  bool regularFile = false;  // a regular file, or a link to one
  bool directory = false;    // a folder, or a link to one
};
// The entries of a folder, in no particular order; empty when missing.
std::vector<FolderEntry> listFolderEntries(std::string_view path);
// Its folders (or links to one) only, names in cp1252, in no particular order: a folder of tens of
// thousands of messages is passed over without a name made for each.
std::vector<std::string> listSubfolderNames(std::string_view path);
// The regular files of a folder (or links to one) whose names `keep` accepts, as paths (the
// folder, '/' and the name) in the byte order of the names; empty when missing. One string per
// file, made once: a message folder holds tens of thousands.
std::vector<std::string> listFilePaths(std::string_view folder, bool (*keep)(std::string_view name));
// The same files and the names of its folders (or links to one; cp1252, in no particular order)
// from one reading of the folder: reading a folder of tens of thousands of messages is most of
// the cost of listing it.
struct FolderContents {
  std::vector<std::string> filePaths;
  std::vector<std::string> subfolderNames;
};
FolderContents listFolderContents(std::string_view folder, bool (*keep)(std::string_view name));

// path + "/" + name, without doubling the separator.
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace plumeroc::platform
