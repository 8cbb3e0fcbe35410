#!/usr/bin/env bash
# The main job: the simulated host loads every plug-in built under
# <build>/plugins and drives it through the life cycle of its kind (see
# `simhost --help`), printing the result of every call. A plug-in's kind
# follows from its source folder: rafterkit and commands hold menu commands,
# objects parametric objects, tools tools and libraries script libraries.
set -euo pipefail
build=$1
shift
host="$build/platform/host/simhost"
if [[ ! -x $host ]]; then
  echo "run-main-job: $host is not built" >&2
  exit 1
fi
mapfile -t plugins < <(find "$build/plugins" -name '*.so' 2>/dev/null | sort)
if ((${#plugins[@]} == 0)); then
  echo "The simulated host is built ($host); no plug-ins are built yet."
  exit 0
fi
for plugin in "${plugins[@]}"; do
  folder=${plugin#"$build/plugins/"}
  case ${folder%%/*} in
    rafterkit | commands) kind=menu ;;
    objects) kind=object ;;
    tools) kind=tool ;;
    libraries) kind=library ;;
    *)
      echo "run-main-job: no plug-in kind for $plugin" >&2
      exit 1
      ;;
  esac
  "$host" --kind "$kind" "$@" "$plugin"
done
