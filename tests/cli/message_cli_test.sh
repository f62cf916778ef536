#!/usr/bin/env bash
# plumeroc-cli move, archive, delete, mark, favourite, archives and search on a data directory
# made by hand from the file formats (INI files, containers, database.OVT).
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
from data_dir import *

write("conf.ini", ini([(b"GENERAL", [(b"RECOIS", b"5")])]))
write("confpop3.ini", ini([(b"NUMBER", [(b"MAX", b"0")]), (b"0", account(b"pop.example.org", b"bob", b"Bob", b"POP3"))]))
write("dossier.ini", ini([(b"NUMBER", [(b"MAX", b"0")]), (b"0", user_folder(b"Travail", b"travail"))]))

pop = "popRexampleRorgbob/"
write(pop + "a.pvlx", container(b"11", b"0", b"=?ISO-8859-1?Q?Ren=E9e?= <renee@example.org>", b"Urgent",
                                b"Wed, 9 Dec 2026 14:05:09 +0000", attached=True, text=b"un rendez-vous demain"))
write(pop + "b.pvlx", container(b"12", b"1", b"x <x@example.org>", b"from the container", b"Tue, 1 Dec 2026 08:00:00 +0000"))
write("travail/c.pvlx", container(b"13", b"1", b"Carol <carol@example.org>", b"Dossier", b"Mon, 7 Dec 2026 10:00:00 +0000"))
write("FAVORIS/b.pvlx", container(b"14", b"1", b"Dan <dan@example.org>", b"Favori", b"Sun, 6 Dec 2026 10:00:00 +0000"))
write("ARCHIVE/old.pvlx", container(b"15", b"1", b"Eve <eve@example.org>", b"Ancien", b"Sat, 5 Dec 2026 10:00:00 +0000"))
write("ARCHIVE/broken.pvlx", b"100       xyz")
line = database_line(b"12", b"01/12/2026 08:00:00", b"Base <base@example.org>", b"Depuis la base",
                     d + pop + "b.pvlx", b"popRexampleRorgbob")
write("database.OVT", line + b"\r\n")
EOF
pop=$dir/popRexampleRorgbob
icon() { "$cli" list "$1" 2>/dev/null | awk -F'\t' -v id="$2" '$3 == id { print $2 }'; }

# Marking: the icon keeps the attachment state, and the read flag is saved in database.OVT.
"$cli" mark read "$pop/a.pvlx" || fail "mark read"
[ "$(icon popRexampleRorgbob 11)" = 4 ] || fail "mark read: $(icon popRexampleRorgbob 11)"
"$cli" mark unread "$pop/a.pvlx" || fail "mark unread"
[ "$(icon popRexampleRorgbob 11)" = 5 ] || fail "mark unread: $(icon popRexampleRorgbob 11)"
status=0; "$cli" mark read "$pop/none.pvlx" 2>/dev/null || status=$?
[ $status -eq 1 ] || fail "marking a missing message"

# Archive folders: names outside the archive or of a message's working folder are refused.
"$cli" archives mkdir Notes/2005 || fail "mkdir"
[ "$("$cli" archives rename Notes/2005 2006)" = "Notes/2006" ] || fail "rename"
for bad in ABCTE8P xfi8e ../dehors /etc Notes/../x 'a\b'; do
  status=0; "$cli" archives mkdir "$bad" 2>"$work/err" || status=$?
  [ $status -eq 1 ] && grep -q "Nom de dossier refusé" "$work/err" || fail "mkdir $bad: $(cat "$work/err")"
done
[ ! -e "$PLUMEROC_HOME/dehors" ] || fail "a folder outside the archive"
status=0; "$cli" archive "$pop/b.pvlx" --folder ../x 2>"$work/err" || status=$?
[ $status -eq 1 ] && grep -q "Nom de dossier refusé : ../x" "$work/err" || fail "archive into ../x"
[ -e "$pop/b.pvlx" ] || fail "a refused archive moves nothing"

