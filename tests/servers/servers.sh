#!/usr/bin/env bash
# Real mail servers for the integration tests and the benchmarks, on loopback only:
#   tests/servers/servers.sh start DIR   installs what is missing, starts Dovecot (POP3, POP3S,
#                                        IMAP, IMAPS, LMTP) and Postfix (submission with STARTTLS
#                                        and AUTH, SMTPS, a port without AUTH) with everything
#                                        (configs, logs, mail, certificate) under DIR, and the
#                                        token service Dovecot asks about OAuth2 access tokens
#   tests/servers/servers.sh stop DIR    stops what start started and waits for the ports
# Every user name logs in, with the password "pw-" + name; its mail is in DIR/mail/NAME/Maildir,
# made on first use. So each test takes a user of its own and no file changes while they run.
# Every user logs in with OAuth2 too (XOAUTH2, OAUTHBEARER; SMTP through Dovecot) with an access
# token the test registered at the token service (token_service.py, TOKEN_PORT).
# DIR/servers.env then tells the tests the ports and files (shell syntax: KEY=VALUE lines).
# PLUMEROC_SERVERS_TLS=no starts Dovecot without TLS at all (no STARTTLS on offer): the benchmarks
# compare plain transfers with it.
# Runs as root: Dovecot starts its processes as its own users and owns the mail as uid 8.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
# start empties DIR: never a folder that holds anything else than these servers.
case "$(cd "$(dirname "$dir")" 2>/dev/null && pwd)/$(basename "$dir")" in
  / | /root | /home | /tmp | /work | //*) echo "refusing DIR $dir" >&2; exit 2 ;;
esac

mail_uid=8
mail_gid=8
tls=${PLUMEROC_SERVERS_TLS:-yes}

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

wait_ports_free() {
  local deadline=$((SECONDS + 15)) p busy
  while :; do
    busy=0
    for p in "$@"; do port_in_use "$p" && busy=1 && break; done
    [ $busy -eq 0 ] && return 0
    [ $SECONDS -ge $deadline ] && { echo "ports still in use: $*" >&2; return 1; }
    sleep 0.1
  done
}

wait_ports_open() {
  local deadline=$((SECONDS + 10)) p
  for p in "$@"; do
    until port_in_use "$p"; do
      [ $SECONDS -ge $deadline ] && return 1
      sleep 0.02
    done
  done
}

