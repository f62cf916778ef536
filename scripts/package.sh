#!/usr/bin/env bash
# Builds the Debian package of the program and checks it (lintian without errors, the AppStream
# metainfo and the desktop entries validated):
#   scripts/package.sh [--build DIR] [OUTPUT_FOLDER]
# By default the optimised build of run.sh (build/release) is made and packaged into
# build/package/; --build packages a build folder as it stands (the tests package their own).
set -euo pipefail
cd "$(dirname "$0")/.."
build=
if [ "${1:-}" = "--build" ]; then
  build=$2
  shift 2
fi
out=$(realpath -m "${1:-build/package}")
./scripts/setup.sh
if [ -z "$build" ]; then
  build=build/release
  ./scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMEROC_TESTS=OFF >/dev/null
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/root
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null

version=$(sed -n 's/^project(Plumeroc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
doc=$root/usr/share/doc/plumeroc
install -d "$doc"
printf 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nUpstream-Name: Plumeroc\n\nFiles: *\nCopyright: 2026 Plumeroc\nLicense: proprietary\n All rights reserved.\n' >"$doc/copyright"
printf 'plumeroc (%s) unstable; urgency=medium\n\n  * Paquet du programme.\n\n -- Plumeroc <paquet@plumeroc.invalid>  %s\n' \
  "$version" "$(date -R -d @"${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}")" |
  gzip -9n >"$doc/changelog.gz"

# The libraries the programs need, as Debian names them.
mkdir -p "$stage/debian"
printf 'Source: plumeroc\n\nPackage: plumeroc\nArchitecture: any\n' >"$stage/debian/control"
binaries=()
for f in "$root"/usr/bin/* "$root"/usr/lib/*/plumeroc/*.so "$root"/usr/lib/plumeroc/*.so; do
  [ -f "$f" ] && binaries+=("$f")
done
depends=$(cd "$stage" && dpkg-shlibdeps -O -l"$(dirname "$(ls "$root"/usr/lib/*/plumeroc/libShellVlx.so "$root"/usr/lib/plumeroc/libShellVlx.so 2>/dev/null | head -1)")" \
  -e"${binaries[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

install -d "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<EOC
Package: plumeroc
Version: $version
Architecture: $arch
Maintainer: Plumeroc <paquet@plumeroc.invalid>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Recommends: network-manager, xdg-utils
Section: mail
Priority: optional
Homepage: https://plumeroc.invalid/
Description: logiciel de messagerie en français
 Plumeroc relève plusieurs comptes POP3 et IMAP, écarte les messages
 indésirables, range les messages dans un magasin local et les envoie par
 SMTP. Il comprend plumeroc-cli, son compagnon en ligne de commande, et
 l'entrée « Envoyer par e-mail » des gestionnaires de fichiers.
EOC
(cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"

mkdir -p "$out"
deb=$out/plumeroc_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null

appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null
desktop-file-validate "$root"/usr/share/applications/*.desktop
lintian --fail-on error --tag-display-limit 0 "$deb" >&2
echo "$deb"
