#!/usr/bin/env bash
# The export archive and the repair's check, timed against tar on the same files in the same run:
#  - export of MESSAGES containers (default 10,000, about 30 KB each) into an archive, against
#    `tar cf` of the same folder; import of that archive into an empty program directory, against
#    `tar xf` of the tar file. Both sides end durable: the program syncs what it writes, tar's
#    output is synced after it (sync FILE for the archive, sync -f for the extracted tree);
#  - the repair's check of CHECKED containers (default 100,000 small ones, valid, made from the
#    container format): containers/s with every core.
#   bench/archive_bench.sh [MESSAGES] [CHECKED] [RUNS]    prints MB/s and the ratios, best of RUNS
# A run on the shared 2-core machine (load about 12), 10,000 messages (299 MB), best of 3:
#   export 344 MB/s, tar cf 364 MB/s (1.06x); import 275 MB/s, tar xf 316 MB/s (1.15x);
#   repair check of 100,000 containers: 56,561 containers/s on 2 cores.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
checked=${2:-100000}
runs=${3:-3}
./scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMEROC_BENCH=ON -DPLUMEROC_TESTS=OFF >/dev/null
ninja -C build/bench plumeroc-cli >/dev/null
cli=$PWD/build/bench/src/cli/plumeroc-cli

# On the disk of the build folder (not a tmpfs), where a flush costs what it costs.
work=$(mktemp -d -p "$PWD/build/bench" archive.XXXXXX)
trap 'rm -rf "$work"' EXIT
export PLUMEROC_HOME=$work/home
mkdir -p "$PLUMEROC_HOME"
"$cli" config set GENERAL RECOIS 5 >/dev/null  # makes the data directory
data=$(ls -d "$PLUMEROC_HOME"/*/)
user=$(basename "$data")

# MESSAGES files of 20 to 40 KB of random bytes (a container is compressed: random is what it
# looks like) below ARCHIVE/bench, and CHECKED valid small containers below ARCHIVE/check.
python3 - "$data" "$count" "$checked" <<'EOF'
import os, random, sys, zlib
data, count, checked = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(7)
bench = os.path.join(data, 'ARCHIVE', 'bench')
os.makedirs(bench)
for i in range(count):
    with open(os.path.join(bench, 'm%05d.pvlx' % i), 'wb') as f:
        f.write(os.urandom(rng.randint(20000, 40000)))
check = os.path.join(data, 'ARCHIVE', 'check')
os.makedirs(check)
words = b'le la les un une de du des et est pour dans sur avec message courrier'.split()
for i in range(checked):
    info = b'%d\r\n0\r\n00\r\n' % i
    pack = b'   0\r\n'
    text = b' '.join(rng.choice(words) for _ in range(rng.randint(50, 200)))
    header = b'From: a@exemple.fr\r\nSubject: message %d\r\n' % i
    image = b''.join(str(len(p)).encode().rjust(10) for p in (info, pack, text, header)) + info + pack + text + header
    with open(os.path.join(check, 'c%06d.pvlx' % i), 'wb') as f:
        f.write(str(len(image)).encode().rjust(10) + zlib.compress(image))
EOF
bytes=$(du -sb "$data/ARCHIVE/bench" | cut -f1)
mb=$(python3 -c "print($bytes / 1e6)")

# Best wall time of RUNS runs of a command, in seconds; PREPARE runs before each, untimed.
best() {
  local prepare=$1; shift
  local top=
  for _ in $(seq 1 "$runs"); do
    eval "$prepare"
    sync
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    top=$(python3 -c "t = $end - $start; b = '$top'; print(t if not b or t < float(b) else b)")
  done
  echo "$top"
}
rate() { python3 -c "print('%.1f' % ($mb / $1))"; }

export_time=$(best "rm -f '$work/a.evlx'" "$cli" export --out "$work/a.evlx" --folder ARCHIVE/bench)
tar_c_time=$(best "rm -f '$work/a.tar'" sh -c "tar cf '$work/a.tar' -C '$PLUMEROC_HOME' '$user/ARCHIVE/bench' && sync '$work/a.tar'")
import_time=$(best "rm -rf '$work/to'; mkdir -p '$work/to'" env PLUMEROC_HOME="$work/to" "$cli" import "$work/a.evlx")
tar_x_time=$(best "rm -rf '$work/tx'; mkdir -p '$work/tx'" sh -c "tar xf '$work/a.tar' -C '$work/tx' && sync -f '$work/tx'")
mv "$data/ARCHIVE/bench" "$work/set-aside"  # the check alone, on the CHECKED containers
check_time=$(best "" "$cli" repair --no-clean)

printf 'messages: %d (%.0f MB)\n' "$count" "$mb"
printf 'export    %8s MB/s   tar cf %8s MB/s   ratio %s\n' "$(rate "$export_time")" "$(rate "$tar_c_time")" \
  "$(python3 -c "print('%.2f' % ($export_time / $tar_c_time))")"
printf 'import    %8s MB/s   tar xf %8s MB/s   ratio %s\n' "$(rate "$import_time")" "$(rate "$tar_x_time")" \
  "$(python3 -c "print('%.2f' % ($import_time / $tar_x_time))")"
printf 'repair check: %d containers in %.2f s: %.0f containers/s (%d cores)\n' "$checked" "$check_time" \
  "$(python3 -c "print($checked / $check_time)")" "$(nproc)"
