#!/usr/bin/env bash
# The Debian package of a build folder: made and checked by scripts/package.sh (lintian without
# errors, AppStream, desktop entries), then installed by dpkg into a throw-away root, where the
# programs run and every installed file is where the desktop looks for it.
#   package_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$1
build_dir=$2
. "$source_dir/tests/cli/cli_check.sh"
work=$(mktemp -d)
trap 'rm -rf "$PLUMEROC_HOME" "$work"' EXIT

deb=$("$source_dir/scripts/package.sh" --build "$build_dir" "$work/out" 2>"$work/checks")
check "package made and checked" "0" "$?"
[ -f "$deb" ] || { cat "$work/checks"; finish; exit 1; }
check "no lintian error" "" "$(grep '^E:' "$work/checks")"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg" 2>&1
check "installed" "0" "$?"
check "known to dpkg" "install ok installed" "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' plumeroc)"

"$root/usr/bin/plumeroc-cli" help >"$work/help"
check "plumeroc-cli help" "0" "$?"
check "help lists the connections" "1" "$(grep -c '^  connections$' "$work/help")"
# The command finds its library in the package's own folder, wherever the root is.
"$root/usr/bin/shellvlx" >/dev/null 2>"$work/usage"
check "shellvlx runs" "2 Usage: shellvlx FILE..." "$? $(cat "$work/usage")"

lib=$(cd "$root" && ls usr/lib/*/plumeroc/libShellVlx.so 2>/dev/null || ls usr/lib/plumeroc/libShellVlx.so)
for f in usr/bin/plumeroc usr/bin/plumeroc-cli usr/bin/shellvlx "$lib" \
  usr/share/applications/plumeroc.desktop usr/share/applications/plumeroc-message.desktop \
  usr/share/mime/packages/plumeroc.xml usr/share/icons/hicolor/scalable/apps/plumeroc.svg \
  usr/share/metainfo/fr.plumeroc.Plumeroc.metainfo.xml usr/share/kio/servicemenus/plumeroc-send-by-mail.desktop \
  usr/share/nemo/actions/plumeroc-send-by-mail.nemo_action "usr/share/plumeroc/nautilus-scripts/Envoyer par e-mail" \
  usr/share/plumeroc/thunar/thunar-uca.xml usr/share/doc/plumeroc/copyright; do
  check "installed $f" "yes" "$([ -f "$root/$f" ] && echo yes)"
done
check "mailto handler" "1" "$(grep -c '^MimeType=x-scheme-handler/mailto;$' "$root/usr/share/applications/plumeroc.desktop")"
check "message type handler" "1" \
  "$(grep -c '^MimeType=application/x-plumeroc-message;$' "$root/usr/share/applications/plumeroc-message.desktop")"
check "the C interface exported" "shellvlx_help_text shellvlx_menu_caption shellvlx_request shellvlx_send_files" \
  "$(nm -D --defined-only "$root/$lib" | awk '$2 == "T" {print $3}' | grep '^shellvlx_' | sort | tr '\n' ' ' | sed 's/ $//')"
finish
