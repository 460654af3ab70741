#!/usr/bin/env bash
# The reader's open against pandas.read_csv and data.table::fread in one
# sitting, for docs/PERFORMANCE.md "File reading": the three take turns
# process by process, so that a busy spell of the (shared) machine falls on
# all of them alike. Each Torvik run is one repetition of the open benchmark
# (the mean of its 3 opens); each pandas and fread run is one read, timed
# inside its own process. Prints the median, min and max of each and the
# ratios of the medians, with the load average at the start and at the end.
#   bench/files/open_timing.sh [BUILD_DIR] [RUNS] [THREADS]
# THREADS 1 (the default): the one-thread open (BM_OpenFile) and fread with
# one thread; 0: the open with its threaded load (BM_OpenFileThreads) and
# fread with its default number of threads.
set -euo pipefail
build=${1:-build}
runs=${2:-21}
threads=${3:-1}
open=BM_OpenFile
[ "$threads" = 1 ] || open=BM_OpenFileThreads
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bench/files/files_bench
file=$build/bench/files/bench_10000x1000.csv
[ -f "$file" ] || "$bench" --benchmark_filter='^BM_ScanOnly/' >/dev/null 2>&1

torvik=() pandas=() fread=()
echo "start: $(uptime)"
for ((i = 1; i <= runs; ++i)); do
  torvik+=("$("$bench" --benchmark_filter="^$open/" --benchmark_repetitions=1 --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="$open/" 'index($0, name) { print $3 }')")
  pandas+=("$(/usr/bin/python3 "$here/pandas_timing.py" "$file" 1 | sed -E 's/.*best ([0-9]+) ms.*/\1/')")
  fread+=("$(Rscript "$here/fread_timing.R" "$file" 1 "$threads" | sed -E 's/.*best ([0-9]+) ms.*/\1/')")
done
echo "end:   $(uptime)"

# median min max of the arguments
summary() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.0f %.0f %.0f\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'; }
read -r tm tmin tmax <<<"$(summary "${torvik[@]}")"
read -r pm pmin pmax <<<"$(summary "${pandas[@]}")"
read -r fm fmin fmax <<<"$(summary "${fread[@]}")"
printf '%-28s %8s %8s %8s\n' "ms, $runs runs each" median min max
printf '%-28s %8s %8s %8s\n' "Torvik $open" "$tm" "$tmin" "$tmax"
printf '%-28s %8s %8s %8s\n' "pandas.read_csv" "$pm" "$pmin" "$pmax"
printf '%-28s %8s %8s %8s\n' "fread, nThread $threads" "$fm" "$fmin" "$fmax"
awk -v t="$tm" -v p="$pm" -v f="$fm" 'BEGIN { printf "Torvik / pandas %.2f, Torvik / fread %.2f\n", t / p, t / f }'
