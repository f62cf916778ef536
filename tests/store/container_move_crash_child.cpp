// The batch move that the crash-injection test kills: every container of DATADIR/acc/ moved into
// DATADIR/ARCHIVE/, one byte written to stdout after each.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "store/container_mover.h"
#include "store/store_layout.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dataDir = argv[1];
  try {
    plumeroc::store::ContainerMover mover(dataDir);
    for (const auto& container : plumeroc::store::listContainers(dataDir + "acc/")) {
      mover.move(container, dataDir + "ARCHIVE/");
      if (::write(1, "m", 1) != 1) return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
