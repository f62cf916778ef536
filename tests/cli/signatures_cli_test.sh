#!/usr/bin/env bash
# plumeroc-cli signatures: signature.dat written as the settings' Signatures page writes it, and
# picked up by the next message queued.
set -u
cli=$(realpath "$1")
. "$(dirname "$0")/cli_check.sh"
work=$(mktemp -d)
trap 'rm -rf "$PLUMEROC_HOME" "$work"' EXIT
me='"Élodie Dupré" <moi@plumeroc.test>'

check "empty list" "" "$("$cli" signatures list)"
printf '<p>Bien &agrave; vous,</p>\n<p>Élodie</p>\n' >"$work/sig.html"
err=$("$cli" signatures set "$me" --file "$work/sig.html" 2>&1)
check "unknown identity" "1 Identité inconnue : $me
Les identités :
  Pour les autres" "$? $err"

"$cli" config set SMTP Email moi@plumeroc.test >/dev/null
"$cli" config set SMTP Nom 'Élodie Dupré' >/dev/null
"$cli" signatures set "$me" --file "$work/sig.html"
check "set exit" 0 $?
data=$(ls -d "$PLUMEROC_HOME"/*/)
check "file private" 600 "$(stat -c %a "$data/signature.dat")"
# Four texts each ended by a NUL byte; cp1252, line breaks CR LF.
check "record bytes" "$(printf '"\xc9lodie Dupr\xe9" <moi@plumeroc.test>\0TRUE\0\0<p>Bien &agrave; vous,</p>\r\n<p>\xc9lodie</p>\0' | od -An -tx1)" \
  "$(od -An -tx1 "$data/signature.dat")"
check "list" "$(printf '%s\tTRUE\t\t<p>Bien &agrave; vous,</p>  <p>Élodie</p>' "$me")" "$("$cli" signatures list)"

# The next message queued carries it.
printf '<html><body><p>Bonjour</p></body></html>\n' >"$work/body.html"
item=$("$cli" compose --to a@b.c --subject Essai --body-file "$work/body.html" --html)
check "queued with the signature" 1 "$(grep -c 'Bien &agrave; vous' "${item%.mail}.html")"

# Set again: the identity's entry is replaced, switched off, with a file attached.
head -c 100 /dev/urandom >"$work/carte.vcf"
(cd "$work" && "$cli" signatures set "$me" --file sig.html --attach carte.vcf --off)
"$cli" signatures set 'Pour les autres' --file "$work/sig.html"
check "replaced, then the other" "$(printf '%s\tFALSE\t%s\t<p>Bien &agrave; vous,</p>  <p>Élodie</p>\nPour les autres\tTRUE\t\t<p>Bien &agrave; vous,</p>  <p>Élodie</p>' "$me" "$work/carte.vcf")" \
  "$("$cli" signatures list)"
item=$("$cli" compose --to a@b.c --subject Encore --body-file "$work/body.html" --html)
check "switched off, its file still attached" "0 1" \
  "$(grep -c 'Bien &agrave; vous' "${item%.mail}.html") $(grep -a -c carte.vcf "${item%.mail}.pack")"
"$cli" signatures set "$me" --file "$work/sig.html" --attach "$work/absent.vcf" 2>/dev/null
check "missing attachment refused" 1 $?
"$cli" signatures set --file "$work/sig.html" 2>/dev/null
check "usage" 2 $?

finish
