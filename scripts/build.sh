#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh FOLDER [cmake options...].
# Installs what is missing first; ccache keeps rebuilds cheap.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
dir=$1; shift
# Paths inside the checkout are hashed relative to it, so clones and worktrees share the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
ninja -C "$dir"
