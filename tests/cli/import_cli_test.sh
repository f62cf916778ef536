#!/usr/bin/env bash
# plumeroc-cli import-eml on messages written outside the program, checked with store show.
set -u
cli=$1
data=$2
. "$(dirname "$0")/cli_check.sh"
field() { "$cli" store show "$1" | awk -F'\t' -v k="$2" '$1 == k { print $2 }'; }

out=$("$cli" import-eml "$data/related_cid_logo.eml" "$data/plain_link.eml" "$data/mixed_nameless_jpeg_rfc822.eml")
check "import exit" 0 $?
check "one path per message" 3 "$(echo "$out" | grep -c '\.pvlx$')"
first=$(echo "$out" | sed -n 1p)
second=$(echo "$out" | sed -n 2p)
third=$(echo "$out" | sed -n 3p)
check "folder" "Import" "$(basename "$(dirname "$first")")"
check "subject" "[ID=4711] Votre commande" "$(field "$first" subject)"
check "identifier" "4711" "$(field "$first" identifier)"
check "sender" "shop@exemple.fr" "$(field "$first" from)"
check "attachments" 1 "$(field "$first" attachments)"
check "no attachment" 0 "$(field "$second" attachments)"
check "sender with name" "Jean Dupont <jean@exemple.fr>" "$(field "$second" from)"
check "date" "09/12/2026" "$(field "$second" date | cut -c1-10)"
check "third attachments" 1 "$(field "$third" attachments)"
check "database lines" 3 "$("$cli" db list | wc -l)"
data_dir=$(ls -d "$PLUMEROC_HOME"/*/)
check "user folder" 1 "$(grep -c '^nom2=' "$data_dir/dossier.ini")"

# A file that cannot be read is reported; the others are still stored; exit status 1.
: > "$PLUMEROC_HOME/vide.eml"
err=$("$cli" import-eml --folder Import "$PLUMEROC_HOME/vide.eml" "$data/plain_link.eml" 2>&1 >/dev/null)
check "failure exit" 1 $?
check "failure message" "Fichier ILLISIBLE : $PLUMEROC_HOME/vide.eml -> fichier vide" "$(echo "$err" | head -1)"
check "still stored" 4 "$("$cli" db list | wc -l)"
check "folder added once" 1 "$(grep -c '^nom2=' "$data_dir/dossier.ini")"

# A message with more attachments than a pack holds (as a retrieval saves it raw): the reason is given.
awk 'BEGIN {
  printf "From: a@exemple.fr\r\nSubject: pieces\r\nMIME-Version: 1.0\r\n"
  printf "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
  for (i = 0; i < 10000; i++)
    printf "--b\r\nContent-Type: text/plain; name=\"p%d.txt\"\r\nContent-Disposition: attachment; filename=\"p%d.txt\"\r\n\r\nx\r\n", i, i
  printf "--b--\r\n"
}' > "$PLUMEROC_HOME/MIME123.txt"
err=$("$cli" import-eml "$PLUMEROC_HOME/MIME123.txt" 2>&1 >/dev/null)
check "too many attachments exit" 1 $?
check "too many attachments" "Fichier ILLISIBLE : $PLUMEROC_HOME/MIME123.txt -> Trop de pièces jointes (plus de 9999), le message ne peut pas être enregistré" "$(echo "$err" | head -1)"
check "nothing stored" 4 "$("$cli" db list | wc -l)"

finish
