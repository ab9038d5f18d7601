#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang's libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each for a bounded time:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default 20 s, all)
# New inputs go to build-fuzz/corpus/<target> (the committed seeds in
# fuzz/corpus/<target> are read, never written); a finding is kept as
# build-fuzz/findings/<target>-crash-... and makes the script fail.
# Without clang it says so and does nothing. Each run draws a new random
# seed; under CI (CI=true) the seed is fixed (FUZZ_SEED, default 1) so that
# the test command's short run gives the same verdict every time, while
# campaigns by hand keep exploring.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true

cxx=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ not found, fuzz targets skipped"
  exit 0
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" >/dev/null
cmake --build build-fuzz

targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in fuzz/fuzz_*.cpp; do
    t=$(basename "$f" .cpp)
    targets+=("${t#fuzz_}")
  done
fi

seed=0
[ "${CI:-}" = true ] && seed=${FUZZ_SEED:-1}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/findings
failed=()
for t in "${targets[@]}"; do
  if [ ! -x "build-fuzz/fuzz_$t" ]; then
    # fuzz_list_model needs Qt: without it, it is not built.
    echo "fuzz_$t: not built, skipped"
    continue
  fi
  mkdir -p "build-fuzz/corpus/$t"
  log="build-fuzz/fuzz_$t.log"
  status=0
  "build-fuzz/fuzz_$t" "build-fuzz/corpus/$t" "fuzz/corpus/$t" -max_total_time="$seconds" -seed="$seed" -timeout=10 \
    -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" \
    >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if ((status != 0)); then
    echo "fuzz_$t: FINDING after ${runs:-?} runs (exit $status); see $log and build-fuzz/findings/"
    grep -E 'property failed|ERROR: |runtime error' "$log" | head -5 || true
    failed+=("$t")
  else
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, no finding"
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]}"
  exit 1
fi
