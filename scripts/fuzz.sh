#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ with clang and runs each from its
# seeds (fuzz/seeds/<name>/) for the given number of seconds, 60 by default:
#   scripts/fuzz.sh [seconds] [target...]
# A crash, a leak or a sanitizer report fails the run; the input that caused it
# is left in build-fuzz/ as crash-*, leak-* or timeout-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(stl_fuzz bvh_fuzz)
fi
bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTM_FUZZ=ON -DTM_BUILD_GUI=OFF \
  -DTM_BUILD_TESTS=OFF -DTM_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}"

export UBSAN_OPTIONS=print_stacktrace=1
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  seeds=(fuzz/seeds/"$name")
  if [ "$name" = stl ]; then
    seeds+=(tests/viewer/data) # the damaged models the tests read
  fi
  # New inputs go to a fresh folder; the seeds themselves stay as they are.
  corpus=build-fuzz/corpus/$name
  rm -rf "$corpus"
  mkdir -p "$corpus"
  echo "== $target: $seconds s from ${seeds[*]}"
  "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$corpus" "${seeds[@]}"
done
