# The fake OAuth2 provider "Essai" of the command-line tests and their scratch data folder.
# Sourced once `server` (the fake authorization server) is set; sets `work` (removed at the end with
# the processes of `pids`), `dir` (the data folder, with no desktop session, so that the tokens go
# to its file) and `fail`.
# start_provider AUTHORITY [ARGS…]: its certificate made and trusted (with AUTHORITY, a file of
#   other authorities, when not empty), the server started with ARGS; sets `base`.
# write_providers IMAP POP3 SMTP: the data folder's oauth2.ini naming it, each "host:port:TLS".
# browse [deny]: waits for the address the command prints into $work/out and opens it as the
#   browser would.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
unset DBUS_SESSION_BUS_ADDRESS
export PLUMEROC_HOME=$work/home XDG_RUNTIME_DIR=$work/no-runtime TZ=UTC0
fail() { echo "FAIL: $*" >&2; exit 1; }
dir=$PLUMEROC_HOME/$(id -un | sed 's/[^A-Za-z0-9]/R/g')
mkdir -p "$dir"

start_provider() {
  local extra=$1
  shift
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost \
    -addext subjectAltName=DNS:localhost -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
  # The program trusts the test's authority through OpenSSL's own variable, as the browser does.
  cat "$work/cert.pem" ${extra:+"$extra"} >"$work/authorities.pem"
  export SSL_CERT_FILE=$work/authorities.pem
  python3 "$server" "$work/cert.pem" "$work/key.pem" "$@" >"$work/port" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
  base=https://localhost:$(cat "$work/port")
}

write_providers() {
  printf '[Essai]\r\nAuthorizationEndpoint=%s/authorize\r\nTokenEndpoint=%s/token\r\nScopes=mail\r\nClientId=plumeroc-test\r\nIMAP=%s\r\nPOP3=%s\r\nSMTP=%s\r\n' \
    "$base" "$base" "$1" "$2" "$3" >"$dir/oauth2.ini"
}

browse() {
  for _ in $(seq 200); do grep -q '^https://' "$work/out" 2>/dev/null && break; sleep 0.05; done
  local url
  url=$(grep '^https://' "$work/out") || true
  [ -n "$url" ] || fail "no authorization address printed"
  [ "${1:-}" = deny ] && url="$url&deny=1"
  python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=20).read()' "$url" || true
}
