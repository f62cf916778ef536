#!/usr/bin/env bash
# The message writer's decode-and-store benchmark with GMime as the anchor for decoding.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
dpkg-query -W -f='${Status}' libgmime-3.0-dev 2>/dev/null | grep -q 'install ok installed' ||
  { [ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libgmime-3.0-dev >/dev/null; }
./scripts/build.sh build/bench -DCMAKE_BUILD_TYPE=Release -DPLUMEROC_BENCH=ON -DPLUMEROC_TESTS=OFF >/dev/null
build/bench/bench/bench_message_writer "$@"
