#!/usr/bin/env bash
# plumeroc-cli store and db commands, on a container and a database.OVT made by hand from their
# formats (tests/data/store/make_hand_made.sh, and printf below), not by the program.
set -euo pipefail
cli=$1
data=$(cd "$(dirname "$0")/../data/store" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PLUMEROC_HOME=$work/home TZ=UTC0
fail() { echo "FAIL: $*" >&2; exit 1; }

# store show prints the summary of the hand-made container.
cp "$data/hand_made.pvlx" "$work/m.pvlx"
expected=$(printf 'identifier\t4711\nread\t1\nnotification\t10\nattachments\t1\nfrom\tRen\xc3\xa9e <renee@example.org>\nto\tbob@example.org, carol@example.org\nsubject\tCaf\xc3\xa9 cr\xc3\xa8me\ndate\t09/12/2026 13:05:09\npriority\t2')
[ "$("$cli" store show "$work/m.pvlx")" = "$expected" ] || fail "store show"

# store unpack recreates the four files byte for byte; store clean removes them again.
"$cli" store unpack "$work/m.pvlx"
for ext in info pack tmel mail; do cmp "$data/hand_made.$ext" "$work/m.$ext" || fail "unpacked .$ext"; done
"$cli" store clean "$work/m"
for ext in info pack tmel mail; do [ ! -e "$work/m.$ext" ] || fail "clean left .$ext"; done
[ -e "$work/m.pvlx" ] || fail "clean removed the container"

# store pack makes a container the program reads the same.
for ext in info pack tmel mail; do cp "$data/hand_made.$ext" "$work/n.$ext"; done
"$cli" store pack "$work/n"
[ "$("$cli" store show "$work/n.pvlx")" = "$expected" ] || fail "store show after pack"

# A cut container is reported as corrupted, and nothing is unpacked.
head -c 100 "$data/hand_made.pvlx" >"$work/cut.pvlx"
if "$cli" store show "$work/cut.pvlx" 2>"$work/err"; then fail "cut container shown"; fi
grep -qx "Mail corrompu -> $work/cut" "$work/err" || fail "corruption message: $(cat "$work/err")"
if "$cli" store unpack "$work/cut.pvlx" 2>/dev/null; then fail "cut container unpacked"; fi
[ ! -e "$work/cut.mail" ] || fail "cut container left a file"
status=0; "$cli" store show "$work/m.txt" 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "a path without .pvlx is a usage error"
status=0; "$cli" store pack "$work/missing" 2>/dev/null || status=$?
[ $status -eq 1 ] || fail "packing missing files must fail"

# db list decodes a database.OVT written by hand; db purge drops the line of a missing container.
user=$(id -un | sed 's/[^A-Za-z0-9]/R/g')
dir=$PLUMEROC_HOME/$user
mkdir -p "$dir"
line() {  # read flag, date, identifier, sender, recipients, subject, path, origin, attachments, rest
  local out=$1$2; shift 2
  for i in 1 2 3 4 5 6 7; do out+=$(printf '%4d' ${#1})$1; shift; done
  printf '%s%s\r\n' "$out" "$1"
}
kept=$work/m.pvlx
gone=$work/gone.pvlx
subject=$(printf 'Caf\xe9 cr\xe8mes!')
{
  LC_ALL=C line 1 "09/12/2026 14:05:09" 4711 "Alice <alice@example.org>" bob@example.org "$subject" "$kept" popRexampleRorgbob 1 210
  LC_ALL=C line 0 "10/12/2026 08:00:00" 12 "Bob <bob@example.org>" alice@example.org "Re" "$gone" "Modif by change" 0 300
} >"$dir/database.OVT"
printf '0%s   220' "10/12/2026 09:00:00" >>"$dir/database.OVT"   # cut in the identifier
expected=$(printf '1\t4711\t09/12/2026 14:05:09\tAlice <alice@example.org>\tbob@example.org\tCaf\xc3\xa9 cr\xc3\xa8mes!\t%s\tpopRexampleRorgbob\t1\t2\t10\n0\t12\t10/12/2026 08:00:00\tBob <bob@example.org>\talice@example.org\tRe\t%s\tModif by change\t0\t3\t00\n0\tDANGER\t10/12/2026 09:00:00\t\t\t\t\t\t\t\t' "$kept" "$gone")
[ "$("$cli" db list)" = "$expected" ] || fail "db list: $("$cli" db list | cat -A)"
first=$(head -n 1 "$dir/database.OVT")
"$cli" db purge
[ "$(cat "$dir/database.OVT")" = "$first" ] || fail "db purge: $(cat -A "$dir/database.OVT")"

# Without database.OVT there is nothing to list.
rm "$dir/database.OVT"
[ -z "$("$cli" db list)" ] || fail "db list without a database"
echo "store_cli: ok"
