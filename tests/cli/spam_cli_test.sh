#!/usr/bin/env bash
# plumeroc-cli spam: antispam.dat and Whitelist.ovt as the anti-spam window writes them.
set -u
cli=$1
. "$(dirname "$0")/cli_check.sh"

"$cli" spam block-sender viagra && "$cli" spam block-sender casino && "$cli" spam block-title 'Été'
check "add exit" 0 $?
"$cli" spam whitelist 'ami@exemple.fr'
data=$(ls -d "$PLUMEROC_HOME"/*/)
# Newest entry at the top; senders first, then titles; É is the cp1252 byte 0xC9.
check "antispam.dat bytes" "$(printf '\001casino\000\001viagra\000\002\311t\351\000' | od -An -tx1)" \
  "$(od -An -tx1 "$data/antispam.dat")"
check "Whitelist.ovt bytes" "$(printf 'ami@exemple.fr\r\n' | od -An -tx1)" "$(od -An -tx1 "$data/Whitelist.ovt")"
check "list" "$(printf 'sender\tcasino\nsender\tviagra\ntitle\tÉté\nwhitelist\tami@exemple.fr')" "$("$cli" spam list)"

"$cli" spam block-title '   ' 2>/dev/null
check "blank refused" 1 $?
"$cli" spam whitelist 2>/dev/null
check "missing text" 2 $?

# A whitelist whose antispam.dat is gone is still read, and kept by the next save.
rm "$data/antispam.dat"
"$cli" spam block-sender loterie
check "whitelist kept" "$(printf 'sender\tloterie\nwhitelist\tami@exemple.fr')" "$("$cli" spam list)"

finish
