#!/usr/bin/env bash
# POP3 retrieval, side by side in one run: plumeroc's client (bench_pop3_retrieval), fetchmail
# (--keep, --bsmtp /dev/null) and Python poplib (a RETR loop, and all RETRs pipelined), against
# the test Dovecot on loopback, plain and TLS; 1,000 x 4 KB and 200 x 500 KB; median of RUNS runs
# for the peers. Needs root (the test servers). Usage: bench/pop3_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
./scripts/build.sh build/bench -DCMAKE_BUILD_TYPE=Release -DPLUMEROC_BENCH=ON -DPLUMEROC_TESTS=OFF >/dev/null
# fetchmail is a comparison peer only: installed here, never by setup.sh.
if ! command -v fetchmail >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends fetchmail >/dev/null
fi
command -v python3 >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq python3 >/dev/null

work=$(pwd)/build/bench/pop3
tls_dir=$work/servers-tls
plain_dir=$work/servers-plain
stop() {
  tests/servers/servers.sh stop "$tls_dir" >/dev/null 2>&1 || true
  tests/servers/servers.sh stop "$plain_dir" >/dev/null 2>&1 || true
}
trap stop EXIT
mkdir -p "$work"
tests/servers/servers.sh start "$tls_dir" >/dev/null
PLUMEROC_SERVERS_TLS=no tests/servers/servers.sh start "$plain_dir" >/dev/null

export PLUMEROC_BENCH_TLS_ENV=$tls_dir/servers.env PLUMEROC_BENCH_PLAIN_ENV=$plain_dir/servers.env
build/bench/bench/bench_pop3_retrieval --benchmark_format=json >"$work/plumeroc.json" 2>"$work/plumeroc.err" || {
  cat "$work/plumeroc.err" >&2
  exit 1
}

python3 - "$work" "$runs" <<'PY'
import json, os, poplib, socket, ssl, statistics, subprocess, sys, time

work, runs = sys.argv[1], int(sys.argv[2])
def env(d):
    return dict(l.strip().split('=', 1) for l in open(os.path.join(work, d, 'servers.env')) if '=' in l)
plain, tls = env('servers-plain'), env('servers-tls')
sets = [('benchsmall', 1000, 4 * 1024), ('benchlarge', 200, 500 * 1024)]
rows = []

def add(tool, user, secure, seconds_list):
    count, size = {s[0]: (s[1], s[2]) for s in sets}[user]
    s = statistics.median(seconds_list)
    rows.append((tool, f"{count}x{size // 1024}KB", 'tls' if secure else 'plain', count / s, count * size / s / 1e6))

def server(secure):
    e = tls if secure else plain
    return 'localhost', int(e['POP3S_PORT'] if secure else e['POP3_PORT']), e['CERT_FILE']

def poplib_loop(user, secure):
    host, port, cert = server(secure)
    t = time.perf_counter()
    p = poplib.POP3_SSL(host, port, context=ssl.create_default_context(cafile=cert)) if secure else poplib.POP3(host, port)
    p.user(user); p.pass_('pw-' + user)
    n = p.stat()[0]
    for i in range(1, n + 1):
        p.retr(i)
    p.quit()
    return time.perf_counter() - t

def poplib_pipelined(user, secure):
    host, port, cert = server(secure)
    t = time.perf_counter()
    s = socket.create_connection((host, port))
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    if secure:
        s = ssl.create_default_context(cafile=cert).wrap_socket(s, server_hostname=host)
    f = s.makefile('rb', buffering=1 << 20)
    f.readline()
    s.sendall(f'USER {user}\r\nPASS pw-{user}\r\nSTAT\r\n'.encode())
    f.readline(); f.readline(); n = int(f.readline().split()[1])
    s.sendall(b''.join(b'RETR %d\r\n' % i for i in range(1, n + 1)))
    for _ in range(n):
        f.readline()
        while f.readline() != b'.\r\n':
            pass
    s.sendall(b'QUIT\r\n'); f.readline(); s.close()
    return time.perf_counter() - t

def fetchmail(user, secure):
    host, port, cert = server(secure)
    rc = os.path.join(work, 'fetchmailrc')
    with open(rc, 'w') as out:
        tail = f"ssl sslcertck sslcertfile {cert}" if secure else "sslproto ''"
        out.write(f"poll {host} protocol pop3 port {port} user '{user}' password 'pw-{user}' {tail}\n")
    os.chmod(rc, 0o600)
    t = time.perf_counter()
    subprocess.run(['fetchmail', '-f', rc, '--keep', '--fetchall', '--bsmtp', '/dev/null', '-i', os.path.join(work, 'ids'),
                    '--silent'], check=True, env=dict(os.environ, HOME=work))
    return time.perf_counter() - t

for user, count, size in sets:
    for secure in (False, True):
        add('python poplib loop', user, secure, [poplib_loop(user, secure) for _ in range(runs)])
        add('python pipelined', user, secure, [poplib_pipelined(user, secure) for _ in range(runs)])
        add('fetchmail --bsmtp /dev/null', user, secure, [fetchmail(user, secure) for _ in range(runs)])

for b in json.load(open(os.path.join(work, 'plumeroc.json')))['benchmarks']:
    what, mode, variant = b['label'].split(';')
    rows.append(('plumeroc ' + variant, what, mode, b['msg/s'], b['bytes_per_second'] / 1e6))

print(f"{'tool':32} {'set':28} {'':6} {'msg/s':>10} {'MB/s':>9}")
for tool, what, mode, rate, mb in sorted(rows, key=lambda r: (r[1], r[2], r[0])):
    print(f"{tool:32} {what:28} {mode:6} {rate:10.0f} {mb:9.1f}")
PY
