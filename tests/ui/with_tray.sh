#!/usr/bin/env bash
# Runs a window test on a bare X server that has a tray (trayer docked in Xvfb):
#   with_tray.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  trayer --edge bottom --align right --widthtype pixel --width 100 --height 24 &
  tray=$!
  QT_QPA_PLATFORM=xcb "$@"; status=$?
  kill $tray 2>/dev/null
  exit $status' with_tray "$@"
