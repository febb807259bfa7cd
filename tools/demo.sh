#!/usr/bin/env bash
# The main job: the shell on every sample drawing. For each drawing in examples/ it writes
# into out/ a listing, an SVG per layout, an audit and a re-saved DXF, and prints one line.
set -uo pipefail
bin=${1:-build-release/bin}
out=${2:-out}
mkdir -p "$out"
"$bin/cadhost" modules > "$out/modules.txt" || { echo "the modules did not load"; exit 1; }
status=0
for drawing in examples/*.dxf; do
  name=$(basename "$drawing" .dxf)
  problems=""
  "$bin/cadhost" info "$drawing" > "$out/$name.info.txt" 2>&1 || problems+=" info"
  "$bin/cadhost" list "$drawing" > "$out/$name.list.txt" 2>&1 || problems+=" list"
  "$bin/cadhost" audit "$drawing" > "$out/$name.audit.txt" 2>&1 || problems+=" audit"
  "$bin/cadhost" convert "$drawing" "$out/$name.dxf" > /dev/null 2>&1 || problems+=" convert"
  rm -f "$out/$name"-*.svg
  "$bin/cadhost" render "$drawing" --all-layouts -o "$out/$name.svg" > /dev/null 2>&1 || problems+=" render"
  pictures=$(find "$out" -maxdepth 1 -name "$name-*.svg" | wc -l)
  objects=$(awk '/^objects/{print $2; exit}' "$out/$name.info.txt")
  audit=$(tail -n 1 "$out/$name.audit.txt")
  if [ -n "$problems" ]; then status=1; fi
  printf '%-28s %5s objects, %d SVG, audit: %s%s\n' "$name" "${objects:-?}" "$pictures" "$audit" \
    "${problems:+  FAILED:$problems}"
done
exit $status
