#!/usr/bin/env bash
# plumeroc-cli import-mbox, import-maildir, import-dbx, import-wab and import-accounts on the
# generated fixtures (tests/importers/make_fixtures.py), checked through the other commands.
set -u
cli=$1
fixtures=$2
. "$(dirname "$0")/cli_check.sh"
field() { "$cli" store show "$1" | awk -F'\t' -v k="$2" '$1 == k { print $2 }'; }

# mbox: one path per message, then the count; the folder named after the file.
out=$("$cli" import-mbox "$fixtures/mbox/inbox.mbox")
check "mbox exit" 0 $?
check "mbox paths" 3 "$(echo "$out" | grep -c '/inbox/.*\.pvlx$')"
check "mbox count" "3 message(s) importé(s) dans inbox" "$(echo "$out" | tail -1)"
check "mbox subject" "Pièce jointe" "$(field "$(echo "$out" | sed -n 2p)" subject)"
check "mbox database lines" 3 "$("$cli" db list | wc -l)"
check "mbox tab" "Mail importé MIME inbox ( 3 )" "$("$cli" list | grep 'inbox')"

# Maildir into a folder of our choice.
out=$("$cli" import-maildir "$fixtures/maildir/Maildir" --folder Courrier)
check "maildir exit" 0 $?
check "maildir first" "Ancien" "$(field "$(echo "$out" | sed -n 1p)" subject)"
check "maildir count" "3 message(s) importé(s) dans Courrier" "$(echo "$out" | tail -1)"

# The store of a Wine prefix, found through its registry; then a hostile store: what can be read
# is stored, each fault said on stderr, exit 1.
out=$("$cli" import-dbx "$fixtures/prefix")
check "dbx exit" 0 $?
check "dbx folders" "Dossier : Boîte de réception|Dossier : Éléments envoyés" "$(echo "$out" | grep '^Dossier' | paste -sd'|')"
check "dbx count" "5 message(s) importé(s) dans ImportationOutlook" "$(echo "$out" | tail -1)"
check "dbx 1124 bytes" "Première réunion" "$(field "$(echo "$out" | grep pvlx | head -1)" subject)"
err=$("$cli" import-dbx "$fixtures/store_hostile" 2>&1 >/dev/null)
check "hostile dbx exit" 1 $?
check "hostile dbx faults" 8 "$(echo "$err" | grep -c 'ILLISIBLE')"
check "hostile dbx loop" 1 "$(echo "$err" | grep -c 'Cycle.dbx, message n° 1 -> chaîne de blocs de données qui boucle')"
check "hostile dbx total" "8 fichier(s) ou message(s) non importé(s)" "$(echo "$err" | tail -1)"
check "store folder" "Mail importé de Outlook Express ( 10 )" "$("$cli" list | grep Outlook)"
check "all database lines" 16 "$("$cli" db list | wc -l)"

# The address book: the prefix's own file, then a damaged one.
out=$("$cli" import-wab "$fixtures/prefix")
check "wab exit" 0 $?
check "wab done" "Adresses correctements ajoutées !!|2 contact(s) ajouté(s), 0 déjà présent(s)" \
  "$(echo "$out" | tail -2 | paste -sd'|')"
err=$("$cli" import-wab "$fixtures/wab/bad_tag.wab" 2>&1 >/dev/null)
check "bad wab exit" 1 $?
check "bad wab message" "Impossible de charger le carnet d'adresses !!" "$(echo "$err" | tail -1)"
check "contacts" "Hélène Durand|Famille|André Martin" "$("$cli" contacts list | cut -f1 | paste -sd'|')"

# Accounts: added once, skipped the second time; --smtp takes the first sending server.
out=$("$cli" import-accounts "$fixtures/prefix" --smtp)
check "accounts exit" 0 $?
check "accounts summary" "5 Adresse(s) de renvoie(s) ajoutée(s)|4 Comptes POP3 ajoutés|1 Comptes IMAP ajoutés" \
  "$(echo "$out" | tail -4 | head -3 | paste -sd'|')"
check "smtp taken" "smtp.exemple.fr" "$("$cli" config get SMTP Serveur)"
out=$("$cli" import-accounts "$fixtures/prefix")
check "second run" "6 compte(s) et 6 identité(s) déjà présent(s)" "$(echo "$out" | tail -1)"
check "accounts kept" 5 "$("$cli" accounts list | grep -c 'Oui$')"
data_dir=$(ls -d "$PLUMEROC_HOME"/*/)
check "identities" 5 "$(wc -l < "$data_dir/ConfSmtp.cof")"
# A registry export and a settings file together, from a folder of copies.
out=$("$cli" import-accounts "$fixtures/settings")
check "settings folder exit" 1 $?
check "export account" 1 "$(echo "$out" | grep -c 'Compte ajouté : POP3 pop.bureau.fr (h.leroy)')"
check "ini account" 1 "$(echo "$out" | grep -c 'Compte ajouté : POP3 pop.libre.fr (luc)')"

finish
