#!/usr/bin/env bash
# Opening a 10000 x 1000 SPSS file: torvik-batch inspect (readStatFile in a
# whole process) against R's haven::read_sav, whole processes taking turns,
# RUNS of each after one warm-up of each; prints each side's median, min
# and max wall time, the median of the pairwise ratios, and the load average.
#   bench/files/stat_open_timing.sh BUILD_DIR [RUNS] [FILE.sav]
# The file is written first (bench/files/make_wide_sav.R) when it is absent.
set -euo pipefail
BUILD=${1:?build dir}
RUNS=${2:-21}
FILE=${3:-/tmp/torvik_bench_wide.sav}
HERE=$(cd "$(dirname "$0")" && pwd)
[ -e "$FILE" ] || Rscript "$HERE/make_wide_sav.R" "$FILE"

wall() {
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc
}
ours=() theirs=() ratios=()
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
wall "$BUILD/torvik-batch" inspect "$FILE" >/dev/null
wall Rscript "$HERE/haven_read_sav.R" "$FILE" >/dev/null
for ((i = 0; i < RUNS; ++i)); do
  a=$(wall "$BUILD/torvik-batch" inspect "$FILE")
  b=$(wall Rscript "$HERE/haven_read_sav.R" "$FILE")
  ours+=("$a") theirs+=("$b") ratios+=("$(echo "scale=4; $a / $b" | bc)")
done
summary() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {printf "median %.3f  min %.3f  max %.3f\n", v[int((NR + 1) / 2)], v[1], v[NR]}'; }
echo "torvik-batch inspect, s:   $(summary "${ours[@]}")"
echo "haven::read_sav, s:        $(summary "${theirs[@]}")"
echo "ratio pair by pair:        $(summary "${ratios[@]}")"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