# Archive into a folder: the new container path is printed; the archive lists it.
[ "$("$cli" archive "$pop/a.pvlx" --folder Notes)" = "$dir/ARCHIVE/Notes/a.pvlx" ] || fail "archive"
[ ! -e "$pop/a.pvlx" ] || fail "archived source left"
expected=$(printf '///%%Racine%%\\\\\\\t2\nNotes\t1\nNotes/2006\t0')
[ "$("$cli" archives folders)" = "$expected" ] || fail "folders: $("$cli" archives folders)"
expected=$(printf '5\tUrgent\tRenée <renee@example.org>\tbob@example.org\t09/12/2026 14:05:09\t%s' "$dir/ARCHIVE/Notes/a.pvlx")
[ "$("$cli" archives list Notes 2>/dev/null)" = "$expected" ] || fail "archives list: $("$cli" archives list Notes)"
"$cli" archives list >"$work/rows" 2>"$work/err"
[ "$(cut -f2 "$work/rows")" = "Ancien" ] || fail "root: $(cat "$work/rows")"
grep -q "Un mail est corrompu" "$work/err" || fail "corrupt archived message not reported"

# Favourites: the name taken there gives a new name; the database line follows the message.
[ "$("$cli" favourite "$pop/b.pvlx")" = "$dir/FAVORIS/b-1.pvlx" ] || fail "favourite"
[ "$("$cli" list FAVORIS 2>/dev/null | cut -f5 | sort | tr '\n' ,)" = "Depuis la base,Favori," ] || fail "favourites list"

# Moving to an account folder; an unknown folder is refused.
[ "$("$cli" move "$dir/travail/c.pvlx" --to popRexampleRorgbob)" = "$pop/c.pvlx" ] || fail "move"
[ "$("$cli" list popRexampleRorgbob 2>/dev/null | cut -f3)" = "13" ] || fail "moved row"
status=0; "$cli" move "$pop/c.pvlx" --to nowhere 2>"$work/err" || status=$?
[ $status -eq 1 ] && grep -q "Dossier inconnu : nowhere" "$work/err" || fail "move to nowhere"
status=0; "$cli" move "$work/elsewhere.pvlx" --to travail 2>/dev/null || status=$?
[ $status -eq 1 ] || fail "a path outside the data directory"

# Search: the database answers first (b's line says "Depuis la base", its container does not).
"$cli" search --title "depuis LA" >"$work/hits" 2>"$work/err" || fail "search"
[ "$(cut -f2,4 "$work/hits")" = "$(printf 'Depuis la base\t%s' "$dir/FAVORIS/b-1.pvlx")" ] || fail "title: $(cat "$work/hits")"
grep -qx "1 mail(s) correspondant(s)   6 Mails analysés" "$work/err" || fail "counter: $(cat "$work/err")"
[ "$("$cli" search --author RENEE 2>/dev/null | cut -f4)" = "$dir/ARCHIVE/Notes/a.pvlx" ] || fail "author"
[ "$("$cli" search --author RENÉE 2>/dev/null)" = "" ] && [ -n "$("$cli" search --author renée 2>/dev/null)" ] || fail "accented letters keep their case"
# A message never listed gets its database line from the search.
cp "$dir/ARCHIVE/old.pvlx" "$dir/ARCHIVE/Notes/2006/copy.pvlx"
[ "$("$cli" search --words RENDEZ-VOUS 2>/dev/null | cut -f2)" = "Urgent" ] || fail "words"
[ "$("$cli" search --id 13 2>/dev/null | cut -f2)" = "Dossier" ] || fail "identifier"
[ "$("$cli" search --date 06/12/2026 2>/dev/null | cut -f2)" = "Favori" ] || fail "date"
[ "$("$cli" search --title '' 2>/dev/null)" = "" ] || fail "an empty text finds nothing"
grep -q "Add by Recherche" "$dir/database.OVT" || fail "missing database lines are added"
[ "$(tail -c 14 "$dir/history.hst" | od -An -c | tr -d ' ')" != "" ] || fail "history.hst"

# Deleting prints nothing and removes the container.
[ "$("$cli" delete "$pop/c.pvlx")" = "" ] && [ ! -e "$pop/c.pvlx" ] || fail "delete"
echo "message_cli: ok"
