#!/usr/bin/env bash
# The transfer threads against the test Dovecot (without TLS, on loopback), in one run with the
# peers: bench_transfer (check of 1,000 messages, retrieval of 1,000 x 4 KB and 200 x 500 KB
# stored durably, raw pipelined RETR alone and as the same session without storing, cost of the
# flush), and fetchmail delivering the same
# messages to a Maildir through an MDA (--keep, so the mailbox stays). Needs root (the test
# servers). Usage: bench/transfer_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
./scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMEROC_BENCH=ON -DPLUMEROC_TESTS=OFF >/dev/null
ninja -C build/bench -j2 bench_transfer >/dev/null || ninja -C build/bench -j1 bench_transfer
# fetchmail is a comparison peer only: installed here, never by setup.sh.
if ! command -v fetchmail >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends fetchmail >/dev/null
fi

work=$(pwd)/build/bench/transfer
# The server's mail on tmpfs: its disk is not the client's (the client stores in /tmp).
servers=/dev/shm/plumeroc-transfer-bench-$$
trap 'tests/servers/servers.sh stop "$servers" >/dev/null 2>&1 || true; rm -rf "$servers"' EXIT
mkdir -p "$work"
PLUMEROC_SERVERS_TLS=no tests/servers/servers.sh start "$servers" >/dev/null
export PLUMEROC_BENCH_PLAIN_ENV=$servers/servers.env
build/bench/bench/bench_transfer --benchmark_format=json >"$work/plumeroc.json" 2>"$work/plumeroc.err" || {
  cat "$work/plumeroc.err" >&2
  exit 1
}

# The MDA: one process per message, written to tmp/ and moved into new/ as Maildir wants.
cat >"$work/mda.sh" <<'MDA'
#!/bin/sh
f=$(mktemp -p "$MAILDIR/tmp") && cat >"$f" && mv "$f" "$MAILDIR/new/"
MDA
chmod 755 "$work/mda.sh"

python3 - "$work" "$runs" <<'PY'
import json, os, shutil, statistics, subprocess, sys, time
work, runs = sys.argv[1], int(sys.argv[2])
env = dict(l.strip().split('=', 1) for l in open(os.environ['PLUMEROC_BENCH_PLAIN_ENV']) if '=' in l)
rows = []
# The raw-RETR benchmark left these mailboxes full.
for user, count, size, label in [('benchrawsmall', 1000, 4096, '1000x4KB'), ('benchrawlarge', 200, 512000, '200x500KB')]:
    times = []
    for _ in range(runs):
        maildir = os.path.join(work, 'maildir')
        shutil.rmtree(maildir, ignore_errors=True)
        for sub in ('new', 'cur', 'tmp'):
            os.makedirs(os.path.join(maildir, sub))
        rc = os.path.join(work, 'fetchmailrc')
        with open(rc, 'w') as out:
            out.write(f"poll 127.0.0.1 protocol pop3 port {env['POP3_PORT']} user '{user}' password 'pw-{user}' sslproto ''\n")
        os.chmod(rc, 0o600)
        t = time.perf_counter()
        subprocess.run(['fetchmail', '-f', rc, '--keep', '--fetchall', '--mda', os.path.join(work, 'mda.sh'),
                        '-i', os.path.join(work, 'ids'), '--silent'], check=True,
                       env=dict(os.environ, HOME=work, MAILDIR=maildir))
        times.append(time.perf_counter() - t)
        if len(os.listdir(os.path.join(maildir, 'new'))) != count:
            sys.exit('fetchmail delivered a wrong count')
    s = statistics.median(times)
    rows.append((f'fetchmail --mda (Maildir), {label}', s * 1000, count / s, count * size / s / 1e6))
for b in json.load(open(os.path.join(work, 'plumeroc.json')))['benchmarks']:
    rate = b.get('msg/s')
    mb = b.get('bytes_per_second', 0) / 1e6
    rows.append(('plumeroc ' + b['label'], b['real_time'], rate, mb))
print(f"{'what':62} {'ms':>9} {'msg/s':>9} {'MB/s':>8}")
for what, ms, rate, mb in rows:
    print(f"{what:62} {ms:9.1f} {rate if rate else 0:9.0f} {mb:8.1f}")
# The durable retrieval against the raw figures and fetchmail, per set.
ms = {what: value for what, value, _, _ in rows}
print()
for label in ('1000x4KB', '200x500KB', '1000x4KB one second apart'):
    stored = ms.get(f'plumeroc {label}, stored, syncfs')
    if not stored:
        continue
    shares = []
    for what, name in ((f'plumeroc {label}, raw session (fresh mailbox, DELE all, QUIT)', 'raw session'),
                       (f'plumeroc {label}, raw pipelined RETR', 'raw RETR'),
                       (f'fetchmail --mda (Maildir), {label}', 'fetchmail')):
        if what in ms:
            shares.append(f'{ms[what] / stored:.0%} of {name}' if name != 'fetchmail' else f'{ms[what] / stored:.1f} x {name}')
    print(f"stored, syncfs, {label}: " + ', '.join(shares))
PY
