#!/usr/bin/env bash
# plumeroc-cli accounts discover: an autoconfig document served over HTTPS with the test servers'
# certificate as the authority, then the usual names probed against the test Dovecot and Postfix.
# The lookups go to them through PLUMEROC_DISCOVERY_HOSTS.
# $1: plumeroc-cli, $2: the servers' servers.env, $3: tests/support/list_server.py.
set -u
cli=$1
# shellcheck disable=SC1090
. "$2"
server=$3
. "$(dirname "$0")/cli_check.sh"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work" "$PLUMEROC_HOME"' EXIT
export PLUMEROC_DISCOVERY_CA=$CERT_FILE
tab=$'\t'

mkdir -p "$work/www/mail"
cat >"$work/www/mail/config-v1.1.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<clientConfig version="1.1"><emailProvider id="example.test">
  <incomingServer type="imap"><hostname>imap.%EMAILDOMAIN%</hostname><port>993</port>
    <socketType>SSL</socketType><username>%EMAILADDRESS%</username>
    <authentication>OAuth2</authentication></incomingServer>
  <incomingServer type="pop3"><hostname>pop.example.test</hostname><port>995</port>
    <socketType>SSL</socketType><username>%EMAILLOCALPART%</username>
    <authentication>password-cleartext</authentication></incomingServer>
  <outgoingServer type="smtp"><hostname>smtp.example.test</hostname><port>587</port>
    <socketType>STARTTLS</socketType><username>%EMAILADDRESS%</username>
    <authentication>password-cleartext</authentication></outgoingServer>
</emailProvider></clientConfig>
XML
python3 "$server" "$work/www" "$CERT_FILE" "$SERVERS_DIR/key.pem" >"$work/port" &
pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port=$(cat "$work/port")

out=$(PLUMEROC_DISCOVERY_HOSTS="autoconfig.example.test:443=localhost:$port" \
  "$cli" accounts discover jean@example.test 2>"$work/err")
check "document: exit" 0 $?
check "document: servers" "IMAP${tab}imap.example.test${tab}993${tab}SSL${tab}OAuth2
POP3${tab}pop.example.test${tab}995${tab}SSL${tab}password-cleartext
SMTP${tab}smtp.example.test${tab}587${tab}STARTTLS${tab}password-cleartext" "$out"
check "document: source on stderr" \
  "Source : https://autoconfig.example.test/mail/config-v1.1.xml?emailaddress=jean%40example.test" \
  "$(tail -n 1 "$work/err")"

out=$(PLUMEROC_DISCOVERY_HOSTS="imap.example.test:993=localhost:$IMAPS_PORT pop3.example.test:110=localhost:$POP3_PORT mail.example.test:587=localhost:$SUBMISSION_PORT" \
  "$cli" accounts discover jean@example.test 2>"$work/err")
check "guesses: exit" 0 $?
check "guesses: servers" "IMAP${tab}imap.example.test${tab}993${tab}SSL${tab}password-cleartext
POP3${tab}pop3.example.test${tab}110${tab}STARTTLS${tab}password-cleartext
SMTP${tab}mail.example.test${tab}587${tab}STARTTLS${tab}password-cleartext" "$out"
check "guesses: source" "Source : essais sur example.test" "$(tail -n 1 "$work/err")"
grep -q "^Essai : IMAP imap.example.test:993$" "$work/err"
check "guesses: each probe told" 0 $?

# The certificate names "localhost": reached as 127.0.0.1 it does not verify.
out=$(PLUMEROC_DISCOVERY_HOSTS="imap.example.test:993=127.0.0.1:$IMAPS_PORT" \
  "$cli" accounts discover jean@example.test 2>/dev/null)
check "unverified certificate" "IMAP${tab}imap.example.test${tab}993${tab}SSL${tab}password-cleartext${tab}certificat non vérifié" "$out"

out=$(PLUMEROC_DISCOVERY_HOSTS="nowhere.test:1=localhost:1" "$cli" accounts discover jean@example.test 2>&1 >/dev/null)
check "nothing found: exit" 1 $?
check "nothing found: told" "Aucun serveur trouvé pour jean@example.test" "$(tail -n 1 <<<"$out")"

out=$("$cli" accounts discover jean.example.test 2>&1)
check "not an address" "1 Adresse électronique incorrecte : jean.example.test" "$? $out"
"$cli" accounts discover >/dev/null 2>&1
check "usage" 2 $?

finish
