#!/usr/bin/env bash
# Secured attachments: enciphering and deciphering throughput of plumeroc-cli secure (Twofish-CBC,
# the format's cipher) against openssl enc -aes-128-cbc on the same file. Twofish has no openssl
# command, so AES-128-CBC (same block and key size, same mode; hardware AES where the processor
# has it) is the comparison. Both work file to file on tmpfs, so the disk is out of the figures;
# the median of RUNS runs. Then the cipher alone in memory (bench_secure).
# Usage: bench/secure_bench.sh [SIZE_MB] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
size_mb=${1:-256}
runs=${2:-5}
./scripts/build.sh build/bench -DCMAKE_BUILD_TYPE=Release -DPLUMEROC_BENCH=ON -DPLUMEROC_TESTS=OFF >/dev/null
cli=build/bench/src/cli/plumeroc-cli
work=$(mktemp -d /dev/shm/plumeroc-secure-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
export PLUMEROC_HOME=$work/home
head -c $((size_mb << 20)) /dev/urandom >"$work/plain"
key=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
iv=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')

# Median wall time of a command, in seconds.
timed() {
  python3 - "$runs" "$@" <<'PY'
import statistics, subprocess, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
times = []
for _ in range(runs):
    t = time.perf_counter()
    subprocess.run(command, check=True, input=b'Une phrase longue est plus s\xc3\xbbre\n')
    times.append(time.perf_counter() - t)
print(statistics.median(times))
PY
}

rows=(
  "plumeroc-cli secure encrypt (Twofish-CBC)|$cli secure encrypt --in $work/plain --out $work/p.mdf"
  "plumeroc-cli secure decrypt (Twofish-CBC)|$cli secure decrypt --in $work/p.mdf --out $work/p.out"
  "openssl enc -aes-128-cbc|openssl enc -aes-128-cbc -K $key -iv $iv -in $work/plain -out $work/o.enc"
  "openssl enc -d -aes-128-cbc|openssl enc -d -aes-128-cbc -K $key -iv $iv -in $work/o.enc -out $work/o.out"
)
printf '%-44s %9s %9s\n' "file to file, $size_mb MB on tmpfs" "s" "MB/s"
for row in "${rows[@]}"; do
  seconds=$(timed ${row#*|})
  printf '%-44s %9.3f %9.0f\n' "${row%%|*}" "$seconds" "$(python3 -c "print($size_mb * 1.048576 / $seconds)")"
done
cmp -s "$work/plain" "$work/p.out" && cmp -s "$work/plain" "$work/o.out" || { echo "a round trip differs" >&2; exit 1; }
echo
build/bench/bench/bench_secure --benchmark_min_time=1
