#!/usr/bin/env bash
# The main job: the simulated host loads every built plug-in and drives it
# through the actions of its kind, printing what each call did.
set -euo pipefail
build=$1
shift
host="$build/platform/host/simhost"
mapfile -t plugins < <(find "$build/plugins" -name '*.so' 2>/dev/null | sort)
if ((${#plugins[@]} == 0)); then
  echo "no plug-ins are built yet"
  exit 0
fi
for plugin in "${plugins[@]}"; do
  "$host" "$@" "$plugin"
done
