#!/usr/bin/env bash
# The web console under load: 1,000 requests of the stored-mail list page (the folder page that
# lists every message of a folder) over a store of 10,000 messages, 20 at a time, on loopback in
# plain HTTP; then the same load on the same page's bytes as a static file served by
# `python3 -m http.server` in the same run, and the ratio.
#   [PLUMEROC_CLI=...] bench/webconsole_bench.sh [MESSAGES] [REQUESTS] [CONCURRENCY]
# Prints errors, p50 and p99 latency, wall time and requests/s of each, the CPU seconds each
# server used, the load average around the run, and console/static.
# Runs on the shared 2-core machine (load 14 to 18, other builds running), release build, page of
# 3.6 MB, two runs each:
#   each page built on the main thread: console 63 and 27 requests/s (wall 16.0 and 36.6 s,
#   12.9 and 14.7 CPU s), p50 309 and 685 ms; http.server 207 and 164 requests/s; ratio 0.30, 0.17.
#   built on the connection threads from the catalogue's copy, once per change: console 272 and
#   186 requests/s (wall 3.7 and 5.4 s, 2.7 and 2.9 CPU s), p50 57 and 69 ms, p99 248 and 542 ms;
#   http.server 168 and 152 requests/s (1.8 and 1.9 CPU s); ratio 1.62, 1.23.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
requests=${2:-1000}
concurrency=${3:-20}
# PLUMEROC_CLI: another build's plumeroc-cli (the release build's by default).
cli=${PLUMEROC_CLI:-}
if [ -z "$cli" ]; then
  ./scripts/setup.sh
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMEROC_BENCH=ON -DPLUMEROC_TESTS=OFF >/dev/null
  ninja -C build/bench plumeroc-cli >/dev/null
  cli=$PWD/build/bench/src/cli/plumeroc-cli
fi
mkdir -p build/bench

work=$(mktemp -d -p "$PWD/build/bench" webconsole.XXXXXX)
export PLUMEROC_HOME=$work/home
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# The store: COUNT small messages in one folder, through the mbox import.
python3 - "$work/bench.mbox" "$count" <<'PY'
import sys
from email.utils import formatdate
with open(sys.argv[1], "w") as out:
    for i in range(int(sys.argv[2])):
        out.write("From bench@exemple.fr Mon Jan  1 00:00:00 2024\n"
                  "From: Expediteur %d <expediteur%d@exemple.fr>\nTo: jean.dupont@exemple.fr\n"
                  "Subject: Message %d du banc d'essai\nDate: %s\nMessage-ID: <%d@exemple.fr>\n\n"
                  "Bonjour, ceci est le message %d.\n\n" % (i % 97, i % 97, i, formatdate(1700000000 + i * 60), i, i))
PY
"$cli" import-mbox "$work/bench.mbox" --folder Banc >/dev/null

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
echo "secret" | "$cli" webconsole --port "$port" --login bench --password-stdin --http --functions all \
  >"$work/console.out" 2>/dev/null &
console_pid=$!
pids+=($console_pid)
for _ in $(seq 100); do [ -s "$work/console.out" ] && break; sleep 0.1; done
folder=$(curl -s -u bench:secret "http://127.0.0.1:$port/lectu.ovt" | sed -n 's/.*opendir\.ovt?dir=\([^"]*Banc\/\)".*/\1/p' | head -1)
url="http://127.0.0.1:$port/opendir.ovt?dir=$folder"
mkdir "$work/static"
curl -s -u bench:secret "$url" >"$work/static/page.html"
listed=$(grep -c 'liremail.ovt' "$work/static/page.html")
echo "store: $count messages; the page lists $listed of them, $(stat -c %s "$work/static/page.html") bytes"

static_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
(cd "$work/static" && exec python3 -m http.server "$static_port" --bind 127.0.0.1 >/dev/null 2>&1) &
static_pid=$!
pids+=($static_pid)
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$static_port/page.html" && break; sleep 0.1; done

# CPU seconds a server process has used (user + system), to read beside the wall time on a
# shared machine.
cpu() { awk -v tick="$(getconf CLK_TCK)" '{printf "%.2f", ($14 + $15) / tick}' "/proc/$1/stat"; }
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(cpu "$console_pid")
console=$(python3 bench/webconsole_load.py "$url" "$requests" "$concurrency" bench:secret)
console_cpu=$(awk -v a="$start" -v b="$(cpu "$console_pid")" 'BEGIN {printf "%.2f", b - a}')
start=$(cpu "$static_pid")
static=$(python3 bench/webconsole_load.py "http://127.0.0.1:$static_port/page.html" "$requests" "$concurrency")
static_cpu=$(awk -v a="$start" -v b="$(cpu "$static_pid")" 'BEGIN {printf "%.2f", b - a}')
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "console (opendir.ovt):        $console cpu_s=$console_cpu"
echo "python3 -m http.server (same bytes): $static cpu_s=$static_cpu"
python3 - "$console" "$static" <<'PY'
import sys
rate = lambda line: float(line.split("requests_per_s=")[1].split()[0])
print("console / static requests/s: %.2f" % (rate(sys.argv[1]) / rate(sys.argv[2])))
PY
