#!/usr/bin/env bash
# The main job: the shell on every sample drawing. For each drawing in examples/ it writes
# into OUT/<drawing>/ a listing, an SVG per layout with render's notices (render.txt), an audit,
# the re-saved DXF and a legend
# (legend-rc-<style>.svg, legend-mesh-<style>.svg) of each of its reinforcement and mesh
# styles, and prints one line per drawing.
# Usage: tools/demo.sh [BIN [OUT]]   (defaults: build-release/bin, out)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-build-release/bin}
out=${2:-out}
mkdir -p "$out"
# A registry of the demo's own unless the caller gives one: the user's must not learn this
# build's module paths.
export CADHOST_REGISTRY=${CADHOST_REGISTRY:-$(cd "$out" && pwd)/registry.reg}
"$bin/cadhost" modules > "$out/modules.txt" || { echo "the modules did not load"; exit 1; }
status=0
# "1 legend", "2 legends".
plural() { if [ "$1" = 1 ]; then printf '%s %s' "$1" "$2"; else printf '%s %ss' "$1" "$2"; fi; }
for drawing in "$root"/examples/*.dxf; do
  name=$(basename "$drawing" .dxf)
  dir="$out/$name"
  rm -rf "$dir"
  mkdir -p "$dir"
  problems=""
  "$bin/cadhost" info "$drawing" > "$dir/info.txt" 2>&1 || problems+=" info"
  "$bin/cadhost" list "$drawing" > "$dir/list.txt" 2>&1 || problems+=" list"
  "$bin/cadhost" audit "$drawing" > "$dir/audit.txt" 2>&1 || problems+=" audit"
  "$bin/cadhost" convert "$drawing" "$dir/$name.dxf" > /dev/null 2>&1 || problems+=" convert"
  # The pictures' names and what render noticed (a record it kept as a proxy, kinds it left undrawn).
  "$bin/cadhost" render "$drawing" --all-layouts -o "$dir/$name.svg" > "$dir/render.txt" 2>&1 || problems+=" render"
  "$bin/style_legend" "$drawing" "$dir" > "$dir/legends.txt" 2>&1 || problems+=" legends"
  legends=$(find "$dir" -maxdepth 1 -name "legend-*.svg" | wc -l)
  pictures=$(find "$dir" -maxdepth 1 -name "*.svg" ! -name "legend-*.svg" | wc -l)
  objects=$(awk '/^objects/{print $2; exit}' "$dir/info.txt")
  audit=$(tail -n 1 "$dir/audit.txt")
  if [ -n "$problems" ]; then status=1; fi
  printf '%-28s %5s objects, %s, %s, audit: %s%s\n' "$name" "${objects:-?}" "$(plural "$pictures" SVG)" \
    "$(plural "$legends" legend)" \
    "$audit" "${problems:+  FAILED:$problems}"
done
exit $status
