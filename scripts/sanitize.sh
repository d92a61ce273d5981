#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (float-cast-overflow included) in build-asan/ and
# runs the whole CTest suite there, under Xvfb when no DISPLAY is set, with leak
# detection on. Any sanitizer report fails its test. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The project's compiler, gcc. -O1 builds faster than -O2 and runs about as
# fast under the sanitizers. Benchmarks are not tests: left out.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DTM_SANITIZE=ON -DTM_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j2

export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
# Mesa unloads its driver when a program lets go of the display, and what the
# driver still held then is reported as leaks whose frames no one can name, so
# no suppression could tell them from ours. Kept loaded, the driver's own data
# still points at that memory and nothing of it is reported.
driver=$(find /usr/lib -name swrast_dri.so -print -quit)
cd build-asan
# The kinematics and clearance tests' sweeps over whole turns take tens of minutes under
# the sanitizers; the plain build runs them, the parts' checks at rest run here.
sweeps='^(HookeJoint\.CrossStays|DriveAxleTrain\.|SteadyTurn\.|PartClearanceTurns\.)'
run=(env LD_PRELOAD="$driver" ctest --output-on-failure -j2 -E "$sweeps" "$@")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "${run[@]}"
fi
exec "${run[@]}"
