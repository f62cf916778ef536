#!/usr/bin/env bash
# plumeroc-cli shell install-actions against a throw-away home: the four file managers get the
# action running the shellvlx given, the user's own Thunar action stays, a second run changes
# nothing; without shellvlx nothing is written.
set -u
cli=$(realpath "$1")
shellvlx=$(realpath "$2")
. "$(dirname "$0")/cli_check.sh"
home=$(mktemp -d)
trap 'rm -rf "$PLUMEROC_HOME" "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
mkdir -p "$XDG_CONFIG_HOME/Thunar"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<actions>\n<action><name>Mien</name><unique-id>1-1</unique-id><command>gimp %%f</command></action>\n</actions>\n' \
  >"$XDG_CONFIG_HOME/Thunar/uca.xml"

out=$(PATH=/usr/bin:/bin "$cli" shell install-actions 2>&1)
check "no command" "1 La commande shellvlx est introuvable (ni à côté du programme ni dans PATH)" "$? $out"
check "nothing written" "" "$(ls "$XDG_DATA_HOME" 2>/dev/null)"

export PATH="$(dirname "$shellvlx"):$PATH"
out=$("$cli" shell install-actions 2>&1)
check "installed" "0 $XDG_DATA_HOME/nautilus/scripts/Envoyer par e-mail
$XDG_DATA_HOME/nemo/actions/plumeroc-send-by-mail.nemo_action
$XDG_DATA_HOME/kio/servicemenus/plumeroc-send-by-mail.desktop
$XDG_CONFIG_HOME/Thunar/uca.xml" "$? $out"
uca=$XDG_CONFIG_HOME/Thunar/uca.xml
check "own action kept" "1" "$(grep -c '<command>gimp %f</command>' "$uca")"
check "ours added" "1" "$(grep -c "<command>'$shellvlx' %F</command>" "$uca")"
check "nemo" "Exec=\"$shellvlx\" %F" "$(grep '^Exec=' "$XDG_DATA_HOME/nemo/actions/plumeroc-send-by-mail.nemo_action")"
out=$("$cli" shell install-actions 2>&1)
check "again" "0 Les actions sont déjà en place" "$? $out"
check "still once" "1" "$(grep -c 'plumeroc-send-by-mail' "$uca")"
finish
