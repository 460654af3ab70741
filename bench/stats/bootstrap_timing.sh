#!/usr/bin/env bash
# docs/PERFORMANCE.md, "Bootstrap limits and partial areas": the bootstrap
# benchmarks of bench_stats (one process, each call timed inside it) and the
# three pROC calls of proc_bootstrap.R (a process each, timed inside R),
# taking turns run by run; then each figure's median, min and max.
#   bench/stats/bootstrap_timing.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: bootstrap_timing.sh BUILD_DIR [RUNS]}
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TORVIK_BENCH_CASES="$work/cases.csv"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%H:%M) UTC"
for ((i = 0; i < runs; i++)); do
  "$build/bench/stats/bench_stats" --benchmark_filter='Bootstrap|ComparePartial' --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys
for b in json.load(sys.stdin)["benchmarks"]: print(b["name"], b["real_time"])' >>"$work/torvik.txt"
  for what in area partial compare; do
    echo "proc_$what $(Rscript "$here/proc_bootstrap.R" "$TORVIK_BENCH_CASES" "$what" | cut -d' ' -f1)" >>"$work/torvik.txt"
  done
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%H:%M) UTC"
sort -k1,1 -k2,2n "$work/torvik.txt" | awk '
  { v[$1, ++n[$1]] = $2 }
  END { for (k in n) printf "%-40s median %8.1f ms, min %8.1f, max %8.1f (%d runs)\n", k, v[k, int((n[k] + 1) / 2)], v[k, 1], v[k, n[k]], n[k] }' | sort
