#!/usr/bin/env bash
# Runs a window test on a bare X server that has a tray (trayer docked in Xvfb):
#   with_tray.sh PROGRAM [ARGUMENTS...]
# Nothing of the desktop the suite is started from reaches in: the GTK modules it lists are built
# for its GTK (trayer is GTK 2, and a GTK 3 module stops it at start-up) and would load foreign
# code into the test, and a tray on its session bus would take the test's icon.
set -euo pipefail
unset GTK_MODULES GTK3_MODULES GTK_PATH DBUS_SESSION_BUS_ADDRESS XAUTHORITY

work=$(mktemp -d)
started=()
trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT

fail() {
  echo "with_tray: $1" >&2
  cat "$2" >&2
  exit 1
}
# ready PID LOG NAME COMMAND...: waits up to 10 s for COMMAND to succeed while PID runs.
ready() {
  local pid=$1 log=$2 name=$3
  shift 3
  for _ in $(seq 100); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "$name did not start:" "$log"
    sleep 0.1
  done
  fail "$name not ready after 10 s:" "$log"
}
trayUp() { xwininfo -root -tree 2>/dev/null | grep -q '("panel" "trayer")'; }

# Xvfb on the first free display from :90. Its lock file makes taking a display atomic, and one
# that another run took in the meantime only sends this one on to the next (xvfb-run -a checks
# once, then loses such races). Xvfb signals readiness (USR1) to a parent that ignores it; it never
# resets, as it would when its last client leaves (the tray check's), refusing trayer meanwhile.
up=no
trap 'up=yes' USR1
for display in $(seq 90 189); do
  (trap '' USR1; exec Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset) 2>"$work/xvfb.log" &
  xvfb=$!
  while [ $up = no ] && kill -0 $xvfb 2>/dev/null; do sleep 0.05; done
  [ $up = yes ] && break
done
[ $up = yes ] || fail "no free display for Xvfb:" "$work/xvfb.log"
started+=($xvfb)
export DISPLAY=":$display"

# trayer gets the display and nothing else of this environment; the test starts once its panel
# is on screen.
env -i DISPLAY="$DISPLAY" PATH="$PATH" \
  trayer --edge bottom --align right --widthtype pixel --width 100 --height 24 >"$work/trayer.log" 2>&1 &
started+=($!)
ready $! "$work/trayer.log" trayer trayUp

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
if [ $status -ne 0 ] && [ -s "$work/trayer.log" ]; then
  echo "with_tray: trayer said:" >&2
  cat "$work/trayer.log" >&2
fi
exit $status
