#!/usr/bin/env bash
# One benchmark of files_bench from two builds (a change and what it is
# compared with) in one sitting: the two processes take turns, the first of
# each pair alternating, so that a busy spell of the (shared) machine falls
# on both alike. Each run is one repetition of the benchmark. Prints the
# median, min and max of each in ms, with the load average at the start
# and at the end. Both read the same file (TORVIK_BENCH_FILE, by default the
# second build's bench_10000x1000.csv).
#   bench/files/compare_builds.sh BASE_BUILD BUILD [BENCHMARK] [RUNS]
set -euo pipefail
base=${1:?the build compared with}/bench/files/files_bench
new=${2:?the build of the change}/bench/files/files_bench
bm=${3:-BM_OpenFile}
runs=${4:-21}
export TORVIK_BENCH_FILE=${TORVIK_BENCH_FILE:-$2/bench/files/bench_10000x1000.csv}
[ -f "$TORVIK_BENCH_FILE" ] || "$new" --benchmark_filter='^BM_ScanOnly/' >/dev/null 2>&1
one() {
  "$1" --benchmark_filter="^$bm/" --benchmark_repetitions=1 --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="$bm/" 'index($0, name) { print $3 }'
}
b=() n=()
echo "start: $(uptime)"
for ((i = 1; i <= runs; ++i)); do
  if ((i % 2)); then b+=("$(one "$base")"); n+=("$(one "$new")"); else n+=("$(one "$new")"); b+=("$(one "$base")"); fi
done
echo "end:   $(uptime)"
summary() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%8.1f %8.1f %8.1f\n", v[(NR + 1) / 2], v[1], v[NR] }'; }
printf '%-28s %8s %8s %8s\n' "$bm, ms, $runs runs each" median min max
printf '%-28s %s\n' "$1" "$(summary "${b[@]}")"
printf '%-28s %s\n' "$2" "$(summary "${n[@]}")"
