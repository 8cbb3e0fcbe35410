#!/usr/bin/env bash
# The main job. First the constraint solver: every script of
# tests/fixtures/mainjob/solver/ is copied to <build>/mainjob/solver/ and
# played there by <build>/tools/qslplay, which prints the solved model; the
# player leaves the node positions of each successful resolve beside the copy
# (<script name up to its first ".">.res).
#
# Then the translator's share: the converter turns the sample part
# tests/fixtures/mainjob/sxconvert/part.igs into SAT and that SAT file back into
# IGES, showing its progress and printing a summary of each conversion. Then
# the same part goes through the topology kit: part.igs into kit bodies, each
# B-rep cleaned through the kit, written as part-kit.sat, that file read into
# the kit again and written as part-kit.igs, which is finally tessellated into
# polygons. The converted files and their message logs go to
# <build>/mainjob/sxconvert/.
#
# Then the simulated host loads every plug-in built under
# <build>/plugins and drives it through the life cycle of its kind (see
# `simhost --help`), printing the result of every call. A plug-in's kind
# follows from its folder: rafterkit and commands hold menu commands, objects
# parametric objects, tools tools and libraries script libraries.
#
# A plug-in <Name> with a fixture folder tests/fixtures/mainjob/<Name>/ runs on
# that folder's drawing.json and with its scripted user, session.json, when
# present (a new drawing and the default answers otherwise); the drawing it
# leaves, its plan view and the session's log go to
# <build>/mainjob/<Name>/drawing.json, plan.svg and log.json. Plug-ins without
# a fixture run the bare life cycle of their kind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift

player="$build/tools/qslplay"
if [[ ! -x $player ]]; then
  echo "run-main-job: $player is not built" >&2
  exit 1
fi
out="$build/mainjob/solver"
mkdir -p "$out"
for script in "$root"/tests/fixtures/mainjob/solver/*.txt; do
  cp "$script" "$out/"
  "$player" "$out/$(basename "$script")"
done
echo "solver: results in $out"

converter="$build/tools/sxconvert/sxconvert"
if [[ ! -x $converter ]]; then
  echo "run-main-job: $converter is not built" >&2
  exit 1
fi
converted="$build/mainjob/sxconvert"
mkdir -p "$converted"
"$converter" --sat-version 700 --log "$converted/part.sat.log" \
  "$root/tests/fixtures/mainjob/sxconvert/part.igs" "$converted/part.sat"
"$converter" --log "$converted/part.igs.log" "$converted/part.sat" "$converted/part.igs"
"$converter" --kit --sat-version 700 --log "$converted/part-kit.sat.log" \
  "$root/tests/fixtures/mainjob/sxconvert/part.igs" "$converted/part-kit.sat"
"$converter" --kit --log "$converted/part-kit.igs.log" \
  "$converted/part-kit.sat" "$converted/part-kit.igs"
"$converter" --kit --polygons --log "$converted/part-kit.polygons.log" \
  "$converted/part-kit.igs"
echo "sxconvert: results in $converted"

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
# Every object plug-in is loaded beside each run, so that instances of its
# kind that a run creates or meets are regenerated.
mapfile -t object_plugins < <(find "$build/plugins/objects" -name '*.so' 2>/dev/null | sort)
for plugin in "${plugins[@]}"; do
  objects=()
  for object in "${object_plugins[@]}"; do
    if [[ $object != "$plugin" ]]; then
      objects+=(--object-plugin "$object")
    fi
  done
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
  name=$(basename "$plugin" .so)
  fixture="$root/tests/fixtures/mainjob/$name"
  if [[ ! -d $fixture ]]; then
    "$host" "${objects[@]}" --kind "$kind" "$@" "$plugin"
    continue
  fi
  out="$build/mainjob/$name"
  mkdir -p "$out"
  inputs=()
  [[ -f $fixture/drawing.json ]] && inputs+=(--drawing "$fixture/drawing.json")
  [[ -f $fixture/session.json ]] && inputs+=(--session "$fixture/session.json")
  "$host" "${objects[@]}" --kind "$kind" "${inputs[@]}" --save "$out/drawing.json" \
    --svg "$out/plan.svg" --log "$out/log.json" "$@" "$plugin"
  echo "$name: results in $out"
done
