#!/usr/bin/env bash
# Fails unless every plug-in given exports exactly one symbol, `main`.
set -euo pipefail
status=0
for plugin in "$@"; do
  exports=$(nm -D --defined-only "$plugin" | awk '{print $NF}' | sort | tr '\n' ' ')
  if [[ $exports != "main " ]]; then
    echo "$plugin exports: $exports"
    status=1
  fi
done
exit $status
