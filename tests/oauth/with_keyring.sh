#!/bin/sh
# Runs a command on a session bus of its own whose Secret Service is gnome-keyring, started
# headless with an unlocked login keyring in a throw-away home. Exit 77 (skipped) without them.
command -v dbus-run-session >/dev/null 2>&1 && command -v gnome-keyring-daemon >/dev/null 2>&1 || exit 77
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
# The test must then find the Secret Service, not skip.
PLUMEROC_SECRET_SERVICE=required HOME=$home XDG_RUNTIME_DIR=$home XDG_DATA_HOME=$home/.local/share \
  dbus-run-session -- sh -c 'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 ||
    exit 77; exec "$@"' sh "$@"
