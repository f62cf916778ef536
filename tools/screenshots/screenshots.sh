#!/usr/bin/env bash
# Starts the program under Xvfb (with a tray from trayer) on a prepared program directory with two
# accounts and stored messages, and saves PNG screenshots of the main window (an account tab, the
# server listing), the settings window's account page, the configuration wizard (its tasks, an
# import page, the notification page), the MIME import window with message files dropped on it,
# the new-mail pop-up, the reading window
# on a stored sample message (sample_message.eml) and the compose window answering it, each at the
# size it opens with, on a 1366x768 screen (the commonest laptop screen); a window that does not
# fit on the screen makes the run fail:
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
               "SMTP Serveur smtp.exemple.fr" "SMTP Nom Anne Martin" "SMTP Email anne.martin@exemple.fr" \
               "PLUS BARRE 1" "PLUS LISTVIEW 1"; do
  read -r section key value <<<"$setting"
  "$cli" config set "$section" "$key" "$value" >/dev/null
done

# Stored messages: four in Anne's account; the sample message and one more in a user folder.
mail=$home/mail
mkdir -p "$mail"
message() {  # FILE DATE FROM SUBJECT [EXTRA-HEADER]
  printf 'From: %s\r\nTo: Anne Martin <anne.martin@exemple.fr>\r\nSubject: %s\r\nDate: %s\r\nMessage-ID: <%s@exemple.fr>\r\n%bMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\nBonjour Anne,\r\n\r\nÀ bientôt.\r\n' \
    "$3" "$4" "$2" "$(basename "$1" .eml)" "${5:-}" >"$1"
}
message "$mail/m1.eml" "Mon, 7 Dec 2026 09:14:00 +0100" "Paul Durand <paul@exemple.fr>" "=?UTF-8?Q?R=C3=A9union_de_l'=C3=A9quipe?="
message "$mail/m2.eml" "Tue, 8 Dec 2026 17:42:10 +0100" "Banque Populaire <info@banque.fr>" \
  "=?UTF-8?Q?Votre_relev=C3=A9_de_d=C3=A9cembre?=" \
  'X-Priority: 1\r\n'
message "$mail/m3.eml" "Wed, 9 Dec 2026 11:03:55 +0100" "Marie <marie@exemple.fr>" "=?ISO-8859-1?Q?Photos_de_l'=E9t=E9?=" \
  'X-Priority: 5\r\n'
message "$mail/m4.eml" "Thu, 10 Dec 2026 08:30:00 +0100" "Librairie <commandes@livres.fr>" "=?UTF-8?Q?Commande_exp=C3=A9di=C3=A9e?="
message "$mail/m5.eml" "Fri, 4 Dec 2026 16:20:00 +0100" "Atelier Bois <contact@bois.fr>" "=?UTF-8?Q?Facture_n=C2=B0_2026-114?="
"$cli" import-eml --folder popRexempleRfranneRmartin "$mail"/m[1-4].eml >/dev/null
# The message the reading window shows, stored as the program stores mail.
stored=$("$cli" import-eml --folder Import tools/screenshots/sample_message.eml "$mail/m5.eml")
export PLUMEROC_SCREENSHOT_MESSAGE=${stored%%$'\n'*}
# The message files the MIME import window shows dropped on its list.
export PLUMEROC_SCREENSHOT_MAIL_DIR=$mail
# A file the compose window lists as an attachment.
export PLUMEROC_SCREENSHOT_ATTACHMENT=$home/programme-jeudi.pdf
printf '%%PDF-1.4\n%% programme\n' >"$PLUMEROC_SCREENSHOT_ATTACHMENT"
# The web view's sandbox cannot start as root; a user's own run keeps it.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

mkdir -p "$out"
rm -f "$out"/*.png
# trayer gives the bare X server a tray; the program finds it when it starts.
xvfb-run -a -s "-screen 0 1366x768x24" sh -c '
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 26 --transparent false &
  tray=$!
  "$0" "$1"; status=$?
  kill $tray 2>/dev/null
  exit $status' "$bin/tools/screenshots/plumeroc-screenshots" "$out"
