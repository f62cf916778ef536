#!/usr/bin/env bash
# plumeroc-cli mailing, service accounts and service list on a data directory made by hand from
# the file formats: the customer-service accounts, their messages not yet handled, and a mass
# mailing queued as one outbox item per contact of the group.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PLUMEROC_HOME=$work/home TZ=UTC0
fail() { echo "FAIL: $*" >&2; exit 1; }
check() { [ "$2" == "$3" ] || fail "$1: expected $(printf '%q' "$2"), got $(printf '%q' "$3")"; }

user=$(id -un | sed 's/[^A-Za-z0-9]/R/g')
dir=$PLUMEROC_HOME/$user
mkdir -p "$dir"
DIR=$dir PYTHONPATH=$(dirname "$0") python3 - <<'EOF'
from data_dir import *

def service(fields):
    return [(k, scramble(b"Oui", ACCOUNTS_KEY)) if k == b"SC" else (k, v) for k, v in fields]

write("conf.ini", ini([(b"GENERAL", [(b"RECOIS", b"5")])]))
write("confpop3.ini", ini([(b"NUMBER", [(b"MAX", b"2")]),
                           (b"0", account(b"pop.example.org", b"bob", b"Bob", b"POP3")),
                           (b"1", service(account(b"sav.example.org", b"sav", b"SAV", b"POP3"))),
                           (b"2", service(account(b"aide.example.org", b"aide", b"Aide", b"POP3")))]))
sav = "savRexampleRorgsav/"
for name, identifier in (("a", b"21"), ("b", b"22"), ("c", b"23")):
    write(sav + name + ".pvlx", container(identifier, b"0", b"Client <client@example.org>", b"Question " + identifier,
                                          b"Wed, 9 Dec 2026 14:05:09 +0000"))
write("popRexampleRorgbob/z.pvlx", container(b"9", b"0", b"x <x@example.org>", b"Pas du service",
                                             b"Wed, 9 Dec 2026 14:05:09 +0000"))
handled = database_line(b"22", b"09/12/2026 14:05:09", b"Client <client@example.org>", b"Question 22",
                        d + sav + "b.pvlx", b"savRexampleRorgsav")
notified = database_line(b"23", b"09/12/2026 14:05:09", b"Client <client@example.org>", b"Question 23",
                         d + sav + "c.pvlx", b"savRexampleRorgsav")
write("database.OVT", handled[:-2] + b"11\r\n" + notified[:-2] + b"10\r\n")
EOF

q="'"
check "accounts" "$(printf "Serveur : sav.example.org et nom d${q}utilisateur : sav\tsavRexampleRorgsav\nServeur : aide.example.org et nom d${q}utilisateur : aide\taideRexampleRorgaide")" \
  "$("$cli" service accounts)"
# b is handled ("11"); c had its read notification ("10") and is still to handle; a has no line.
check "list" "$(printf 'savRexampleRorgsav\t\t\t\t\ta\nsavRexampleRorgsav\t23\tClient <client@example.org>\tQuestion 23\t09/12/2026 14:05:09\tc')" \
  "$("$cli" service list 1)"
check "list of all" "$("$cli" service list 1)" "$("$cli" service list)"
if "$cli" service list 3 2>/dev/null; then fail "an unknown account is refused"; fi

"$cli" contacts add --name 'Zoé' --email 'zoe@exemple.fr' --group Clients
"$cli" contacts add --name Paul --email 'paul@exemple.fr' --group Fournisseurs
"$cli" contacts add --name Anne --email 'anne@exemple.fr' --group ' clients'
printf 'Bonjour %%nom%%,\nvotre groupe : %%GROUPE%%\n' > "$work/body.txt"
check "mailing count" 2 \
  "$("$cli" mailing --group CLIENTS --subject 'Offre %nom%' --body-file "$work/body.txt" --from moi@exemple.fr)"
check "items" 2 "$(ls "$dir/BOITEENVOI/" | grep -c '^PUBLIPOSTAGE .*\.mail$')"
check "packs" 2 "$(ls "$dir/BOITEENVOI/" | grep -c '^PUBLIPOSTAGE .*\.pack$')"
check "one recipient each" "$(printf 'To: anne@exemple.fr\nTo: zoe@exemple.fr')" \
  "$(cat "$dir"/BOITEENVOI/*.mail | grep -a '^To: ' | tr -d '\r' | sort)"
grep -aq '^Subject: Offre Anne' "$dir"/BOITEENVOI/*.mail || fail "subject with its name"
grep -aq '^votre groupe : clients' "$dir"/BOITEENVOI/*.mail || fail "group variable"
# The same mailing again adds nothing: its items are there.
check "mailing again" 2 \
  "$("$cli" mailing --group clients --subject 'Offre %nom%' --body-file "$work/body.txt" --from moi@exemple.fr)"
check "still two" 2 "$(ls "$dir/BOITEENVOI/" | grep -c '\.mail$')"
"$cli" mailing --group all --subject 'Info' --body-file "$work/body.txt" --from moi@exemple.fr --html >/dev/null
check "html parts" 6 "$(cat "$dir"/BOITEENVOI/*.mail | grep -ac '^Content-Type: text/html')"
if err=$("$cli" mailing --group all --subject x --body-file "$work/body.txt" --from $'moi@exemple.fr\r\nBcc: x@y.fr' 2>&1 >/dev/null); then
  fail "a sender with a line break is refused"
fi
case $err in *"aucun message n'a été préparé"*) ;; *) fail "refusal message: $err" ;; esac
check "nothing more queued" 5 "$(ls "$dir/BOITEENVOI/" | grep -c '\.mail$')"
echo "service cli: all passed"
