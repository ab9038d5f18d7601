#!/usr/bin/env bash
# --help and --version, exactly and as the first argument, print and exit 0
# without opening the window; anything else goes to the window. There is no
# display here, so a run that tries to open the window fails in Qt's
# platform set-up: that failure is how "went to the window" is seen.
#   check_command_line.sh BINARY VERSION
set -uo pipefail
bin=$1 version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() {  # sets out and rc
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 30 "$bin" "$@" 2>/dev/null)
  rc=$?
}

run --version
[ "$rc" -eq 0 ] || fail "--version exits $rc"
[ "$out" = "Pelmora Quick Tools $version" ] || fail "--version prints [$out]"

run --help
[ "$rc" -eq 0 ] || fail "--help exits $rc"
for expected in "Usage: pelmora-quick-tools [TAB]" "--help" "--version" "2 Significance Testing" "3 Sample Size Calculator"; do
  grep -qF -- "$expected" <<<"$out" || fail "--help does not mention [$expected]"
done

run --help extra
[ "$rc" -eq 0 ] && grep -qF "Usage:" <<<"$out" || fail "--help followed by more arguments: exit $rc"

# Not exactly the flag, or not the first argument: the window opens.
for args in "-h" "--Help" "--version=1" " --help" "--help " "-version" "2|--help" "3|--version"; do
  IFS='|' read -r -a argv <<<"$args"
  run "${argv[@]}"
  if [ "$rc" -eq 0 ] || grep -qE "Usage:|Pelmora Quick Tools [0-9]" <<<"$out"; then
    fail "[$args] printed [$out] and exited $rc instead of opening the window"
  fi
done

[ "$failures" -eq 0 ] && echo "command line: all cases pass"
exit $((failures > 0))
