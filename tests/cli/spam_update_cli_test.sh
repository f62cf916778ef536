#!/usr/bin/env bash
# plumeroc-cli spam update against a local HTTP(S) server this test starts, and spam recover on a
# data directory made by hand from the file formats.
set -euo pipefail
cli=$1
server=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export PLUMEROC_HOME=$work/home TZ=UTC0
fail() { echo "FAIL: $*" >&2; exit 1; }

user=$(id -un | sed 's/[^A-Za-z0-9]/R/g')
dir=$PLUMEROC_HOME/$user
mkdir -p "$dir" "$work/lists/big"
printf 'casino@x.org\r\nVIAGRA\r\n' >"$work/lists/mail.spam"
printf 'Gagnez\n' >"$work/lists/titre.spam"
printf 'texte\n' >"$work/lists/texte.spam"
head -c 5000000 /dev/zero | tr '\0' a >"$work/lists/big/mail.spam"

# start NAME [CERT KEY]: the server on a free port; sets `port`.
start() {
  python3 "$server" "$work/lists" "$@" >"$work/port" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
  port=$(cat "$work/port")
  [ -n "$port" ] || fail "the list server did not start"
  : >"$work/port"
}

"$cli" spam block-sender viagra
start
"$cli" spam update --base "http://127.0.0.1:$port/" >"$work/out" || fail "update over http"
grep -q "^Ajout de casino@x.org$" "$work/out" || fail "merged line told"
grep -q "^Spam M.A.J le " "$work/out" || fail "update stamp"
[ "$("$cli" spam list)" = "$(printf 'sender\tcasino@x.org\nsender\tviagra\ntitle\tGagnez')" ] || fail "merged lists"

# Too large, unreachable: a clear error, exit 1, nothing merged.
before=$(od -An -tx1 "$dir/antispam.dat")
status=0; "$cli" spam update --base "http://127.0.0.1:$port/big/" >/dev/null 2>"$work/err" || status=$?
[ $status -eq 1 ] && grep -q "^Mise à jour impossible" "$work/err" || fail "oversize list: $status $(cat "$work/err")"
kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null || true
status=0; "$cli" spam update --base "http://127.0.0.1:$port/" >/dev/null 2>"$work/err" || status=$?
[ $status -eq 1 ] && grep -q "^Mise à jour impossible" "$work/err" || fail "unreachable: $status $(cat "$work/err")"
[ "$(od -An -tx1 "$dir/antispam.dat")" = "$before" ] || fail "a failed update changed the lists"

# Over HTTPS the certificate is verified: refused until the system's authorities hold it.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost \
  -addext subjectAltName=DNS:localhost -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
start "$work/cert.pem" "$work/key.pem"
printf 'loterie\n' >"$work/lists/titre.spam"
status=0; "$cli" spam update --base "https://localhost:$port/" >/dev/null 2>&1 || status=$?
[ $status -eq 1 ] || fail "an unknown certificate was accepted"
SSL_CERT_FILE=$work/cert.pem "$cli" spam update --base "https://localhost:$port/" >/dev/null || fail "update over https"
"$cli" spam list | grep -q "^title	loterie$" || fail "merged over https"

# Recovery: a message set aside in SPAM/ goes into the user folder, its sender whitelisted.
DIR=$dir PYTHONPATH=$(dirname "$0") python3 - <<'PY'
from data_dir import *

write("conf.ini", ini([(b"GENERAL", [(b"RECOIS", b"5")]), (b"SPAM", [(b"ACTIV", b"1")])]))
write("confpop3.ini", ini([(b"NUMBER", [(b"MAX", b"0")]), (b"0", account(b"pop.example.org", b"bob", b"Bob", b"POP3"))]))
write("dossier.ini", ini([(b"NUMBER", [(b"MAX", b"0")]), (b"0", user_folder(b"Travail", b"travail"))]))
write("SPAM/s.pvlx", container(b"21", b"0", b"Vente <vente@promo.example>", b"Promo", b"Wed, 9 Dec 2026 14:05:09 +0000"))
PY
[ "$("$cli" spam recover "$dir/SPAM/s.pvlx" --to travail --whitelist 2>/dev/null)" = "$dir/travail/s.pvlx" ] ||
  fail "recover"
[ -e "$dir/travail/s.pvlx" ] && [ ! -e "$dir/SPAM/s.pvlx" ] || fail "recovered file"
"$cli" list travail 2>/dev/null | grep -q "Promo" || fail "recovered row"
"$cli" spam list | grep -q "^whitelist	vente@promo.example$" || fail "sender whitelisted"
status=0; "$cli" spam recover "$dir/travail/s.pvlx" --to travail 2>"$work/err" || status=$?
[ $status -eq 1 ] && grep -q "pas un mail du dossier SPAM" "$work/err" || fail "not spam: $status"
status=0; "$cli" spam recover "$dir/travail/s.pvlx" 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "missing --to: $status"
echo "spam update and recover: ok"
