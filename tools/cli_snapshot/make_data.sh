#!/usr/bin/env bash
# Makes the fixed program folder that run.sh replays its commands on, with the CLI given, and packs
# it as data.tar.gz beside this script. Run once; the archive is committed, so that the outputs of
# two builds are compared on the very same files (new message names hold the time and a random
# number, so a folder made again differs).
#   tools/cli_snapshot/make_data.sh path/to/plumeroc-cli
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cli=$(realpath "$1")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export PLUMEROC_HOME=$home/plumeroc
run() { "$cli" "$@" >/dev/null; }
echo motdepasse | run accounts add --server pop.exemple.fr --user jean --password - --name "Compte de Jean"
echo secret | run accounts add --server mail.exemple.org --port 995 --user marie --password - --ssl
echo autre | run accounts add --server imap.exemple.net --user paul --password - --imap --name "IMAP Paul"
run config set GENERAL RECOIS 7
run config set SMTP Serveur smtp.exemple.fr
run config set SMTP Port 587
run config set SMTP Nom "Jean Dupont"
run config set SMTP Email jean@exemple.fr
run contacts add --name "Jean Dupont" --email jean@exemple.fr
run contacts add --name "Hélène Marchand" --email helene@exemple.org --group Famille
run spam block-sender casino
run spam block-title "gagnez"
run spam whitelist ami@exemple.fr
run rules add --name Factures --match facture --field subject --target Factures
run rules add --name Listes --match liste@ --field sender --target Listes --archive
run agenda add 24/12/2026 "Réveillon" "Chez Hélène à 20 h"
for f in "$root"/tests/data/mime/*.eml; do run import-eml "$f"; done
run import-eml --folder Factures "$root/tests/data/mime/plain_link.eml" "$root/tests/data/mime/related_cid_logo.eml"
printf 'Bonjour,\nvoici le texte.\n' >"$home/body.txt"
run compose --to "Jean Dupont" --subject "Rendez-vous" --body-file "$home/body.txt"
run compose --to helene@exemple.org --subject "Photo" --body-file "$home/body.txt" --html --attach "$root/tests/data/store/hand_made.pvlx"
tar -C "$home" -czf "$here/data.tar.gz" plumeroc
echo "$here/data.tar.gz"
