#!/usr/bin/env bash
# plumeroc-cli contacts: carnadr.dat records, the edit page's refusals, UTF-8 in and out.
set -u
cli=$1
. "$(dirname "$0")/cli_check.sh"

check "empty list" "" "$("$cli" contacts list)"
"$cli" contacts add --name 'Zoé' --email 'zoe@exemple.fr'
check "add exit" 0 $?
data=$(ls -d "$PLUMEROC_HOME"/*/)
check "one record" 1421 "$(stat -c %s "$data/carnadr.dat")"
check "file private" 600 "$(stat -c %a "$data/carnadr.dat")"
# Name field: length 3, "Zo", é as the cp1252 byte 0xE9, then zero padding.
check "record bytes" "03 5a 6f e9 00" "$(head -c 5 "$data/carnadr.dat" | od -An -tx1 | xargs)"

err=$("$cli" contacts add --name Paul --email 'paul@exemple' 2>&1 >/dev/null)
check "invalid e-mail exit" 1 $?
check "invalid e-mail message" \
  "E-mail INVALIDE doit contenir un point, un arobase, et ne doit pas contenir de caractères spéciaux !" "$err"
err=$("$cli" contacts add --name Paul --email 'paul.dupré@exemple.fr' 2>&1 >/dev/null)
check "accent exit" 1 $?
check "accent message" "Accents interdits" "$err"
err=$("$cli" contacts add --name '' --email 'p@exemple.fr' 2>&1 >/dev/null)
check "empty name message" "Impossible d'ajouter" "$err"
"$cli" contacts add --email 'p@exemple.fr' 2>/dev/null
check "missing option" 2 $?

"$cli" contacts add --name Paul --email 'PAUL.DUPRÉ@exemple.fr' --group Travail
check "list" "$(printf 'Zoé\tzoe@exemple.fr\tGénéral\t\t\t\t\nPaul\tPAUL.DUPRÉ@exemple.fr\tTravail\t\t\t\t')" \
  "$("$cli" contacts list)"
check "two records" 2842 "$(stat -c %s "$data/carnadr.dat")"

"$cli" contacts add --name Anne --email 'anne@exemple.fr' --group ' travail '
check "groups" "$(printf 'Général\nTravail')" "$("$cli" contacts groups)"
"$cli" contacts modify 2 --email 'paul@exemple.fr' --phone '01 02' --group ''
check "modify exit" 0 $?
check "modified" "$(printf 'Paul\tpaul@exemple.fr\tGénéral\t\t\t01 02\t')" "$("$cli" contacts list | sed -n 2p)"
err=$("$cli" contacts modify 2 --email 'paul@exemple' 2>&1 >/dev/null)
check "modify refused" "E-mail INVALIDE doit contenir un point, un arobase, et ne doit pas contenir de caractères spéciaux !" "$err"
for bad in 0 4 x ''; do
  "$cli" contacts modify "$bad" --name X 2>/dev/null
  check "bad index $bad" 1 $?
done
"$cli" contacts remove 1
check "removed" "$(printf 'Paul\nAnne')" "$("$cli" contacts list | cut -f1)"
"$cli" contacts remove 2
"$cli" contacts remove 1
check "last removed: no file" no "$([ -e "$data/carnadr.dat" ] && echo yes || echo no)"

finish
