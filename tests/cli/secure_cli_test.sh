#!/usr/bin/env bash
# plumeroc-cli secure: the pass phrase from standard input only, private deciphered files, and the
# refusals in the program's words. (The format itself against an independent implementation:
# tests/secure/format_interop_test.py.)
set -u
cli=$1
. "$(dirname "$0")/cli_check.sh"
work=$PLUMEROC_HOME/work
mkdir -p "$work"
head -c 40 /dev/urandom >"$work/plan.pdf"

echo 'clé' | "$cli" secure encrypt --in "$work/plan.pdf" --out "$work/plan.pdf.mdf"
check "encrypt exit" 0 $?
check "header + content" 64 "$(stat -c %s "$work/plan.pdf.mdf")"
echo 'clé' | "$cli" secure decrypt --in "$work/plan.pdf.mdf" --out "$work/back.pdf"
check "decrypt exit" 0 $?
check "same bytes" yes "$(cmp -s "$work/plan.pdf" "$work/back.pdf" && echo yes)"
check "deciphered file private" 600 "$(stat -c %a "$work/back.pdf")"
# The accented pass phrase is hashed as cp1252: its UTF-8 bytes are another key.
printf 'cl\xe9\n' | "$cli" secure decrypt --in "$work/plan.pdf.mdf" --out "$work/raw.pdf"
check "cp1252 bytes are the same key" yes "$(cmp -s "$work/plan.pdf" "$work/raw.pdf" && echo yes)"
echo 'clef' | "$cli" secure decrypt --in "$work/plan.pdf.mdf" --out "$work/wrong.pdf"
check "wrong pass phrase: no check for attachments" yes "$(cmp -s "$work/plan.pdf" "$work/wrong.pdf" || echo yes)"

err=$("$cli" secure encrypt --in "$work/plan.pdf" --out "$work/x.mdf" </dev/null 2>&1)
check "no pass phrase" "1 Aucune clé sur l'entrée standard" "$? $err"
err=$(echo 'clé €uro ✓' | "$cli" secure encrypt --in "$work/plan.pdf" --out "$work/x.mdf" 2>&1)
check "character outside cp1252" "1 La clé contient un caractère sans équivalent Windows-1252" "$? $err"
"$cli" secure encrypt --in "$work/plan.pdf" --out "$work/x.mdf" --pass clé </dev/null 2>/dev/null
check "no pass phrase on the command line" 2 $?
check "nothing written" no "$([ -e "$work/x.mdf" ] && echo yes || echo no)"
head -c 20 "$work/plan.pdf.mdf" >"$work/short.mdf"
err=$(echo 'clé' | "$cli" secure decrypt --in "$work/short.mdf" --out "$work/y" 2>&1)
check "shorter than the header" "1 Impossible de décrypter !" "$? $err"
check "no output" no "$([ -e "$work/y" ] && echo yes || echo no)"

printf 'Rendez-vous à midi\n' >"$work/typed.txt"
echo 'clé' | "$cli" secure encrypt --text --in "$work/typed.txt" --out "$work/texte.mds"
echo 'clé' | "$cli" secure decrypt --text --in "$work/texte.mds" --out "$work/texte.txt"
check "secured text" "$(printf 'Ultra sécurisé par Plumeroc :\r\n%s\r\nRendez-vous à midi\r' ----------------------------------------)" \
  "$(cat "$work/texte.txt")"
err=$(echo 'clef' | "$cli" secure decrypt --text --in "$work/texte.mds" --out "$work/z.txt" 2>&1)
check "wrong pass phrase told for texts" "1 Mot de passe invalide !" "$? $err"
check "no text written" no "$([ -e "$work/z.txt" ] && echo yes || echo no)"

finish
