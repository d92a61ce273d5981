#!/usr/bin/env bash
# Installs what is missing, then configures and builds the project in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# TM_WERROR=ON in the environment (CI sets it) makes any warning in our code fail the build.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTM_WERROR="${TM_WERROR:-OFF}" >/dev/null
cmake --build build -j2
