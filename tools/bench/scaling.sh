#!/bin/sh
# Cost per object of `cadhost render`, `convert` to DXF and `convert` to .cdw for each sample's
# custom objects copied to two sizes (whole process, user + system CPU), and the
# ratio of the larger size's cost per object to the smaller's: near 1 where the cost grows with
# the number of objects, well above it where it grows faster.
#
#   tools/bench/scaling.sh [BIN] [SMALL] [LARGE] [SAMPLE...]
#
# BIN holds cadhost and the modules (default build-release/bin); SMALL and LARGE are object
# counts (default 2500 and 20000); the samples are examples/ names without .dxf (default: one
# per family). Drawings and outputs go to a temporary folder that is removed at the end.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=${1:-$root/build-release/bin}
small=${2:-2500}
large=${3:-20000}
[ $# -gt 3 ] && shift 3 || set --
samples=${*:-"reinforcement-layings reinforcement-meshes reinforcement-barmarks detailing-elevation-marks
  detailing-positioning detailing-rectangles road-profile road-cross-sections road-cross-slope-band axes regions"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CPU seconds of a whole process (user + system), from the system's accounting of the child.
cpu() {
  /usr/bin/python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.4f" % (used.ru_utime + used.ru_stime))' "$@"
}

printf '%-28s %-12s %10s %10s %7s\n' sample verb "us/obj@S" "us/obj@L" ratio
for sample in $samples; do
  for n in "$small" "$large"; do
    /usr/bin/python3 "$here/copy_objects.py" "$root/examples/$sample.dxf" "$n" "$work/$sample-$n.dxf" >/dev/null
  done
  for verb in render dxf cdw; do
    line=""
    for n in "$small" "$large"; do
      in="$work/$sample-$n.dxf"
      case $verb in
        render) t=$(cpu "$bin/cadhost" render -o "$work/out.svg" "$in") ;;
        dxf) t=$(cpu "$bin/cadhost" convert "$in" "$work/out.dxf") ;;
        cdw) t=$(cpu "$bin/cadhost" convert "$in" "$work/out.cdw") ;;
      esac
      line="$line $t $n"
    done
    echo "$sample $verb $line" | awk '{ s = $3 / $4 * 1e6; l = $5 / $6 * 1e6;
      printf "%-28s %-12s %10.1f %10.1f %7.2f\n", $1, $2, s, l, (s > 0 ? l / s : 0) }'
  done
done
