#!/usr/bin/env bash
# Import of an mbox of 10,000 messages into the store, durable (containers and database.OVT on
# disk when the command returns), against the same messages as .eml files through import-eml and
# against Python's mailbox module reading the mbox into a Maildir (with one sync at the end, so
# that it is durable too):  bench/mbox_import_bench.sh [MESSAGES] [RUNS]
# Prints messages/s for each (best of RUNS, default 3) and the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
runs=${2:-3}
./scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMEROC_BENCH=ON -DPLUMEROC_TESTS=OFF >/dev/null
ninja -C build/bench plumeroc-cli >/dev/null
cli=$PWD/build/bench/src/cli/plumeroc-cli

# On the disk of the build folder (not a tmpfs), where a flush costs what it costs.
work=$(mktemp -d -p "$PWD/build/bench" mbox-import.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The messages: text of 1 to 6 KB, one in ten with a 30 KB attachment, each its own date (a
# folder takes 1,000 messages per second of date), written as an mbox and as .eml files.
python3 - "$work" "$count" <<'EOF'
import mailbox, os, random, sys
from email.message import EmailMessage
from email.utils import formatdate
work, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(42)
os.makedirs(os.path.join(work, 'eml'))
box = mailbox.mbox(os.path.join(work, 'bench.mbox'), create=True)
words = 'le la les un une de du des et est pour dans sur avec message courrier envoi réponse'.split()
for i in range(count):
    m = EmailMessage()
    m['From'] = 'expediteur%d@exemple.fr' % (i % 97)
    m['To'] = 'jean.dupont@exemple.fr'
    m['Subject'] = 'Message %d : %s' % (i, ' '.join(rng.choice(words) for _ in range(5)))
    m['Date'] = formatdate(1700000000 + i * 60, localtime=False)
    m['Message-ID'] = '<%d@exemple.fr>' % i
    lines = [' '.join(rng.choice(words) for _ in range(12)) for _ in range(rng.randint(15, 90))]
    m.set_content('\n'.join(lines) + '\n')
    if i % 10 == 0:
        m.add_attachment(rng.randbytes(30000), maintype='application', subtype='octet-stream', filename='piece%d.bin' % i)
    with open(os.path.join(work, 'eml', '%05d.eml' % i), 'wb') as f:
        f.write(m.as_bytes())
    box.add(m)
box.close()
EOF
echo "$count messages, mbox of $(du -h "$work/bench.mbox" | cut -f1)"

best() {  # best time of RUNS runs of "$@" (each in a fresh program folder), in seconds
  local best=""
  for _ in $(seq "$runs"); do
    rm -rf "$work/home" "$work/Maildir"
    sync
    local start end
    start=$(date +%s.%N)
    PLUMEROC_HOME=$work/home "$@" >/dev/null
    end=$(date +%s.%N)
    best=$(python3 -c "t=$end-$start; b='$best'; print(t if not b or t < float(b) else b)")
  done
  echo "$best"
}
eml_import() { (cd "$work/eml" && ls | xargs "$cli" import-eml --folder Import); }
python_maildir() {
  python3 - "$work" <<'EOF'
import mailbox, os, sys
src = mailbox.mbox(os.path.join(sys.argv[1], 'bench.mbox'))
dst = mailbox.Maildir(os.path.join(sys.argv[1], 'Maildir'), create=True)
for message in src:
    dst.add(message)
os.sync()
EOF
}

mbox=$(best "$cli" import-mbox "$work/bench.mbox")
eml=$(best eml_import)
python=$(best python_maildir)
python3 - "$count" "$mbox" "$eml" "$python" <<'EOF'
import sys
n, mbox, eml, py = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
print('plumeroc-cli import-mbox         %8.0f messages/s  (%.2f s)' % (n / mbox, mbox))
print('plumeroc-cli import-eml (files)  %8.0f messages/s  (%.2f s)' % (n / eml, eml))
print('Python mailbox mbox -> Maildir   %8.0f messages/s  (%.2f s)' % (n / py, py))
print('import-mbox / import-eml: %.1fx, import-mbox / Python mailbox: %.2fx' % (eml / mbox, py / mbox))
EOF
