#!/usr/bin/env bash
# Pictures of every tab and page of the window, light and dark, for the
# README: the real window on a virtual X server (xcb), written to
# docs/screenshots/. Needs the test build (build/, -DBUILD_TESTING=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake --build "$build" --target tst_screenshots
rm -f docs/screenshots/*.png
PQT_SCREENSHOTS="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/window/tst_screenshots"
ls docs/screenshots
