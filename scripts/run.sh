#!/usr/bin/env bash
# Builds the program and runs it. Until the desktop program exists this is plumeroc-cli; with no
# arguments it shows its help: scripts/run.sh accounts list
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMEROC_TESTS=OFF >/dev/null
exec build/release/src/cli/plumeroc-cli "$@"
