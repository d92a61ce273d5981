#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ source or header differs from
# what clang-format makes of it under .clang-format. Fix with:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
echo "clang-format: $(clang-format --version)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
