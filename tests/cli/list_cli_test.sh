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
DIR=$dir python3 - <<'EOF'
import os, zlib

d = os.environ["DIR"] + "/"

def scramble(text, key):
    return bytes((b + key[i % len(key)]) % 256 for i, b in enumerate(text))

def write(name, data):
    path = d + name
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(data)

def ini(sections):
    out = b""
    for name, pairs in sections:
        out += b"[" + name + b"]\r\n" + b"".join(k + b"=" + v + b"\r\n" for k, v in pairs)
    return out

write("conf.ini", ini([(b"GENERAL", [(b"RECOIS", b"5")]), (b"PLUS", [(b"usextratab", b"1")])]))
accounts_key = b"Trawbelunqexa"
def account(server, user, name, kind):
    fields = [(b"serveur", server), (b"Port", b"110"), (b"User", user), (b"Pass", b"secret"), (b"SC", b"Non"),
              (b"NOM", name), (b"TYPE", kind), (b"SSL", b"Non"), (b"check", b"Oui")]
    return [(k, scramble(v, accounts_key)) for k, v in fields]
write("confpop3.ini", ini([(b"NUMBER", [(b"MAX", b"1")]),
                           (b"0", account(b"pop.example.org", b"bob", b"Bob", b"POP3")),
                           (b"1", account(b"imap.example.org", b"al", b"Al", b"IMAP"))]))
folders_key = b"Gwarpilutzemo"
write("dossier.ini", ini([(b"NUMBER", [(b"MAX", b"0")]),
                          (b"0", [(b"nom", scramble(b"Travail", folders_key)), (b"nom2", scramble(b"travail", folders_key))])]))

def container(identifier, read, sender, subject, date, priority=None, attached=False):
    info = identifier + b"\r\n" + read + b"\r\n00\r\n"
    pack = (b"   1" + b"note.txt".ljust(100) + b"2".rjust(20) + b"ok") if attached else b"   0"
    text = b"<html><body>texte</body></html>"
    header = b"From: " + sender + b"\r\nSubject: " + subject + b"\r\nTo: bob@example.org\r\nDate: " + date + b"\r\n"
    if priority:
        header += b"X-Priority: " + priority + b"\r\n"
    header += b"\r\n"
    parts = [info, pack, text, header]
    image = b"".join(str(len(p)).rjust(10).encode() for p in parts) + b"".join(parts)
    return str(len(image)).ljust(10).encode() + zlib.compress(image)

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

# The database line of b.pvlx: read flag, date (19), then seven counted fields, priority, notification.
def counted(v):
    return str(len(v)).rjust(4).encode() + v
line = (b"1" + b"01/12/2026 08:00:00" + counted(b"12") + counted(b"Base <base@example.org>") +
        counted(b"bob@example.org") + counted(b"Depuis la base") + counted((d + pop + "b.pvlx").encode()) +
        counted(b"popRexampleRorgbob") + counted(b"0") + b"2" + b"00")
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
