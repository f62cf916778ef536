#!/usr/bin/env bash
# Runs a window test on a bare X server that has a tray (trayer docked in Xvfb):
#   with_tray.sh PROGRAM [ARGUMENTS...]
# Nothing of the desktop the suite is started from reaches in: the GTK modules it lists are built
# for its GTK (trayer is GTK 2, and a GTK 3 module stops it at start-up) and would load foreign
# code into the test, and a tray on its session bus would take the test's icon.
set -euo pipefail
if [ "${1:-}" != --on-display ]; then
  unset GTK_MODULES GTK3_MODULES GTK_PATH DBUS_SESSION_BUS_ADDRESS
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display "$@"
fi
shift

log=$(mktemp)
# trayer gets the display and nothing else of this environment.
env -i DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" PATH="$PATH" \
  trayer --edge bottom --align right --widthtype pixel --width 100 --height 24 >"$log" 2>&1 &
tray=$!
trap 'kill $tray 2>/dev/null; rm -f "$log"' EXIT

# The test starts once trayer's panel is on screen; when trayer ends first, its output says why.
up=no
for _ in $(seq 100); do
  if ! kill -0 $tray 2>/dev/null; then
    echo "with_tray: trayer did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  if xwininfo -root -tree 2>/dev/null | grep -q '("panel" "trayer")'; then up=yes; break; fi
  sleep 0.1
done
if [ $up = no ]; then
  echo "with_tray: no tray on the display after 10 s:" >&2
  cat "$log" >&2
  exit 1
fi

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
if [ $status -ne 0 ] && [ -s "$log" ]; then
  echo "with_tray: trayer said:" >&2
  cat "$log" >&2
fi
exit $status
