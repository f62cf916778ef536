#!/usr/bin/env bash
# plumeroc-cli as a user drives it: config and accounts, output, files and exit statuses.
set -u
cli=$1
. "$(dirname "$0")/cli_check.sh"

"$cli" help | grep -q 'accounts add'
check "help" 0 $?

# Accounts: add, refuse a duplicate in another case, list, remove.
"$cli" accounts add --server a --port 1 --user b --password c --name N
check "add exit" 0 $?
data=$(ls -d "$PLUMEROC_HOME"/*/)
check "confpop3.ini bytes" \
  "$(printf '[NUMBER]\r\nMAX=0\r\n[0]\r\nserveur=\xB5\r\nPort=\x85\r\nUser=\xB6\r\nPass=\xB7\r\nSC=\xA2\xE1\xCF\r\nNOM=\xA2\r\nTYPE=\xA4\xC1\xB1\xAA\r\nSSL=\xA2\xE1\xCF\r\ncheck=\xA3\xE7\xCA\r\n' | od -An -tx1)" \
  "$(od -An -tx1 "$data/confpop3.ini")"
check "data folder private" 700 "$(stat -c %a "$data")"
check "files private" 600 "$(stat -c %a "$data/confpop3.ini")"

err=$("$cli" accounts add --server A --user B --password x 2>&1 >/dev/null)
check "duplicate exit" 1 $?
check "duplicate message" "Item déjà existant !" "$err"

printf 'pässwörd\n' | "$cli" accounts add --server imap.exemple.fr --user jean --password - --name 'Boîte' --imap --ssl
check "list" "$(printf 'a\t1\tb\t*\tNon\tN\tPOP3\tNon\tOui\nimap.exemple.fr\t143\tjean\t********\tNon\tBoîte\tIMAP\tOui\tOui')" \
  "$("$cli" accounts list)"

"$cli" accounts remove 0
check "remove" "imap.exemple.fr" "$("$cli" accounts list | cut -f1)"
"$cli" accounts remove 3 2>/dev/null
check "remove out of range" 1 $?
"$cli" accounts add --server x --user y 2>/dev/null
check "missing option" 2 $?

# Settings: defaults, set, passwords never shown.
check "default" 30 "$("$cli" config get NETTOYAGE Old)"
"$cli" config set general recois 7
check "set then get" 7 "$("$cli" config get GENERAL RECOIS)"
grep -q $'^RECOIS=7\r$' "$data/conf.ini"
check "conf.ini line" 0 $?
"$cli" config set secure openpass 'sésame'
check "secret masked" "******" "$("$cli" config get secure openpass)"
"$cli" config set GENERAL RECOIS sept 2>/dev/null
check "not a number" 1 $?
"$cli" config get GENERAL Inconnue 2>/dev/null
check "unknown key" 1 $?
"$cli" frobnicate 2>/dev/null
check "unknown command" 2 $?

# Everything printed is UTF-8, whatever path it takes: the help, usage errors that repeat an
# argument, and a failure from below the commands naming a path.
help=$("$cli" help)
printf '%s' "$help" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1
check "help is UTF-8" 0 $?
check "help accents" 1 "$(printf '%s\n' "$help" | grep -c 'group Général by default')"
check "compose argument" "plumeroc-cli: unknown argument --sujét" "$("$cli" compose --sujét 2>&1 | head -n 1)"
check "option argument" "plumeroc-cli: unknown argument: --nom-é" "$("$cli" accounts add --nom-é x 2>&1 | head -n 1)"
check "size argument" "plumeroc-cli: SIZE must be a number of bytes: dîx" \
  "$("$cli" retrieve --selected 01/01/2026 dîx 2>&1 | head -n 1)"
home="$PLUMEROC_HOME/dossé"
mkdir "$home"
PLUMEROC_HOME=$home "$cli" config set GENERAL RECOIS 7
book=$(ls -d "$home"/*/)carnadr.dat
truncate -s 65M "$book"  # over the address book's size limit: it cannot be read
check "core failure" "plumeroc-cli: cannot read $book: Input/output error" \
  "$(PLUMEROC_HOME=$home "$cli" contacts list 2>&1)"

finish
