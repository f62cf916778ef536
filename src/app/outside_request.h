#pragma once
// The requests other programs hand to the running program, as one text: from a later launch of
// the program, or from the program's own command line at its first start.
//   "okioki" (or any text not matched below)  bring the main window forward
//   "FILETOSEND" + path + "|" + path + "|" ...  a new message with those files attached
//   "mailto:" + address [+ "?SUBJECT=" + subject]  a new message to that address
//   a path ending in ".pvlx"                    open that stored message
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::app {

struct OutsideRequest {
  enum class Kind { BringForward, SendFiles, WriteTo, OpenMessage };
  Kind kind = Kind::BringForward;
  std::vector<std::string> files;  // SendFiles: each path that a "|" ends
  std::string to;                  // WriteTo, as written (neither case-folded nor decoded)
  std::string subject;             // WriteTo
  std::string path;                // OpenMessage: the container file

  bool operator==(const OutsideRequest&) const = default;
};

// A text handed over by a later launch. The tests run in the order of the table above; the
// prefixes compare exactly, the subject marker without regard to case.
OutsideRequest parseOutsideRequest(std::string_view text);

// The program's own arguments (without the program name) at its first start: one argument whose
// extension, in capitals, is ".PVLX" or ".PVL" opens that message; two arguments whose second
// begins with "mailto:" or "FILETOSEND" start a message. Anything else asks for nothing.
std::optional<OutsideRequest> commandLineRequest(const std::vector<std::string>& arguments);

// A message file from outside is opened from a copy in the program directory, so that unpacking
// it leaves nothing beside the original: the copy keeps the file's name, with the extension
// ".pvlx" (the short ".PVL" and capitals included, since the container is always looked for
// under ".pvlx").
std::string messageFileCopyPath(std::string_view programDir, std::string_view path);

}  // namespace plumeroc::app
