#!/usr/bin/env bash
# Starts the program under Xvfb (with a tray from trayer) on a prepared program directory with two
# accounts, and saves PNG screenshots of the main window, the settings window's account page, the
# new-mail pop-up, the reading window on a stored sample message (sample_message.eml) and the
# compose window answering it:
#   tools/screenshots/screenshots.sh [OUTPUT_DIR]   (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-build/screenshots}")
./scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMEROC_TESTS=OFF >/dev/null
bin=$PWD/build/release

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export PLUMEROC_HOME=$home
unset QT_QPA_PLATFORM
cli=$bin/src/cli/plumeroc-cli
printf 'motdepasse' | "$cli" accounts add --server pop.exemple.fr --user anne.martin --password - --name "Anne (maison)" >/dev/null
printf 'motdepasse' | "$cli" accounts add --server imap.exemple.fr --port 993 --user paul --password - \
  --name "Paul (bureau)" --imap --ssl >/dev/null
for setting in "NOTIF POPUP 1" "NOTIF Systray 1" "GENERAL RECOIS 10" "GENERAL ENVOIE 15" \
               "SMTP Serveur smtp.exemple.fr" "SMTP Nom Anne Martin" "SMTP Email anne.martin@exemple.fr"; do
  read -r section key value <<<"$setting"
  "$cli" config set "$section" "$key" "$value" >/dev/null
done

# A file the compose window lists as an attachment.
export PLUMEROC_SCREENSHOT_ATTACHMENT=$home/programme-jeudi.pdf
printf '%%PDF-1.4\n%% programme\n' >"$PLUMEROC_SCREENSHOT_ATTACHMENT"

# The message the reading window shows, stored as the program stores mail.
export PLUMEROC_SCREENSHOT_MESSAGE=$("$cli" import-eml --folder Import tools/screenshots/sample_message.eml | head -n 1)
# The web view's sandbox cannot start as root; a user's own run keeps it.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

mkdir -p "$out"
rm -f "$out"/*.png
# trayer gives the bare X server a tray; the program finds it when it starts.
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 26 --transparent false &
  tray=$!
  "$0" "$1"; status=$?
  kill $tray 2>/dev/null
  exit $status' "$bin/tools/screenshots/plumeroc-screenshots" "$out"
