#!/usr/bin/env bash
# plumeroc-cli list and status on a data directory made by hand from the file formats (INI files
# with their scrambling, containers, database.OVT, an outbox item), not by the program.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PLUMEROC_HOME=$work/home TZ=UTC0
fail() { echo "FAIL: $*" >&2; exit 1; }

user=$(id -un | sed 's/[^A-Za-z0-9]/R/g')
dir=$PLUMEROC_HOME/$user
mkdir -p "$dir"
DIR=$dir PYTHONPATH=$(dirname "$0") python3 - <<'EOF'
import zlib
from data_dir import *

write("conf.ini", ini([(b"GENERAL", [(b"RECOIS", b"5")]), (b"PLUS", [(b"usextratab", b"1")])]))
write("confpop3.ini", ini([(b"NUMBER", [(b"MAX", b"1")]),
                           (b"0", account(b"pop.example.org", b"bob", b"Bob", b"POP3")),
                           (b"1", account(b"imap.example.org", b"al", b"Al", b"IMAP"))]))
write("dossier.ini", ini([(b"NUMBER", [(b"MAX", b"0")]), (b"0", user_folder(b"Travail", b"travail"))]))

pop = "popRexampleRorgbob/"
write(pop + "a.pvlx", container(b"11", b"0", b"=?ISO-8859-1?Q?Ren=E9e?= <renee@example.org>", b"Urgent",
                                b"Wed, 9 Dec 2026 14:05:09 +0000", b"1", True))
write(pop + "b.pvlx", container(b"12", b"1", b"x <x@example.org>", b"from the container, not shown",
                                b"Tue, 1 Dec 2026 08:00:00 +0000"))
good = zlib.compress(b"x" * 100)
write(pop + "cut.pvlx", b"100       " + good[:len(good) // 2])
write("travail/c.pvlx", container(b"13", b"1", b"Carol <carol@example.org>", b"Dossier", b"Mon, 7 Dec 2026 10:00:00 +0000"))
write("FAVORIS/f.pvlx", container(b"14", b"1", b"Dan <dan@example.org>", b"Favori", b"Sun, 6 Dec 2026 10:00:00 +0000"))
write("BOITEENVOI/o.mail", b"From: moi@example.org\r\nTo: toi@example.org\r\nSubject: envoi\r\n\r\ncorps\r\n.\r\n")
write("BOITEENVOI/o.pack", b"   0")

line = database_line(b"12", b"01/12/2026 08:00:00", b"Base <base@example.org>", b"Depuis la base",
                     d + pop + "b.pvlx", b"popRexampleRorgbob")
write("database.OVT", line + b"\r\n")
EOF
database_before=$(od -An -tx1 "$dir/database.OVT")

expected='Mail(s) disponible(s) sur les serveurs ( 0 )
Contact avec les serveurs
Nouveau(x) message(s) ( 0 )
Boîte d'"'"'envoi ( 1 )
Mes Mails Favoris ( 1 )
Informations et aide
Travail ( 1 )
Bob ( 2 )
Al ( 0 )'
actual=$("$cli" list 2>"$work/err")
[ "$actual" = "$expected" ] || fail "list: $actual"
grep -qx "Mail corrompu -> $dir/popRexampleRorgbob/cut" "$work/err" || fail "corrupted container: $(cat "$work/err")"
[ -e "$dir/popRexampleRorgbob/cut.pvlx" ] || fail "the corrupted container must stay"

# Rows: caption, icon, identifier, date, subject, sender, recipients, then the load time.
"$cli" list popRexampleRorgbob >"$work/rows" 2>/dev/null
expected=$(printf '1\t5\t11\t09/12/2026 14:05:09\tUrgent\tRenée <renee@example.org>\tbob@example.org\n2\t0\t12\t01/12/2026 08:00:00\tDepuis la base\tBase <base@example.org>\tbob@example.org')
[ "$(cut -f1-7 "$work/rows")" = "$expected" ] || fail "rows: $(cat "$work/rows")"
if grep -vqE $'\tChargé le [0-9]{2}/[0-9]{2}/[0-9]{4} A [0-9]{2}:[0-9]{2}:[0-9]{2}$' "$work/rows"; then
  fail "load time column: $(cat "$work/rows")"
fi
[ "$("$cli" list travail 2>/dev/null | cut -f1-5)" = "$(printf '3\t0\t13\t07/12/2026 10:00:00\tDossier')" ] || fail "folder"
[ "$("$cli" list FAVORIS 2>/dev/null | cut -f3)" = "14" ] || fail "favourites"
status=0; "$cli" list nowhere 2>"$work/err" >/dev/null || status=$?
[ $status -eq 1 ] && grep -q "Dossier inconnu : nowhere" "$work/err" || fail "unknown folder"
status=0; "$cli" list a b 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "two folders are a usage error"

# Listing is a start-up: the database file is written only when the program closes.
[ "$(od -An -tx1 "$dir/database.OVT")" = "$database_before" ] || fail "database.OVT changed"

expected=$(printf 'pop.example.org\tbob\t\t\t\nimap.example.org\tal\t\t\t\n4 header(s) chargé(s) en mémoire\n9 tabsheets activés\nLe démarrage est optimal\nVous avez 0 mail(s) ouvert(s) en mémoire !')
[ "$("$cli" status 2>/dev/null)" = "$expected" ] || fail "status: $("$cli" status 2>/dev/null | cat -A)"
echo "list_cli: ok"
