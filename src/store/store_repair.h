#pragma once
// Repair of a user's store: every container of the message folders is checked (on several
// threads), what interrupted operations left behind goes, and the general cleaning empties the
// spam folder and the log. Nothing the user may still want is deleted:
//  - a container that cannot be unpacked is moved into QUARANTAINE/ of the data directory, below
//    the same folder path and under its own name (another name only when that one is taken);
//  - only the files a stored message is made of count as leftovers: component files (".info",
//    ".pack", ".tmel", ".mail"), ".pvld" and ".html" companions, and containers cut by a kill
//    during their write (".pvlx.tmp..."); working folders ending with "TE8P" or "FI8E" (and
//    "E8P2" in the outbox) go with their content;
//  - anything else in a store folder is reported and left where it is.
// The message folders: ARCHIVE/ and every folder below it, FAVORIS/, each account folder and each
// user folder.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace plumeroc::store {

struct RepairRequest {
  std::string dataDir;  // trailing '/'
  std::vector<std::string> accountFolders;
  std::vector<std::string> userFolders;
  bool check = true;    // the check of every container and the removal of leftovers
  bool clean = true;    // the general cleaning: outbox, SPAM/, the log
  std::string logFile;  // emptied by the general cleaning (none when empty)
  unsigned threads = 2;
};

// Told on the calling thread, in order.
struct RepairEvents {
  std::function<void(std::size_t containers)> counted;
  // After every so many containers and after the last; `container` the last one checked.
  std::function<void(std::size_t checked, const std::string& container)> progress;
  std::function<void(const std::string& container, const std::string& quarantined)> broken;
  std::function<void(const std::string& path)> foreign;
};

struct RepairReport {
  std::size_t containers = 0;
  std::vector<std::string> quarantined;  // where the broken containers now are
  std::vector<std::string> foreign;      // left in place
  std::size_t leftoverFiles = 0;
  std::size_t workingFolders = 0;
};

RepairReport repairStore(const RepairRequest& request, const RepairEvents& events = {});

// The containers of the paths given checked on `threads` threads: the paths of the broken ones,
// in the order given. `progress` gets the number checked so far, on the calling thread.
std::vector<std::string> findBrokenContainers(const std::vector<std::string>& containers, unsigned threads,
                                              const std::function<void(std::size_t checked)>& progress = {});

// "Tout supprimer": every folder of the program directory (all users' data) and the log file.
// What would go, for the question that lists it.
std::vector<std::string> everythingToDelete(const std::string& programDir, const std::string& logFile);
void deleteEverything(const std::string& programDir, const std::string& logFile);

}  // namespace plumeroc::store
