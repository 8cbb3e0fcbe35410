#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test suite. Where clang++ is installed, every source of the tree
# must compile with clang too (checked without building it twice).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"

build="$root/build/asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DSX_SANITIZE=ON -DSX_WERROR=ON -DSX_BUILD_TESTS=ON
cmake --build "$build" -j "$(nproc)"
if command -v clang++ >/dev/null; then
  "$root/tools/clang-check.sh" "$build"
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
