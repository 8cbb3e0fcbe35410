#!/usr/bin/env bash
# Checks that every source of a configured build tree compiles with clang as well: each command
# of the tree's compile_commands.json runs again with clang (clang++ for C++) and
# -fsyntax-only, in parallel. Nothing is written and nothing is linked, which keeps the check at
# about half the cost of compiling the tree; clang's own warnings are left to the g++ build.
set -euo pipefail
build=${1:?usage: clang-check.sh <build dir> [jobs]}
jobs=${2:-$(nproc)}

commands=$(sed -n 's/^  "command": "\(.*\)",$/\1/p' "$build/compile_commands.json" |
           sed 's/\\\(.\)/\1/g')
if [[ -z $commands ]]; then
  echo "clang-check: no compile commands in $build/compile_commands.json" >&2
  exit 1
fi

# The first word is the compiler; C sources (ending in .c) go to clang, all others to clang++.
# The output file, -Werror and g++'s precompiled header (which clang cannot read; each source
# includes what it uses itself) go, -w and -fsyntax-only come.
check() {
  local compiler=clang++
  [[ $1 == *.c ]] && compiler=clang
  local command=${1#* }
  command=${command/ -Werror/}
  command=$(sed 's/ -o [^ ]*//; s/ -Winvalid-pch//; s/ -include [^ ]*cmake_pch\.hxx//' <<<"$command")
  eval "$compiler $command -w -fsyntax-only"
}
export -f check

cd "$build"
if ! xargs -d '\n' -n 1 -P "$jobs" bash -c 'check "$1"' _ <<<"$commands"; then
  echo "clang-check: some sources of $build do not compile with clang" >&2
  exit 1
fi
echo "clang-check: $(wc -l <<<"$commands") sources of $build compile with clang"
