#!/usr/bin/env bash
# Whole-process times of torvik-batch analyze (nonparametric, reports and
# graphs written) and of the R script that reads the same file with fread
# and runs pROC's roc + auc + ci.auc(method = "delong") once; median and best
# of N runs each, alternating. For docs/PERFORMANCE.md, "Batch analysis".
#   bench/analysis/batch_timing.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?usage: batch_timing.sh BUILD_DIR [N]}
runs=${2:-11}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/analysis/make_analysis_file" "$work/cases.csv"

now() { date +%s.%N; }
declare -a torvik r
for ((i = 0; i < runs; i++)); do
  t0=$(now)
  "$build/torvik-batch" analyze "$work/cases.csv" --gold Disease --surrogate Marker --positive 1 \
    --out "$work/out" --json "$work/out.json"
  t1=$(now)
  Rscript "$here/proc_analysis.R" "$work/cases.csv" > "$work/r.txt"
  t2=$(now)
  torvik+=("$(echo "($t1 - $t0) * 1000" | bc)")
  r+=("$(echo "($t2 - $t1) * 1000" | bc)")
done
stats() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {printf "best %.0f ms, median %.0f ms", a[1], a[int((NR + 1) / 2)]}'; }
echo "torvik-batch analyze: $(stats "${torvik[@]}")"
echo "Rscript fread + pROC:  $(stats "${r[@]}")"
python3 -c "import json; g = json.load(open('$work/out.json'))['groups'][0]; f = g['fit']; c = g['confidence']; \
print('torvik: K %d, area %.6f, 95%% limits %.6f to %.6f' % (g['K'], f['area'], c['lower'], c['upper']))"
cat "$work/r.txt"
ls -l "$work/out" | awk 'NR > 1 {print "  " $5, $9}'