# A process that has ended but was not reaped (no init to do it in a container) counts as gone.
alive() { [ -n "$1" ] && [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat"; }

wait_gone() {
  local pid=$1 i
  for i in $(seq 200); do alive "$pid" || return 0; sleep 0.025; done
  kill -9 "$pid" 2>/dev/null || true
}

stop_servers() {
  local d=$1 dovecot_pid="" postfix_pid=""
  [ -f "$d/servers.env" ] || return 0
  # shellcheck disable=SC1091
  . "$d/servers.env"
  local token_pid=""
  dovecot_pid=$(cat "$d/dovecot/base/master.pid" 2>/dev/null || true)
  postfix_pid=$(tr -dc 0-9 <"$d/postfix-data/master.lock" 2>/dev/null || true)
  token_pid=$(cat "$d/token-service.pid" 2>/dev/null || true)
  alive "$dovecot_pid" && kill "$dovecot_pid" 2>/dev/null || true
  alive "$postfix_pid" && kill "$postfix_pid" 2>/dev/null || true
  alive "$token_pid" && kill "$token_pid" 2>/dev/null || true
  [ -n "$dovecot_pid" ] && wait_gone "$dovecot_pid"
  [ -n "$postfix_pid" ] && wait_gone "$postfix_pid"
  [ -n "$token_pid" ] && wait_gone "$token_pid"
  wait_ports_free "$POP3_PORT" "$POP3S_PORT" "$IMAP_PORT" "$IMAPS_PORT" "$LMTP_PORT" \
    "$SUBMISSION_PORT" "$SMTPS_PORT" "$SMTP_PORT" ${TOKEN_PORT:+"$TOKEN_PORT"}
}

# A base port whose nine ports are free; derived from DIR so that two build folders differ.
choose_ports() {
  local seed base i p free
  seed=$(printf '%s' "$dir" | cksum | cut -d' ' -f1)
  for i in $(seq 0 40); do
    base=$((30000 + ((seed / 10 + i * 37) % 3000) * 10))
    free=1
    for p in $(seq "$base" $((base + 8))); do port_in_use "$p" && { free=0; break; }; done
    [ $free -eq 1 ] && { echo "$base"; return 0; }
  done
  echo "no free ports" >&2
  return 1
}

start_servers() {
  "$root/scripts/setup.sh" --servers
  stop_servers "$dir" || true
  rm -rf "$dir"
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  chmod 755 "$dir"
  local base
  base=$(choose_ports)
  local ipv6=no addresses="127.0.0.1"
  if grep -q '^00000000000000000000000000000001 ' /proc/net/if_inet6 2>/dev/null; then
    ipv6=yes
    addresses="127.0.0.1, ::1"
  fi

  cat >"$dir/servers.env" <<EOF
SERVERS_DIR=$dir
POP3_PORT=$base
POP3S_PORT=$((base + 1))
IMAP_PORT=$((base + 2))
IMAPS_PORT=$((base + 3))
LMTP_PORT=$((base + 4))
SUBMISSION_PORT=$((base + 5))
SMTPS_PORT=$((base + 6))
SMTP_PORT=$((base + 7))
TOKEN_PORT=$((base + 8))
CERT_FILE=$dir/cert.pem
MAIL_DIR=$dir/mail
MAIL_DOMAIN=plumeroc.test
IPV6=$ipv6
EOF
  # shellcheck disable=SC1091
  . "$dir/servers.env"

  # A self-signed certificate for the name "localhost" only, so that a connection to 127.0.0.1
  # shows a host-name mismatch even when the tests trust the certificate as an authority.
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost" \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1
  chmod 644 "$dir/cert.pem"
  chmod 600 "$dir/key.pem"

  mkdir -p "$dir/mail" "$dir/dovecot/base" "$dir/dovecot/state" "$dir/postfix" "$dir/postfix-queue" "$dir/postfix-data"
  chown "$mail_uid:$mail_gid" "$dir/mail"
  # Postfix checks that its configuration folder holds only root's files, and wants its data
  # folder for itself; the queue it lays out on its first start.
  chown postfix "$dir/postfix-data"

  cat >"$dir/dovecot/dovecot.conf" <<EOF
base_dir = $dir/dovecot/base
state_dir = $dir/dovecot/state
log_path = $dir/dovecot.log
instance_name = plumeroc-test-$base
protocols = pop3 imap lmtp
listen = $addresses
ssl = $tls
ssl_cert = <$dir/cert.pem
ssl_key = <$dir/key.pem
disable_plaintext_auth = no
auth_mechanisms = plain login xoauth2 oauthbearer
auth_failure_delay = 0
auth_username_format = %Ln
first_valid_uid = $mail_uid
mail_location = maildir:~/Maildir
namespace inbox {
  inbox = yes
  separator = /
}
passdb {
  driver = static
  args = password=pw-%u
  mechanisms = plain login
}
# An access token is good when the token service says it is live and registered for this user.
passdb {
  driver = oauth2
  mechanisms = xoauth2 oauthbearer
  args = $dir/dovecot/oauth2.conf.ext
}
userdb {
  driver = static
  # Users whose name starts with "dotsep" see the hierarchy separated by "." instead of "/".
  args = uid=$mail_uid gid=$mail_gid home=$dir/mail/%u allow_all_users=yes namespace/inbox/separator=%{if;%Ln;*;dotsep*;.;/}
}
service anvil {
  # No login penalty after a wrong password: every wrong-password test would slow the next ones.
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
service pop3-login {
  inet_listener pop3 {
    port = $POP3_PORT
  }
  inet_listener pop3s {
    port = $POP3S_PORT
    ssl = $tls
  }
}
service imap-login {
  inet_listener imap {
    port = $IMAP_PORT
  }
  inet_listener imaps {
    port = $IMAPS_PORT
    ssl = $tls
  }
}
service lmtp {
  inet_listener lmtp {
    address = 127.0.0.1
    port = $LMTP_PORT
  }
}
service auth {
  unix_listener auth-client {
    mode = 0666
  }
}
pop3_uidl_format = %08Xu%08Xv
EOF

  cat >"$dir/dovecot/oauth2.conf.ext" <<EOF
introspection_mode = post
introspection_url = http://127.0.0.1:$TOKEN_PORT/introspect
force_introspection = yes
username_attribute = username
active_attribute = active
active_value = true
EOF

  cat >"$dir/postfix/main.cf" <<EOF
compatibility_level = 3.6
queue_directory = $dir/postfix-queue
data_directory = $dir/postfix-data
maillog_file = $dir/postfix.log
maillog_file_prefixes = $dir
myhostname = mail.plumeroc.test
mydomain = plumeroc.test
myorigin = plumeroc.test
mydestination =
inet_interfaces = 127.0.0.1
inet_protocols = ipv4
mynetworks = 127.0.0.0/8
alias_maps =
alias_database =
local_recipient_maps =
relayhost =
virtual_alias_domains =
virtual_mailbox_domains = plumeroc.test
virtual_transport = lmtp:inet:127.0.0.1:$LMTP_PORT
smtp_dns_support_level = disabled
lmtp_host_lookup = native
smtpd_peername_lookup = no
smtpd_banner = \$myhostname ESMTP
biff = no
smtputf8_enable = no
smtpd_tls_cert_file = $dir/cert.pem
smtpd_tls_key_file = $dir/key.pem
smtpd_tls_security_level = may
smtpd_sasl_type = dovecot
smtpd_sasl_path = $dir/dovecot/base/auth-client
smtpd_relay_restrictions = permit_sasl_authenticated, permit_mynetworks, reject_unauth_destination
smtpd_recipient_restrictions = permit_sasl_authenticated, reject_unauth_destination
EOF

  cat >"$dir/postfix/master.cf" <<EOF
127.0.0.1:$SUBMISSION_PORT inet n - n - - smtpd
  -o smtpd_tls_security_level=encrypt
  -o smtpd_sasl_auth_enable=yes
  -o smtpd_tls_auth_only=yes
  -o smtpd_client_restrictions=permit_sasl_authenticated,reject
  -o smtpd_relay_restrictions=permit_sasl_authenticated,reject
127.0.0.1:$SMTPS_PORT inet n - n - - smtpd
  -o smtpd_tls_wrappermode=yes
  -o smtpd_sasl_auth_enable=yes
  -o smtpd_client_restrictions=permit_sasl_authenticated,reject
  -o smtpd_relay_restrictions=permit_sasl_authenticated,reject
127.0.0.1:$SMTP_PORT inet n - n - - smtpd
  -o smtpd_tls_security_level=none
  -o smtpd_sasl_auth_enable=no
pickup    unix  n       -       n       60      1       pickup
cleanup   unix  n       -       n       -       0       cleanup
qmgr      unix  n       -       n       300     1       qmgr
tlsmgr    unix  -       -       n       1000?   1       tlsmgr
rewrite   unix  -       -       n       -       -       trivial-rewrite
bounce    unix  -       -       n       -       0       bounce
defer     unix  -       -       n       -       0       bounce
trace     unix  -       -       n       -       0       bounce
verify    unix  -       -       n       -       1       verify
flush     unix  n       -       n       1000?   0       flush
proxymap  unix  -       -       n       -       -       proxymap
proxywrite unix -       -       n       -       1       proxymap
smtp      unix  -       -       n       -       -       smtp
relay     unix  -       -       n       -       -       smtp
showq     unix  n       -       n       -       -       showq
error     unix  -       -       n       -       -       error
retry     unix  -       -       n       -       -       error
discard   unix  -       -       n       -       -       discard
lmtp      unix  -       -       n       -       -       lmtp
anvil     unix  -       -       n       -       1       anvil
scache    unix  -       -       n       -       1       scache
postlog   unix-dgram n  -       n       -       1       postlogd
EOF
  # Postfix ignores configuration files younger than 2 seconds.
  touch -d '-10 seconds' "$dir/postfix/main.cf" "$dir/postfix/master.cf"

  # The daemons keep their output: send it to files, never to the caller's pipes. The token
  # service leaves this script's session so that it outlives it like the daemons.
  setsid python3 "$here/token_service.py" "$TOKEN_PORT" >"$dir/token-service.log" 2>&1 </dev/null &
  echo $! >"$dir/token-service.pid"
  if ! dovecot -c "$dir/dovecot/dovecot.conf" >"$dir/dovecot.out" 2>&1 </dev/null; then
    cat "$dir/dovecot.out" "$dir/dovecot.log" >&2 2>/dev/null || true
    return 1
  fi
  if ! postfix -c "$dir/postfix" start >"$dir/postfix.out" 2>&1 </dev/null; then
    cat "$dir/postfix.out" "$dir/postfix.log" >&2 2>/dev/null || true
    stop_servers "$dir" || true
    return 1
  fi
  if ! wait_ports_open "$POP3_PORT" "$POP3S_PORT" "$IMAP_PORT" "$IMAPS_PORT" "$LMTP_PORT" \
       "$SUBMISSION_PORT" "$SMTPS_PORT" "$SMTP_PORT" "$TOKEN_PORT"; then
    echo "servers did not open their ports" >&2
    cat "$dir/dovecot.log" "$dir/postfix.log" "$dir/token-service.log" >&2 2>/dev/null || true
    stop_servers "$dir" || true
    return 1
  fi
  echo "servers started in $dir (ports $base-$((base + 8)))"
}

case "$cmd" in
  start) start_servers ;;
  stop) stop_servers "$dir" ;;
  *) echo "unknown command $cmd" >&2; exit 2 ;;
esac
