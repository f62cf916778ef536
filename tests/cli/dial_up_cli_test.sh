#!/usr/bin/env bash
# plumeroc-cli connections / connect / disconnect, first where the system bus cannot be reached,
# against an nmcli of our own first in PATH: "Box" and "Modem 56k" exist, "Modem 56k" comes up,
# "Panne" never does; without nmcli the list is empty. Then against the fake NetworkManager given
# ($2) on a bus of the test's own.
set -u
cli=$(realpath "$1")
fake_network_manager=$2
. "$(dirname "$0")/cli_check.sh"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p"; done; rm -rf "$PLUMEROC_HOME" "$work"' EXIT
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/no-bus
cat >"$work/nmcli" <<EOS
#!/bin/sh
echo "\$@" >> "$work/args"
case "\$*" in
  *--active*) [ -f "$work/up" ] && cat "$work/up"; exit 0;;
  *'connection show'*) printf 'Box\nModem 56k\nPanne\n'; exit 0;;
  *'connection down'*) rm -f "$work/up"; exit 0;;
esac
prev=
for a; do
  [ "\$prev" = id ] && name="\$a"
  [ "\$prev" = passwd-file ] && cat "\$a" > "$work/secrets"
  prev="\$a"
done
case "\$name" in Panne) echo 'Error: Connection activation failed: No carrier'; exit 4;; esac
echo "\$name" > "$work/up"
exit 0
EOS
chmod +x "$work/nmcli"
export PATH="$work:$PATH"

check "list" "$(printf '0\tBox\t*\n1\tModem 56k\n2\tPanne')" "$("$cli" connections)"
"$cli" config set PLUS RASC 1 >/dev/null
"$cli" config set RAS PASS 's3crét' >/dev/null
check "chosen" "$(printf '0\tBox\n1\tModem 56k\t*\n2\tPanne')" "$("$cli" connections)"
data=$(ls -d "$PLUMEROC_HOME"/*/)
check "password scrambled at rest" "" "$(grep -a 's3cr' "$data/conf.ini")"

out=$("$cli" connect 2>&1)
check "connect" "0 Appel de l'ordinateur distant...
Connecting Device
Connected
Connecté à internet" "$? $out"
check "password by file" "gsm.password:s3crét" "$(head -1 "$work/secrets")"
check "password not on the command line" "" "$(grep 's3cr' "$work/args")"
out=$("$cli" connect 2>&1)
check "already" "0 Déjà connecté" "$? $out"

out=$("$cli" connect Panne 2>&1)
check "failed" "1 Appel de l'ordinateur distant...
Connecting Device
Disconnected
Error: Connection activation failed: No carrier
Déconnecté d'internet
Connexion impossible : Panne" "$? $out"
out=$("$cli" connect 'Nulle part' 2>&1)
check "unknown" "1 Connexion inconnue : Nulle part" "$? $out"

out=$("$cli" disconnect 2>&1)
check "disconnect" "0 Déconnexion" "$? $out"
check "down" "connection down id Modem 56k" "$(grep down "$work/args")"

# No NetworkManager: nothing to list, nothing chosen.
rm "$work/nmcli"
out=$(PATH="$work" "$cli" connections 2>&1)
check "no nmcli" "0 " "$? $out"
out=$(PATH="$work" "$cli" connect 2>&1)
check "no nmcli connect" "1 Aucune connexion choisie (plumeroc-cli connections les donne)" "$? $out"

# NetworkManager on the system bus; nmcli is out of reach.
export DBUS_SYSTEM_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 \
  --address="unix:path=$work/bus" 3>"$work/bus.pid" 2>/dev/null)
pids+=("$(cat "$work/bus.pid")")
/usr/bin/python3 "$fake_network_manager" "$DBUS_SYSTEM_BUS_ADDRESS" "$work/calls" >"$work/nm.out" &
pids+=($!)
for _ in $(seq 100); do grep -q ready "$work/nm.out" && break; sleep 0.1; done
check "bus list" "$(printf '0\tBox\n1\tModem\t*\n2\tPanne\n3\tCafé')" "$(PATH="$work" "$cli" connections)"
out=$(PATH="$work" "$cli" connect 2>&1)
check "bus connect" "0 Appel de l'ordinateur distant...|Connected|Connecté à internet" \
  "$? $(sed -n '1p' <<<"$out")|$(tail -2 <<<"$out" | paste -sd'|')"
check "bus password by the agent" "secrets s3crét" "$(grep secrets "$work/calls")"
out=$(PATH="$work" "$cli" connect Panne 2>&1)
check "bus failed" "1 Identification refusée|Déconnecté d'internet|Connexion impossible : Panne" \
  "$? $(tail -3 <<<"$out" | paste -sd'|')"
out=$(PATH="$work" "$cli" disconnect 2>&1)
check "bus disconnect" "0 Déconnexion|deactivate Modem" "$? $out|$(grep deactivate "$work/calls")"
finish
