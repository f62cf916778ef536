#!/usr/bin/env bash
# An OAuth2 account from its sign-in to its mail: plumeroc-cli accounts add --oauth2 against the
# fake authorization server (this test playing the browser), whose tokens the test servers' token
# service knows; then the account checked and retrieved through the test Dovecot and a message
# sent through the test Postfix, each logging in with the access token only.
# $1: plumeroc-cli, $2: the fake authorization server, $3: the servers' servers.env.
set -euo pipefail
cli=$1
server=$2
# shellcheck disable=SC1090
. "$3"
# shellcheck source=oauth_provider.sh
. "$(dirname "$0")/oauth_provider.sh"
# The provider's and the mail servers' certificates trusted.
start_provider "$CERT_FILE" --token-service "http://127.0.0.1:$TOKEN_PORT"
write_providers "localhost:$IMAPS_PORT:SSL" "localhost:$POP3S_PORT:SSL" "localhost:$SUBMISSION_PORT:STARTTLS"

user=clioauth$$x$RANDOM
box=$MAIL_DIR/$user/Maildir
mkdir -p "$box/new" "$box/cur" "$box/tmp"
f="$box/tmp/$(date +%s).M000001P$$.cli"
printf 'From: Expediteur <e@example.org>\nTo: %s@%s\nSubject: Jeton accepte\nDate: Mon, 5 May 2025 10:00:00 +0200\n\nBonjour\n' \
  "$user" "$MAIL_DOMAIN" >"$f"
mv "$f" "$box/new/"
chown -R 8:8 "$MAIL_DIR/$user"

"$cli" accounts add --oauth2 Essai --user "$user" --pop3 --smtp >"$work/out" 2>"$work/err" &
add=$!
browse
wait $add || fail "accounts add --oauth2: $(cat "$work/err")"

out=$("$cli" check 2>&1) || fail "check: $out"
printf '%s\n' "$out" | grep -q "Jeton accepte" || fail "the check lists the message: $out"
out=$("$cli" retrieve 2>&1) || fail "retrieve: $out"
[ -z "$(find "$box/new" "$box/cur" -type f)" ] || fail "the server is empty after the retrieval"
folder=$(printf '%s' "localhost$user" | sed 's/\./R/g')
"$cli" list "$folder" 2>&1 | grep -q "Jeton accepte" || fail "the message is stored"

rcpt=clioauthr$$x$RANDOM
"$cli" config set SMTP Email "$user@$MAIL_DOMAIN" >/dev/null
printf 'Bonjour\n' >"$work/body.txt"
"$cli" compose --to "$rcpt@$MAIL_DOMAIN" --subject 'Par jeton' --body-file "$work/body.txt" --send >"$work/out" 2>"$work/err" ||
  fail "send: $(cat "$work/err")"
delivered=""
for _ in $(seq 100); do
  delivered=$(ls "$MAIL_DIR/$rcpt/Maildir/new/"* "$MAIL_DIR/$rcpt/Maildir/cur/"* 2>/dev/null | head -n 1) || true
  [ -n "$delivered" ] && break
  sleep 0.1
done
[ -n "$delivered" ] || fail "the message sent with the token arrives"
grep -q '^Subject: Par jeton' "$delivered" || fail "the delivered message: $(head -20 "$delivered")"
# No password anywhere: the logins were the token's.
"$cli" accounts list | cut -f4 | grep -q . && fail "a password stored for the OAuth2 account: $("$cli" accounts list)"
echo "oauth_servers_cli: ok"
