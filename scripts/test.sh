#!/usr/bin/env bash
# Builds the test build (sanitizers on, warnings as errors) and runs the whole test suite.
# Extra arguments go to ctest (for example -R Ini, or -L integration).
set -euo pipefail
cd "$(dirname "$0")/.."
# The benchmarks are built too (never run here), so that they keep up with the code.
./scripts/build.sh build/test -DCMAKE_BUILD_TYPE=Debug -DPLUMEROC_SANITIZE=ON -DPLUMEROC_WERROR=ON -DPLUMEROC_BENCH=ON
# The real mail servers of the integration tests (the fixture starts them on loopback).
./scripts/setup.sh --servers
# The machine is shared with other builds: a test that fails is run once more before it counts as
# failed, and the output of the first failure stays in the log so a flaky test is still seen.
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
