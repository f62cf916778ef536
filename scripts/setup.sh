#!/usr/bin/env bash
# Installs the Debian packages the build and the test suite need; only what is missing,
# without questions. Safe to run again and again.
#   scripts/setup.sh            the build, the tests and the tools (Qt 6; Xvfb, fonts and a tray
#                               for the window tests and the screenshots;
#                               D-Bus and GNOME Keyring, the Secret Service of the token store test)
#   scripts/setup.sh --servers  the mail servers the integration tests start (tests/servers/)
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libdeflate-dev
  libssl-dev openssl ca-certificates libgcrypt20-dev libsystemd-dev
  dbus-daemon python3-dbus python3-gi
  libcpp-httplib-dev libsecret-1-dev
  python3
  qt6-base-dev qt6-multimedia-dev qt6-webengine-dev libqscintilla2-qt6-dev qt6-translations-l10n
  xvfb xauth fonts-dejavu-core libgl1-mesa-dri trayer x11-utils
  xdg-utils shared-mime-info desktop-file-utils appstream dpkg-dev fakeroot lintian
  dbus gnome-keyring
  chromium chromium-driver python3-selenium
)
# Started by the tests only, on loopback, with their own configuration; never as system services.
server_packages=(
  dovecot-core dovecot-pop3d dovecot-imapd dovecot-lmtpd postfix
)

servers=no
[ "${1:-}" = "--servers" ] && { servers=yes; packages=("${server_packages[@]}"); }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
if [ $servers = yes ]; then
  # Postfix asks what kind of mail system this is: none, the tests bring their own configuration.
  echo "postfix postfix/main_mailer_type select No configuration" | "${sudo_cmd[@]}" debconf-set-selections
  # Keep the packages from starting system-wide daemons on the standard ports while installing.
  policy=/usr/sbin/policy-rc.d
  if [ ! -e $policy ]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee $policy >/dev/null
    "${sudo_cmd[@]}" chmod 755 $policy
    trap '"${sudo_cmd[@]}" rm -f '"$policy" EXIT
  fi
fi
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
