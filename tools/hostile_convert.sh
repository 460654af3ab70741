#!/usr/bin/env bash
# Signals at random moments during `torvik-batch convert`, to CSV and to PDF:
# after each, the target must be the old output or the whole new one, and no
# new file beside it nor anything in the temporary folder may be left.
#
#   tools/hostile_convert.sh [--build DIR] [--rounds N]
set -uo pipefail
# Job control: a background job of a shell without it ignores SIGINT.
set -m
cd "$(dirname "$0")/.."
BUILD=build
ROUNDS=10
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD=$2; shift 2 ;;
    --rounds) ROUNDS=$2; shift 2 ;;
    *) echo "usage: tools/hostile_convert.sh [--build DIR] [--rounds N]" >&2; exit 2 ;;
  esac
done
BATCH=$(cd "$BUILD" && pwd)/torvik-batch
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 - "$WORK" <<'PY'
import random, sys
random.seed(1)
w = sys.argv[1]
with open(w + '/big.csv', 'w') as f:
    f.write(','.join('V%d' % i for i in range(600)) + '\n')
    for r in range(10000):
        f.write(','.join('%.6f' % random.random() for i in range(600)) + '\n')
with open(w + '/mid.csv', 'w') as f:
    f.write(','.join('V%d' % i for i in range(40)) + '\n')
    for r in range(5000):
        f.write(','.join('%.4f' % random.random() for i in range(40)) + '\n')
PY
mkdir -p "$WORK/out" "$WORK/tmp"
"$BATCH" convert "$WORK/big.csv" "$WORK/whole.csv" 2>/dev/null
"$BATCH" convert "$WORK/mid.csv" "$WORK/whole.pdf" 2>/dev/null
echo "the old output" >"$WORK/old"
pages() { pdftotext "$1" - 2>/dev/null | grep -Ev "Date|Time" | sha256sum; }
bad=0 runs=0
for kind in csv pdf; do
  input=$WORK/big.csv; [ $kind = pdf ] && input=$WORK/mid.csv
  rm -f "$WORK/out"/*
  for sig in TERM INT HUP; do
    old=0 whole=0 ended=0 left=0
    for ((i = 0; i < ROUNDS; i++)); do
      cp "$WORK/old" "$WORK/out/data.$kind"
      TMPDIR=$WORK/tmp "$BATCH" convert "$input" "$WORK/out/data.$kind" 2>/dev/null &
      pid=$!
      # A moment anywhere in the run: up to 0.6 s for a data file, 2.6 s for a PDF.
      sleep "$(python3 -c "import random; print(random.uniform(0, $([ $kind = pdf ] && echo 2.6 || echo 0.6)))")"
      kill -$sig $pid 2>/dev/null
      wait $pid 2>/dev/null; status=$?
      runs=$((runs + 1))
      [ $status -gt 128 ] && ended=$((ended + 1))
      if cmp -s "$WORK/out/data.$kind" "$WORK/old"; then old=$((old + 1));
      elif [ $kind = csv ] && cmp -s "$WORK/out/data.$kind" "$WORK/whole.csv"; then whole=$((whole + 1));
      elif [ $kind = pdf ] && [ "$(pages "$WORK/out/data.pdf")" = "$(pages "$WORK/whole.pdf")" ]; then whole=$((whole + 1));
      else echo "torn target after SIG$sig ($kind, round $i)"; bad=$((bad + 1)); fi
      stray=$( (ls -A "$WORK/out" | grep -v "^data.$kind$"; ls -A "$WORK/tmp") | wc -l)
      if [ "$stray" -gt 0 ]; then left=$((left + 1)); bad=$((bad + 1)); ls -A "$WORK/out" "$WORK/tmp"; fi
      rm -rf "$WORK/out"/.??* "$WORK/tmp"/*
    done
    echo "$kind SIG$sig: $ROUNDS runs, $ended ended by the signal, target old $old, whole $whole, runs leaving files $left"
  done
done
echo "$runs runs, $bad faults"
[ $bad -eq 0 ]
