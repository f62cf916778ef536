#!/usr/bin/env bash
# plumeroc-cli templates: reponse.dat written with its markers, the title rules of the template
# manager, a text from a file.
set -u
cli=$1
. "$(dirname "$0")/cli_check.sh"

"$cli" templates list
check "empty list" 0 $?
"$cli" templates add Merci --text $'Bonjour %nom%,\nMerci.'
check "add exit" 0 $?
printf '<p>Re\xc3\xa7u</p>\n<p>%%date%%</p>\n' > "$PLUMEROC_HOME/t.html"
"$cli" templates add 'Accusé' --file "$PLUMEROC_HOME/t.html" --html
check "add from a file" 0 $?
check "list" "$(printf 'Merci\ttext\nAccusé\thtml')" "$("$cli" templates list)"
check "show" "$(printf '<p>Reçu</p>\n<p>%%date%%</p>')" "$("$cli" templates show 'accusé')"
data=$(ls -d "$PLUMEROC_HOME"/*/)
# Two records of two text lines: start marker, title, title marker, the lines, text marker, kind,
# record marker.
check "reponse.dat lines" 16 "$(grep -c $'\r$' "$data/reponse.dat")"

err=$("$cli" templates add MERCI --text x 2>&1 >/dev/null)
check "taken title exit" 1 $?
check "taken title" "Veuillez donner un titre à votre message, ou le titre existe déja ..." "$err"
"$cli" templates add '  ' --text x 2>/dev/null
check "blank title" 1 $?
"$cli" templates add T 2>/dev/null
check "no text" 2 $?

"$cli" templates modify merci --text '<b>Merci</b>' --html
check "modify" "$(printf 'Merci\thtml\nAccusé\thtml')" "$("$cli" templates list)"
err=$("$cli" templates modify Aucun --text x 2>&1 >/dev/null)
check "modify unknown exit" 1 $?
check "modify unknown" "Le titre donné dans la boite de texte en haut n'existe pas dans la base de données" "$err"

"$cli" templates remove Merci
check "remove" "$(printf 'Accusé\thtml')" "$("$cli" templates list)"
"$cli" templates remove Merci 2>/dev/null
check "remove unknown" 1 $?

finish
