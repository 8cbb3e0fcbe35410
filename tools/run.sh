#!/usr/bin/env bash
# Builds the release tree and runs the main job: the constraint solver plays
# its fixture scripts, the converter turns the sample part from IGES into SAT
# and back, then the simulated host loads each built plug-in and drives it
# through its actions. Extra arguments go to the host program (see
# `simhost --help`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DSX_BUILD_TESTS=OFF -DSX_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)"
"$root/tools/run-main-job.sh" "$build" "$@"
