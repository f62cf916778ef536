// The batch move that the crash-injection test kills: every container of DATADIR/acc/ moved into
// DATADIR/ARCHIVE/ in batches of 16, as the mover task does, one byte written to stdout after each
// batch.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/container_mover.h"
#include "store/store_layout.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dataDir = argv[1];
  try {
    plumeroc::store::ContainerMover mover(dataDir);
    const auto containers = plumeroc::store::listContainers(dataDir + "acc/");
    for (std::size_t start = 0; start < containers.size(); start += 16) {
      const std::vector<std::string> batch(containers.begin() + static_cast<std::ptrdiff_t>(start),
                                           containers.begin() + static_cast<std::ptrdiff_t>(
                                                                    std::min(containers.size(), start + 16)));
      for (const auto& result : mover.moveBatch(batch, dataDir + "ARCHIVE/"))
        if (!result.error.empty()) throw std::runtime_error(result.error);
      if (::write(1, "m", 1) != 1) return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
