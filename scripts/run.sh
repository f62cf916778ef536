#!/usr/bin/env bash
# Builds and starts the desktop program, plumeroc; arguments go to it ("reduce" starts it in the
# tray). The build also makes plumeroc-cli, the headless companion: build/release/src/cli/plumeroc-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMEROC_TESTS=OFF >/dev/null
exec build/release/src/gui/plumeroc "$@"
