#!/usr/bin/env bash
# plumeroc-cli check, retrieve and list against the test servers. $1: plumeroc-cli, $2: the
# servers' servers.env.
set -u
cli=$1
# shellcheck disable=SC1090
. "$2"
. "$(dirname "$0")/cli_check.sh"
fail() { echo "FAIL $1"; echo "$2" | sed 's/^/  /'; failures=$((failures + 1)); }

user=clixfer$$x$RANDOM
box=$MAIL_DIR/$user/Maildir
mkdir -p "$box/new" "$box/cur" "$box/tmp"
for day in 1 2; do
  f="$box/tmp/$(date +%s).M00000${day}P$$.cli"
  printf 'From: Expediteur <e%s@example.org>\nTo: vous@plumeroc.test\nSubject: Message %s\nDate: Mon, %s May 2025 10:00:00 +0200\n\nBonjour\n' \
    "$day" "$day" "$day" >"$f"
  mv "$f" "$box/new/"
done
chown -R 8:8 "$MAIL_DIR/$user"

out=$("$cli" accounts add --server localhost --port "$POP3_PORT" --user "$user" --password "pw-$user" 2>&1) ||
  fail "accounts add" "$out"

# The servers' certificate is self-signed: trusted once, as a user would.
out=$("$cli" probe --server localhost --port "$POP3_PORT" --user "$user" --password "pw-$user" --trust 2>&1) ||
  fail "probe --trust" "$out"

out=$("$cli" check 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "check: exit $rc" "$out"
listing=$(printf '%s\n' "$out" | sed -n '/^--$/,$p' | tail -n +2)
[ "$(printf '%s\n' "$listing" | grep -c .)" -eq 2 ] || fail "check lists 2 rows" "$out"
printf '%s\n' "$listing" | head -1 | awk -F'\t' -v u="$user" \
  'NF != 9 || $2 != "localhost" || $3 != u || $4 != "Message 1" || $9 != "3" { exit 1 }' ||
  fail "a row's nine columns" "$listing"
printf '%s\n' "$out" | grep -q "Le logiciel recherche les nouveaux messages sur le serveur" ||
  fail "the log lines, in UTF-8" "$out"

out=$("$cli" retrieve 2>&1) || fail "retrieve" "$out"
[ -z "$(find "$box/new" "$box/cur" -type f)" ] || fail "the server is empty" "$(ls -R "$box")"

folder=$(printf '%s' "localhost$user" | sed 's/\./R/g')
out=$("$cli" list "$folder" 2>&1) || fail "list" "$out"
printf '%s\n' "$out" | grep -q "Message 1" && printf '%s\n' "$out" | grep -q "Message 2" ||
  fail "list shows the stored messages" "$out"

# A wrong password: the account fails, and so does the command.
"$cli" accounts remove 0 >/dev/null 2>&1
out=$("$cli" accounts add --server localhost --port "$POP3_PORT" --user "$user" --password faux 2>&1) ||
  fail "accounts add (wrong password)" "$out"
out=$("$cli" check 2>&1)
[ $? -eq 1 ] || fail "check with a wrong password exits 1" "$out"
printf '%s\n' "$out" | grep -q "Identification Impossible" || fail "the failed account's status" "$out"

[ $failures -eq 0 ] && echo "transfer cli: all passed"
exit $((failures > 0))
