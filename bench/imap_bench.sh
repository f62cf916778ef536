#!/usr/bin/env bash
# The IMAP operations against the test Dovecot (without TLS, on loopback), in one run with their
# peer: bench_imap (listing of 10,000 messages on loopback and behind a 25 ms each-way delay,
# download of 1,000 x 4 KB and 200 x 500 KB stored durably), and mbsync (Debian's isync) pulling
# the same folders into a Maildir. Needs root (the test servers). Usage: bench/imap_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
./scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMEROC_BENCH=ON -DPLUMEROC_TESTS=OFF >/dev/null
ninja -C build/bench -j2 bench_imap >/dev/null || ninja -C build/bench -j1 bench_imap
# mbsync is a comparison peer only: installed here, never by setup.sh.
if ! command -v mbsync >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends isync >/dev/null
fi

work=$(pwd)/build/bench/imap
servers=/dev/shm/plumeroc-imap-bench-$$
trap 'tests/servers/servers.sh stop "$servers" >/dev/null 2>&1 || true; rm -rf "$servers"' EXIT
mkdir -p "$work"
PLUMEROC_SERVERS_TLS=no tests/servers/servers.sh start "$servers" >/dev/null
export PLUMEROC_BENCH_PLAIN_ENV=$servers/servers.env
/usr/bin/time -f '%M' -o "$work/rss" build/bench/bench/bench_imap --benchmark_format=json >"$work/plumeroc.json" \
  2>"$work/plumeroc.err" || {
  cat "$work/plumeroc.err" >&2
  exit 1
}

python3 - "$work" "$runs" <<'PY'
import json, os, shutil, statistics, subprocess, sys, time
work, runs = sys.argv[1], int(sys.argv[2])
env = dict(l.strip().split('=', 1) for l in open(os.environ['PLUMEROC_BENCH_PLAIN_ENV']) if '=' in l)
rows = []
# The download benchmark left these mailboxes full (a download keeps them on the server).
for user, count, size, label in [('benchimapget0', 1000, 4096, '1000x4KB'), ('benchimapget1', 200, 512000, '200x500KB')]:
    times = []
    for _ in range(runs):
        maildir = os.path.join(work, 'maildir')
        shutil.rmtree(maildir, ignore_errors=True)
        os.makedirs(maildir)
        rc = os.path.join(work, 'mbsyncrc')
        with open(rc, 'w') as out:
            out.write(f"IMAPAccount bench\nHost 127.0.0.1\nPort {env['IMAP_PORT']}\nUser {user}\nPass pw-{user}\n"
                      f"SSLType None\nAuthMechs LOGIN\n\nIMAPStore remote\nAccount bench\n\n"
                      f"MaildirStore local\nPath {maildir}/\nInbox {maildir}/INBOX\n\n"
                      f"Channel bench\nFar :remote:\nNear :local:\nPatterns INBOX\nSync Pull\nCreate Near\n"
                      f"SyncState *\n")
        os.chmod(rc, 0o600)
        t = time.perf_counter()
        subprocess.run(['mbsync', '-q', '-c', rc, 'bench'], check=True, env=dict(os.environ, HOME=work))
        times.append(time.perf_counter() - t)
        got = sum(len(os.listdir(os.path.join(maildir, 'INBOX', d))) for d in ('new', 'cur'))
        if got != count:
            sys.exit(f'mbsync stored {got} messages, not {count}')
    s = statistics.median(times)
    rows.append((f'mbsync (Maildir), {label}', s * 1000, count / s, count * size / s / 1e6))
for b in json.load(open(os.path.join(work, 'plumeroc.json')))['benchmarks']:
    rows.append(('plumeroc ' + b['label'], b['real_time'], b.get('msg/s'), b.get('bytes_per_second', 0) / 1e6))
print(f"{'what':50} {'ms':>9} {'msg/s':>9} {'MB/s':>8}")
for what, ms, rate, mb in rows:
    print(f"{what:50} {ms:9.1f} {rate if rate else 0:9.0f} {mb:8.1f}")
print(f"\nbench_imap peak memory: {int(open(os.path.join(work, 'rss')).read().split()[-1]) // 1024} MB")
PY
