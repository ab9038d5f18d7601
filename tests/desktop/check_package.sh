#!/usr/bin/env bash
# cpack -G DEB makes a package holding the installed layout, with its
# library dependencies computed from the binary, that lintian passes
# without an error or a warning.
#   check_package.sh BUILD_DIR SCRATCH APP_ID VERSION
set -euo pipefail
build=$1 out=$2 id=$3 version=$4
rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/pelmora-quick-tools_"$version"*_*.deb)
info=$(dpkg-deb -f "$deb" Package Version Depends)
echo "$info"
grep -qx "Package: pelmora-quick-tools" <<<"$info"
grep -qx "Version: $version" <<<"$info"
for lib in libqt6widgets6 libqt6svg6 libqt6gui6 libqt6core6 libc6 fonts-dejavu-core; do
  grep -q "Depends: .*\b$lib\b" <<<"$info" || { echo "FAIL: no dependency on $lib"; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/pelmora-quick-tools "./usr/share/applications/$id.desktop" \
            "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
            "./usr/share/icons/hicolor/48x48/apps/$id.png"; do
  grep -qF " $path" <<<"$contents" || { echo "FAIL: the package lacks $path"; exit 1; }
done
for path in ./usr/share/doc/pelmora-quick-tools/copyright ./usr/share/doc/pelmora-quick-tools/changelog.gz \
            ./usr/share/man/man1/pelmora-quick-tools.1.gz; do
  grep -qF " $path" <<<"$contents" || { echo "FAIL: the package lacks $path"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Description | head -1 | wc -c)" -le 80 ] || { echo "FAIL: the synopsis is 80 characters or more"; exit 1; }
# The changelog's latest entry is this version.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/pelmora-quick-tools/changelog.gz | zcat | head -1 \
  | grep -qF "pelmora-quick-tools ($version)" || { echo "FAIL: the changelog does not start with $version"; exit 1; }

# No error and no warning (informational tags are shown, not counted).
report=$(lintian --tag-display-limit 0 --display-level '>=info' "$deb" 2>&1) || true
echo "$report"
while read -r kind _ tag _; do
  case "$kind" in
    E: | W:) echo "FAIL: lintian $kind $tag"; exit 1 ;;
  esac
done <<<"$report"
echo "package: $(basename "$deb") checks pass"
