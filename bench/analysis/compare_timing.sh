#!/usr/bin/env bash
# Whole-process times of torvik-batch compare (8 surrogates, paired, JSON
# written) and of the R script that reads the same file with fread and runs
# the 28 paired DeLong roc.test calls of pROC; median and best of N runs
# each, alternating; then the agreement of the figures. For
# docs/PERFORMANCE.md, "Comparison of ROC areas".
#   bench/analysis/compare_timing.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?usage: compare_timing.sh BUILD_DIR [N]}
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_compare_file.py" "$work/eight.csv"
surrogates=()
for j in 1 2 3 4 5 6 7 8; do surrogates+=(--surrogate "s$j"); done

now() { date +%s.%N; }
declare -a torvik r
for ((i = 0; i < runs; i++)); do
  t0=$(now)
  "$build/torvik-batch" compare "$work/eight.csv" --gold gold "${surrogates[@]}" --positive 1 --json "$work/out.json"
  t1=$(now)
  Rscript "$here/proc_compare.R" "$work/eight.csv"
  t2=$(now)
  torvik+=("$(echo "($t1 - $t0) * 1000" | bc)")
  r+=("$(echo "($t2 - $t1) * 1000" | bc)")
done
stats() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {printf "best %.0f ms, median %.0f ms, worst %.0f ms", a[1], a[int((NR + 1) / 2)], a[NR]}'; }
echo "torvik-batch compare:  $(stats "${torvik[@]}")"
echo "Rscript fread + pROC:  $(stats "${r[@]}")"
Rscript "$here/proc_compare.R" "$work/eight.csv" "$work/proc.txt"
python3 "$here/compare_agreement.py" "$work/out.json" "$work/proc.txt"
