#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60), or only the named
# ones: fuzz/run.sh [--seconds N] [NAME...]. A crash input is left in build/fuzz/crashes/; once
# fixed, keep it in fuzz/corpus/NAME/ under a name that says what it shows: the test build replays
# every corpus (the tests fuzz.NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
if [ "${1:-}" = "--seconds" ]; then seconds=$2; shift 2; fi
./scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLUMEROC_FUZZ=ON -DPLUMEROC_TESTS=OFF >/dev/null
ninja -C build/fuzz $(for n in "$@"; do echo "fuzz_$n"; done)
mkdir -p build/fuzz/crashes
status=0
for target in build/fuzz/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  if [ $# -gt 0 ] && [[ ! " $* " =~ " $name " ]]; then continue; fi
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/$name/* "$corpus"/ 2>/dev/null || true
  echo "== $name ($seconds s)"
  if ! "$target" -max_total_time="$seconds" -max_len=65536 -artifact_prefix=build/fuzz/crashes/$name- \
       "$corpus" >build/fuzz/$name.log 2>&1; then
    echo "!! $name found a fault: see build/fuzz/$name.log"; status=1
  else
    tail -n 1 build/fuzz/$name.log
  fi
done
exit $status
