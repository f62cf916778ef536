#!/usr/bin/env bash
# plumeroc-cli agenda: calendar.dat notes, one per day, texts of several lines.
set -u
cli=$1
. "$(dirname "$0")/cli_check.sh"

"$cli" agenda add 25/12/2026 Noël "$(printf 'Ligne 1\nLigne 2\nLigne 3')"
check "add exit" 0 $?
data=$(ls -d "$PLUMEROC_HOME"/*/)
check "calendar.dat bytes" "$(printf '25/12/2026Ligne 1\r\nLigne 2\r\nLigne 3\000No\353l\000' | od -An -tx1)" \
  "$(od -An -tx1 "$data/calendar.dat")"
"$cli" agenda add 31/12/2026 Réveillon ''
"$cli" agenda add 25/12/2026 'Noël en famille' 'Chez Paul'
check "list" "$(printf '25/12/2026\tNoël en famille\n\tChez Paul\n31/12/2026\tRéveillon')" "$("$cli" agenda list)"

"$cli" agenda remove 25/12/2026
check "remove exit" 0 $?
check "removed" "$(printf '31/12/2026\tRéveillon')" "$("$cli" agenda list)"
"$cli" agenda remove 25/12/2026 2>/dev/null
check "no note that day" 1 $?

"$cli" agenda add 1/2/2026 t x 2>/dev/null
check "short date refused" 1 $?
"$cli" agenda add 31/02/2026 t x 2>/dev/null
check "impossible date refused" 1 $?
"$cli" agenda add 01/02/2026 t 2>/dev/null
check "missing text" 2 $?

finish
