#!/usr/bin/env bash
# The server commands of plumeroc-cli (check, retrieve, delete, send, compose --send) on a fixed
# script against the test servers (tests/servers/servers.sh start DIR), printed with their output
# and exit status so that two builds can be compared byte for byte; dates, times, random numbers
# (names, identifiers) and the temporary folder are masked, the rest is fixed:
#   tools/cli_snapshot/servers_run.sh OLD/plumeroc-cli DIR/servers.env >old.txt
#   tools/cli_snapshot/servers_run.sh NEW/plumeroc-cli DIR/servers.env >new.txt; diff old.txt new.txt
set -uo pipefail
cli=$(realpath "$1")
# shellcheck disable=SC1090
. "$2"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export PLUMEROC_HOME=$home/plumeroc SSL_CERT_FILE=$CERT_FILE
clean() {
  sed -E -e "s#$home#HOME#g" -e "s#$MAIL_DIR#MAIL#g" -e 's#[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}#DATE#g' \
    -e 's#[0-9]{2}:[0-9]{2}:[0-9]{2}#TIME#g' -e 's#[0-9]{2}°[0-9]{2}°[0-9]{4} [0-9]{2}°[0-9]{2}°[0-9]{2}[0-9]+#BASE#g' \
    -e 's#Charg(é|e) le [0-9/]* A#Chargé le DATE A#g' -e 's#^([0-9]\t[0-9]\t)[0-9]+\t#\1ID\t#'
}
run() {
  echo "\$ plumeroc-cli $*" | clean
  "$cli" "$@" 2>&1 | clean
  echo "[exit ${PIPESTATUS[0]}]"
}
# A mailbox made anew with three messages of fixed dates and sizes.
mailbox() {
  rm -rf "${MAIL_DIR:?}/$1"
  local box=$MAIL_DIR/$1/Maildir
  mkdir -p "$box/new" "$box/cur" "$box/tmp"
  for day in 1 2 3; do
    printf 'From: Expediteur <e%s@example.org>\nTo: vous@plumeroc.test\nSubject: Message %s\nDate: Mon, %s May 2025 10:00:00 +0200\n\nBonjour %s\n' \
      "$day" "$day" "$day" "$day" >"$box/new/100$day.M1P1.snap"
  done
  chown -R 8:8 "$MAIL_DIR/$1" 2>/dev/null || true
}
printf 'Bonjour\n' >"$home/body.txt"
user=snapxfer
mailbox $user
mailbox snaprcpt
run accounts add --server localhost --port "$POP3_PORT" --user $user --password pw-$user
run probe --server localhost --port "$POP3_PORT" --user $user --password pw-$user --trust
run check
listing=$("$cli" check 2>/dev/null | sed -n '/^--$/,$p' | tail -n +2)
second=$(printf '%s\n' "$listing" | sed -n 2p)
third=$(printf '%s\n' "$listing" | sed -n 3p)
run retrieve --selected "$(cut -f6 <<<"$second")" "$(cut -f8 <<<"$second")"
run check
run delete "$(cut -f6 <<<"$third")" "$(cut -f8 <<<"$third")"
run check
run retrieve
run list "localhost$user"
run status
run config set SMTP Serveur localhost
run config set SMTP Port "$SUBMISSION_PORT"
run config set SMTP Type 1
run config set SMTP Username $user
run config set SMTP Password pw-$user
run config set PLUS ssl 1
run config set SMTP Email "$user@$MAIL_DOMAIN"
run compose --to "snaprcpt@$MAIL_DOMAIN" --subject "Été" --body-file "$home/body.txt"
run send
run send
run compose --to "snaprcpt@$MAIL_DOMAIN" --subject "Direct" --body-file "$home/body.txt" --send
run config set SMTP Password faux
run compose --to "snaprcpt@$MAIL_DOMAIN" --subject "Refusé" --body-file "$home/body.txt"
run send
run accounts add --server localhost --port "$POP3_PORT" --user snapfaux --password faux
run accounts add --server "" --port "$POP3_PORT" --user personne --password x
run check
run retrieve --account 1
