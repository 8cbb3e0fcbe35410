#!/usr/bin/env bash
# check-main-job.sh <run-main-job.sh> <build>: runs the main job and checks that
# every constraint script resolved and every plug-in with a fixture left its
# drawing, plan view and log.
set -euo pipefail
job=$1
build=$2
fixtures="$(dirname "$job")/../tests/fixtures/mainjob"
rm -rf "$build/mainjob"
"$job" "$build" >/dev/null
# The player writes a script's result file only after a resolve succeeds.
for script in "$fixtures"/solver/*.txt; do
  name=$(basename "$script" .txt)
  if [[ ! -s $build/mainjob/solver/$name.res ]]; then
    echo "check-main-job: the solver script $name did not resolve" >&2
    exit 1
  fi
done
for fixture in "$fixtures"/*/; do
  name=$(basename "$fixture")
  [[ -n $(find "$build/plugins" -name "$name.so") ]] || continue
  for file in drawing.json plan.svg log.json; do
    if [[ ! -s $build/mainjob/$name/$file ]]; then
      echo "check-main-job: $name left no $file" >&2
      exit 1
    fi
  done
done
