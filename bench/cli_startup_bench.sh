#!/usr/bin/env bash
# The start-up as a user meets it: the whole process of `plumeroc-cli list` (process start,
# configuration, database.OVT, the folder listings, every list filled and sorted, the output, the
# exit) on a data folder of MESSAGES stored messages over 8 accounts and 2 user folders. Median
# wall time, CPU time (user + system, steadier on a shared machine) and the peak resident memory
# of RUNS runs, each in a process of its own, with the files in the page cache:
#   list                 the tabs' captions, the store as the program wrote it;
#   list ACCOUNT         the same, then the rows of one account's list printed;
#   list, moved store    the same folder reached under another path, so that no line of
#                        database.OVT (which names containers by their whole path) matches and
#                        every container is read directly, as after a move of the program folder.
# The folder is made once by bench_startup (which prints its own in-process figures) and kept in
# DIRECTORY. Usage: bench/cli_startup_bench.sh [MESSAGES] [RUNS] [DIRECTORY]
#
# Figures on the shared 2-core build machine, 100,000 messages, median of 11 runs each, the
# program before and after the start-up work (flat database index, lines read into messages
# without copies, one path per container made in name order, database.OVT loaded beside the
# folder listings), run alternately, load average 2.3 to 2.7:
#                            before                            after
#   list                     0.39 s wall, 0.37 s CPU, 121 MB   0.24 s wall, 0.19 s CPU, 102 MB
#   list ACCOUNT             0.39 s wall, 0.38 s CPU, 121 MB   0.20 s wall, 0.19 s CPU, 102 MB
#   list, moved store        1.41 s wall, 1.30 s CPU, 161 MB   1.26 s wall, 1.20 s CPU, 143 MB
set -euo pipefail
cd "$(dirname "$0")/.."
messages=${1:-100000}
runs=${2:-7}
dir=$(realpath -m "${3:-build/bench/cli-startup-$messages}")
./scripts/setup.sh
# GNU time measures each process alone (a child of Python would inherit its resident size).
if [ ! -x /usr/bin/time ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends time >/dev/null
fi
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMEROC_BENCH=ON -DPLUMEROC_TESTS=OFF >/dev/null
ninja -C build/bench plumeroc-cli bench_startup >/dev/null
cli=$(pwd)/build/bench/src/cli/plumeroc-cli

# The data folder is the one plumeroc-cli makes for the logon: ask it by a first start.
if [ ! -d "$dir/store" ]; then
  mkdir -p "$dir/probe"
  PLUMEROC_HOME="$dir/probe" "$cli" status >/dev/null 2>&1 || true
  folder=$(find "$dir/probe" -mindepth 1 -maxdepth 1 -type d -printf '%f\n')
  rm -rf "$dir/probe"
  build/bench/bench/bench_startup "$messages" "$dir/store" "$folder"
  mkdir -p "$dir/moved"
  ln -s "$dir/store/$folder" "$dir/moved/$folder"
fi
folder=$(find "$dir/store" -mindepth 1 -maxdepth 1 -type d -printf '%f\n')
account=$(find "$dir/store/$folder" -mindepth 1 -maxdepth 1 -type d -name 'pop0*' -printf '%f\n')

python3 - "$cli" "$dir" "$account" "$runs" "$messages" <<'PY'
import os, statistics, subprocess, sys
cli, root, account, runs, messages = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]

def measure(home, args):
    env = dict(os.environ, PLUMEROC_HOME=home)
    walls, cpus, peaks = [], [], []
    figures = os.path.join(root, "time.txt")
    for _ in range(runs):
        done = subprocess.run(["/usr/bin/time", "-o", figures, "-f", "%e %U %S %M", cli] + args, env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if done.returncode != 0:
            sys.exit("plumeroc-cli %s failed: %s" % (" ".join(args), done.stderr.decode(errors="replace")))
        wall, user, system, peak = open(figures).read().split()[-4:]
        walls.append(float(wall))
        cpus.append(float(user) + float(system))
        peaks.append(int(peak) / 1024.0)
    return statistics.median(walls), statistics.median(cpus), max(peaks)

print("plumeroc-cli, whole process, %s messages, median of %d runs:" % (messages, runs))
for label, home, args in [("list", root + "/store", ["list"]),
                          ("list ACCOUNT (its rows printed)", root + "/store", ["list", account]),
                          ("list, moved store (no line matches)", root + "/moved", ["list"])]:
    wall, cpu, peak = measure(home, args)
    print("  %-38s %6.3f s wall  %6.3f s CPU  peak %6.1f MB" % (label, wall, cpu, peak))
PY
