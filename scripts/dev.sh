#!/usr/bin/env bash
# One entry for developers and CI, on Debian 12 (as root, or with sudo):
#   scripts/dev.sh run [ARG]  install what is missing, build, open the window
#   scripts/dev.sh test       install what is missing, build with the tests and
#                             benchmarks, run every test headless (the install
#                             layout and the .deb included), then again under
#                             the sanitizers, then each fuzz target for 20 s
#                             (when clang is there; PQT_FUZZ_SECONDS to change)
# Both are idempotent: with nothing missing or changed they only check.
# The window tests run twice: headless (offscreen) and on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

packages=(g++ cmake ninja-build pkg-config git
          qt6-base-dev qt6-svg-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev libboost-math-dev clang libclang-rt-14-dev
          ccache desktop-file-utils appstream dpkg-dev file clang-format lintian
          fonts-dejavu-core fonts-liberation fontconfig locales xvfb xauth x11-utils
          libreoffice-calc)  # Calc reads the copied HTML in a test (about 290 MB, a minute to install)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The number rules are also tested under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi

jobs=$(nproc)
# ccache, where installed, serves every clone of the tree (paths taken
# relative to it), so a fresh clone builds in minutes, not a quarter hour.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi
configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

werror=OFF
[ -n "${CI:-}" ] && werror=ON

case "$mode" in
  run)
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPQT_WERROR=$werror
    app=build/app/pelmora-quick-tools
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "No display here: opening the window on a virtual X server (xvfb-run)."
      exec xvfb-run -a "$app" "${@:2}"
    fi
    exec "$app" "${@:2}"
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    scripts/format.sh --check
    # One X server for the window tests' second run (on xcb), stopped on exit.
    xdisplay=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$xdisplay" 2>/dev/null &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null; rm -f "$xdisplay"' EXIT
    for _ in $(seq 100); do [ -s "$xdisplay" ] && break; sleep 0.1; done
    [ -s "$xdisplay" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$xdisplay")"
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPQT_WERROR=$werror \
      -DBUILD_TESTING=ON -DPQT_BENCHMARKS=ON
    (cd build && ctest --output-on-failure -j"$jobs")
    echo "== again with AddressSanitizer and UndefinedBehaviorSanitizer =="
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DPQT_SANITIZE=ON -DPQT_WERROR=$werror \
      -DBUILD_TESTING=ON -DPQT_BENCHMARKS=OFF
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    (cd build-asan && ctest --output-on-failure -j"$jobs")
    echo "== fuzz targets, a short bounded run each =="
    scripts/fuzz.sh "${PQT_FUZZ_SECONDS:-20}"
    ;;
  *)
    echo "usage: $0 run [ARG] | test" >&2
    exit 2
    ;;
esac
