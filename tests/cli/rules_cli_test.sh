#!/usr/bin/env bash
# plumeroc-cli rules: rule.ovt, the taken-name refusal, the user folder a new or changed rule
# creates, and a rule changed or removed by its index.
set -u
cli=$1
. "$(dirname "$0")/cli_check.sh"

"$cli" rules add --name ' Factures ' --match EDF --field sender --target 'Mes factures'
check "add exit" 0 $?
"$cli" rules add --name Listes --match '[liste]' --field subject --target 'Listes de diffusion' --archive
data=$(ls -d "$PLUMEROC_HOME"/*/)
check "rule.ovt bytes" \
  "$(printf 'Factures\000EDF\0000\000MesRfactures\0000\000\r\nListes\000[liste]\0001\000Listes_de_diffusion\0001\000\r\n' | od -An -tx1)" \
  "$(od -An -tx1 "$data/rule.ovt")"
check "list" "$(printf 'Factures\tEDF\tsender\tMesRfactures\tfolder\nListes\t[liste]\tsubject\tListes_de_diffusion\tarchive')" \
  "$("$cli" rules list)"
# The user-folder rule's folder became a user folder, named after the rule (dossier.ini is scrambled).
grep -q '^MAX=0' "$data/dossier.ini"
check "dossier.ini" 0 $?
test -f "$data/conf.ini"
check "conf.ini" 0 $?

err=$("$cli" rules add --name FACTURES --match x --field subject --target T 2>&1 >/dev/null)
check "taken name exit" 1 $?
check "taken name message" "Le nom existe déjà veuillez en choisir un autre ..." "$err"
"$cli" rules add --name N --match x --field body --target T 2>/dev/null
check "bad field" 2 $?
"$cli" rules add --name N --match '' --field sender --target T 2>/dev/null
check "empty match" 1 $?

# modify: the options given change, the others and the name stay; a user folder when new.
"$cli" rules modify 1 --match '[annonce]' --folder --target 'Annonces'
check "modify exit" 0 $?
check "modified" "$(printf 'Factures\tEDF\tsender\tMesRfactures\tfolder\nListes\t[annonce]\tsubject\tAnnonces\tfolder')" \
  "$("$cli" rules list)"
"$cli" rules modify 0 --field subject --archive
check "modified to the archive" "$(printf 'Factures\tEDF\tsubject\tMesRfactures\tarchive')" "$("$cli" rules list | head -1)"
"$cli" rules modify 2 --match x 2>/dev/null
check "modify unknown index" 1 $?
"$cli" rules modify 0 --match '' 2>/dev/null
check "modify empty match" 1 $?
"$cli" rules modify 0 --archive --folder 2>/dev/null
check "modify both kinds" 2 $?

check "remove" "Règle Factures supprimée !" "$("$cli" rules remove 0)"
check "after remove" "$(printf 'Listes\t[annonce]\tsubject\tAnnonces\tfolder')" "$("$cli" rules list)"
"$cli" rules remove x 2>/dev/null
check "remove bad index" 1 $?
"$cli" rules remove 1 2>/dev/null
check "remove past the end" 1 $?

finish
