#!/usr/bin/env bash
# "Accuracy at cut-offs" in docs/PERFORMANCE.md: 10000 cases with 1000
# distinct values, the whole table and the Youden criterion's bootstrap with
# 1000 replicates. Each round runs, one after the other, the whole process
# torvik-batch analyze --accuracy (JSON written), the whole Rscript (fread,
# roc, coords "all", ci.coords "best" youden with boot.n = 1000), and the
# table in process (accuracy_table_timing); the R script also prints its own
# time of roc, coords and ci.coords. Min, median and max of N rounds each,
# the ratios of the medians and of each round's pair, and the load average.
#   bench/analysis/accuracy_timing.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?usage: accuracy_timing.sh BUILD_DIR [N]}
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_accuracy_file.py" "$work/accuracy.csv"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

now() { date +%s.%N; }
ms() { echo "($2 - $1) * 1000" | bc; }
declare -a torvik rwhole rin tin
for ((i = 0; i < runs; i++)); do
  t0=$(now)
  "$build/torvik-batch" analyze "$work/accuracy.csv" --gold gold --surrogate marker --positive 1 --accuracy \
    --json "$work/out.json"
  t1=$(now)
  rin+=("$(Rscript "$here/proc_accuracy.R" "$work/accuracy.csv")")
  t2=$(now)
  tin+=("$("$build/bench/analysis/accuracy_table_timing" "$work/accuracy.csv")")
  torvik+=("$(ms "$t0" "$t1")")
  rwhole+=("$(ms "$t1" "$t2")")
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
stats() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {printf "min %.1f, median %.1f, max %.1f", a[1], a[int((NR + 1) / 2)], a[NR]}'; }
ratios() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {printf "min %.3f, median %.3f, max %.3f", a[1], a[int((NR + 1) / 2)], a[NR]}'; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
pairs() {  # ratios of the i-th of two lists
  local -n x=$1 y=$2
  for ((i = 0; i < ${#x[@]}; i++)); do echo "${x[$i]} / ${y[$i]}" | bc -l; done
}
echo "torvik-batch analyze --accuracy, whole process (ms): $(stats "${torvik[@]}")"
echo "Rscript, whole process (ms):                      $(stats "${rwhole[@]}")"
echo "Torvik table in process (ms):                      $(stats "${tin[@]}")"
echo "R roc + coords + ci.coords in process (ms):        $(stats "${rin[@]}")"
printf 'ratio of medians, whole processes: %.3f\n' "$(echo "$(median "${torvik[@]}") / $(median "${rwhole[@]}")" | bc -l)"
printf 'ratio of medians, in process:      %.3f\n' "$(echo "$(median "${tin[@]}") / $(median "${rin[@]}")" | bc -l)"
mapfile -t wp < <(pairs torvik rwhole)
mapfile -t ip < <(pairs tin rin)
echo "round by round, whole processes: $(ratios "${wp[@]}")"
echo "round by round, in process:      $(ratios "${ip[@]}")"
python3 - "$work/out.json" <<'PY'
import json, sys
g = json.load(open(sys.argv[1]))["groups"][0]["accuracy"]
y = g["youden"]
print(f"Torvik: {len(g['rows'])} rows, Youden at {y['value']} J = {y['j']:.6f}, "
      f"J limits ({y['jLower']:.4f}, {y['jUpper']:.4f}), cut-off limits ({y['valueLower']}, {y['valueUpper']})")
PY
Rscript "$here/proc_accuracy.R" "$work/accuracy.csv" "$work/proc.txt" >/dev/null
cat "$work/proc.txt"
