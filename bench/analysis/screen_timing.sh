#!/usr/bin/env bash
# Whole-process times of torvik-batch screen (999 markers of a 10000-case
# panel, JSON written) and of two R scripts that read the same file with
# fread: pROC's roc + ci.auc(method = "delong") marker by marker
# (proc_screen.R) and caTools::colAUC over all columns at once, areas only
# (catools_screen.R). The three take turns, N runs each; wall and CPU time,
# median (min, max), and the ratios pair by pair; then the agreement of the
# figures. For docs/PERFORMANCE.md, "Screening of markers".
#   bench/analysis/screen_timing.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?usage: screen_timing.sh BUILD_DIR [N]}
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/analysis/make_screen_file" "$work/panel.csv"

# wall and CPU seconds of one process, appended to the named file
timed() {
  local into=$1
  shift
  /usr/bin/time -f "%e %U %S" -o "$work/t" "$@" > /dev/null
  awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$work/t" >> "$work/$into"
}
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((i = 0; i < runs; i++)); do
  timed torvik "$build/torvik-batch" screen "$work/panel.csv" --gold Disease --positive 1 --json "$work/out.json"
  timed proc Rscript "$here/proc_screen.R" "$work/panel.csv"
  timed catools Rscript "$here/catools_screen.R" "$work/panel.csv"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
summary() {  # column of a file: median (min to max)
  cut -d' ' -f"$2" "$work/$1" | sort -n |
    awk '{a[NR] = $1} END {printf "%.3f (%.3f to %.3f)", a[int((NR + 1) / 2)], a[1], a[NR]}'
}
ratio() {  # torvik over a peer, pair by pair, of a column
  paste -d' ' "$work/torvik" "$work/$1" | awk -v c="$2" '{print (c == 1 ? $1 / $3 : $2 / $4)}' | sort -n |
    awk '{a[NR] = $1} END {printf "%.4f (%.4f to %.4f)", a[int((NR + 1) / 2)], a[1], a[NR]}'
}
for who in torvik proc catools; do
  echo "$who: wall s $(summary $who 1), CPU s $(summary $who 2)"
done
for peer in proc catools; do
  echo "torvik / $peer: wall $(ratio $peer 1), CPU $(ratio $peer 2)"
done
"$build/torvik-batch" screen "$work/panel.csv" --gold Disease --positive 1 --either-direction --json "$work/either.json"
Rscript "$here/proc_screen.R" "$work/panel.csv" "$work/proc.txt"
Rscript "$here/catools_screen.R" "$work/panel.csv" "$work/catools.txt"
python3 "$here/screen_agreement.py" "$work/out.json" "$work/either.json" "$work/proc.txt" "$work/catools.txt"
