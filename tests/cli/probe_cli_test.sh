#!/usr/bin/env bash
# plumeroc-cli probe against the test servers: POP3, IMAP and SMTP, and the trust of their
# self-signed certificate. $1: plumeroc-cli, $2: the servers' servers.env.
set -u
cli=$1
# shellcheck disable=SC1090
. "$2"
. "$(dirname "$0")/cli_check.sh"
fail() { echo "FAIL $1"; echo "$2" | sed 's/^/  /'; failures=$((failures + 1)); }
# expect NAME STATUS PATTERN COMMAND...: exit status and a pattern of the output (both streams)
expect() {
  local name=$1 status=$2 pattern=$3 out rc
  shift 3
  out=$("$@" 2>&1 </dev/null)
  rc=$?
  [ $rc -eq "$status" ] || { fail "$name: exit $rc, expected $status" "$out"; return; }
  printf '%s' "$out" | grep -q -- "$pattern" || fail "$name: no \"$pattern\"" "$out"
}
user=cli$$
pw=pw-$user  # every user of the test servers has this password

expect "pop3 refuses the self-signed certificate" 1 "Empreinte SHA-256 : [0-9A-F:]\{95\}" \
  "$cli" probe --server localhost --port "$POP3_PORT" --user "$user" --password "$pw"
list=$(ls "$PLUMEROC_HOME"/*/certificats.txt 2>/dev/null)
[ -z "$list" ] || fail "nothing trusted without --trust" "$list"

expect "pop3 --trust" 0 "Messages : 0 (0 octets)" \
  "$cli" probe --server localhost --port "$POP3_PORT" --user "$user" --password "$pw" --trust
list=$(cat "$PLUMEROC_HOME"/*/certificats.txt)
printf '%s' "$list" | grep -q "^localhost:$POP3_PORT [0-9A-F:]\{95\}"$'\r'"\?$" || fail "trusted list" "$list"

expect "pop3 trusted now" 0 "Connexion sécurisée (TLS)" \
  "$cli" probe --server localhost --port "$POP3_PORT" --user "$user" --password "$pw"
expect "pop3 wrong password" 1 "LOGIN" \
  "$cli" probe --server localhost --port "$POP3_PORT" --user "$user" --password wrong
out=$(printf '%s\n' "$pw" | "$cli" probe --server localhost --port "$POP3_PORT" --user "$user" --password - 2>&1)
[ $? -eq 0 ] || fail "password from standard input" "$out"

expect "imaps refused until trusted" 1 "Certificat refusé pour localhost:$IMAPS_PORT" \
  "$cli" probe --imap --ssl --implicit-tls --server localhost --port "$IMAPS_PORT" --user "$user" --password "$pw"
expect "imaps --trust" 0 "Capacités : IMAP4REV1" \
  "$cli" probe --imap --ssl --implicit-tls --server localhost --port "$IMAPS_PORT" --user "$user" --password "$pw" --trust

expect "smtp submission" 0 "Identification réussie" \
  "$cli" probe --smtp --ssl --server localhost --port "$SUBMISSION_PORT" --user "$user" --password "$pw" --trust
expect "smtp without tls refused with --ssl" 1 "ne propose pas TLS" \
  "$cli" probe --smtp --ssl --server localhost --port "$SMTP_PORT"
expect "nothing listening" 1 "Connexion impossible" \
  "$cli" probe --server 127.0.0.1 --port 1 --user "$user" --password "$pw"
expect "imap and smtp together" 2 "exclude" \
  "$cli" probe --imap --smtp --server localhost --user u --password p

[ $failures -eq 0 ] && echo "probe_cli: all passed"
exit $((failures > 0))
