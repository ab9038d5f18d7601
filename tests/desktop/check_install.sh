#!/usr/bin/env bash
# Installs the built tree into a scratch prefix and checks the layout a
# desktop expects: the program, the menu entry and the AppStream metadata
# (both passing their validators), the icon in the hicolor theme.
#   check_install.sh BUILD_DIR SCRATCH APP_ID VERSION SOURCE_DIR
set -euo pipefail
build=$1 root=$2 id=$3 version=$4 source=$5
rm -rf "$root"
cmake --install "$build" --prefix "$root/usr" >/dev/null
cd "$root/usr"

missing=0
expect() { [ -s "$1" ] || { echo "FAIL: not installed: $1"; missing=1; }; }
expect bin/pelmora-quick-tools
expect "share/applications/$id.desktop"
expect "share/metainfo/$id.metainfo.xml"
expect "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
  png="share/icons/hicolor/${size}x${size}/apps/$id.png"
  expect "$png"
  if [ -s "$png" ] && ! file "$png" | grep -q "PNG image data, $size x $size,"; then
    echo "FAIL: $png is not a $size x $size PNG: $(file -b "$png")"; missing=1
  fi
done
expect share/doc/pelmora-quick-tools/copyright
expect share/doc/pelmora-quick-tools/changelog.gz
expect share/man/man1/pelmora-quick-tools.1.gz
[ -x bin/pelmora-quick-tools ] || { echo "FAIL: the program is not executable"; missing=1; }
[ "$missing" -eq 0 ]

desktop-file-validate "share/applications/$id.desktop"
appstreamcli validate --pedantic --no-net "share/metainfo/$id.metainfo.xml"
grep -qx "Icon=$id" "share/applications/$id.desktop"
grep -qx "Exec=pelmora-quick-tools" "share/applications/$id.desktop"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "share/metainfo/$id.metainfo.xml"
grep -qF "<release version=\"$version\"" "share/metainfo/$id.metainfo.xml"
grep -qF '<url type="bugtracker">' "share/metainfo/$id.metainfo.xml"
grep -qF '<url type="vcs-browser">' "share/metainfo/$id.metainfo.xml"
# The software centre shows the README's pictures (docs/screenshots/, as published).
readme_pictures=$(grep -o 'docs/screenshots/[a-z0-9-]*\.png' "$source/README.md" | xargs -n1 basename | sort -u)
metainfo_pictures=$(grep -o '/screenshots/[a-z0-9-]*\.png</image>' "share/metainfo/$id.metainfo.xml" \
  | sed 's|/screenshots/||; s|</image>||' | sort -u)
[ -n "$metainfo_pictures" ] || { echo "FAIL: no screenshots in the metainfo"; exit 1; }
for picture in $readme_pictures; do
  grep -qx "$picture" <<<"$metainfo_pictures" || { echo "FAIL: the README's $picture is not in the metainfo"; exit 1; }
done
for picture in $metainfo_pictures; do
  [ -s "$source/docs/screenshots/$picture" ] || { echo "FAIL: no docs/screenshots/$picture to publish"; exit 1; }
done
[ "$(grep -c '<caption>' "share/metainfo/$id.metainfo.xml")" -eq "$(wc -l <<<"$metainfo_pictures")" ]
[ "$(bin/pelmora-quick-tools --version)" = "Pelmora Quick Tools $version" ]
echo "install layout: all checks pass"
