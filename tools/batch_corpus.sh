#!/usr/bin/env bash
# The batch tool's outputs over the project's own data files, as hashes.
#
#   tools/batch_corpus.sh [--build DIR] [--record]
#
# Runs every case below (analyze in both models with --out and --json,
# compare, inspect --json --values, convert), hashes each file it writes,
# its standard output and error and its exit status, and compares the list
# with tools/batch_corpus.sha256 (--record writes that file instead). A
# change that must leave every output as it was passes only when nothing
# differs; the differing names are listed. A PDF carries the time it was
# made, and the order in which Qt embeds two fonts varies from run to run:
# a PDF is hashed as its pages, their pictures' sizes and their text,
# the date and time a printout states blanked.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=build
RECORD=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD=$2; shift 2 ;;
    --record) RECORD=1; shift ;;
    *) echo "usage: tools/batch_corpus.sh [--build DIR] [--record]" >&2; exit 2 ;;
  esac
done
BATCH=$(cd "$BUILD" && pwd)/torvik-batch
LIST=$ROOT/tools/batch_corpus.sha256
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
OUT=$WORK/hashes

# The inputs are copied beside the runs and named from there, relatively:
# the outputs that name their input (the JSON, a printout) are then the same
# in every checkout.
mkdir -p "$WORK/data/Torvik_Data" "$WORK/data/analysis" "$WORK/data/fixtures" "$WORK/data/corpus" "$WORK/run"
cp "$ROOT"/resources/Torvik_Data/* "$WORK/data/Torvik_Data/"
cp "$ROOT"/tests/files/analysis/* "$WORK/data/analysis/"
cp -R "$ROOT"/tests/files/fixtures/. "$WORK/data/fixtures/"
cp -R "$ROOT"/tests/files/corpus/. "$WORK/data/corpus/"
D=../../data
TROP=$D/Torvik_Data/troponin_example.csv
RATE=$D/Torvik_Data/rating_example.txt
AN=$D/analysis

hash_file() {  # name file
  if [[ "$2" == *.pdf ]]; then
    { pdfimages -list "$2" | awk 'NR>2{print $4,$5,$6,$7,$8}'; pdfinfo "$2" | grep -E '^(Pages|Page size):'; pdftotext -layout "$2" - | sed -E "s#Date: *[0-9/]+ +Time: *[0-9:]+#Date Time#"; } |
      sha256sum | cut -d' ' -f1
  else
    sha256sum < "$2" | cut -d' ' -f1
  fi
}

# run NAME ARGS...: the command in a folder of its own; every file it leaves
# there is part of its output.
run() {
  local name=$1; shift
  local dir=$WORK/run/$name
  mkdir -p "$dir"
  local status=0
  (cd "$dir" && "$BATCH" "$@" >"$WORK/stdout" 2>"$WORK/stderr") || status=$?
  # Paths of this run's folders differ from run to run: not part of the output.
  sed -i "s#$WORK#WORK#g; s#$ROOT#ROOT#g" "$WORK/stdout" "$WORK/stderr"
  echo "$(hash_file x "$WORK/stdout") $name/stdout" >>"$OUT"
  echo "$(hash_file x "$WORK/stderr") $name/stderr" >>"$OUT"
  echo "$(echo $status | sha256sum | cut -d' ' -f1) $name/status=$status" >>"$OUT"
  (cd "$dir" && find . -type f | LC_ALL=C sort) | while read -r f; do
    echo "$(hash_file x "$dir/$f") $name/${f#./}" >>"$OUT"
  done
}

analyze_both() {  # NAME FILE ARGS...
  local name=$1 file=$2; shift 2
  run "analyze-$name-np" analyze "$file" "$@" --out out --json run.json
  run "analyze-$name-bn" analyze "$file" "$@" --model binormal --out out --json run.json
}

analyze_both trop "$TROP" --gold Infarct --surrogate Troponin
analyze_both trop-site "$TROP" --gold Infarct --surrogate Troponin --group Site
analyze_both trop-sex-multiple "$TROP" --gold Infarct --surrogate Troponin --group Sex --graphs multiple
analyze_both trop-select "$TROP" --gold Infarct --surrogate Age --select "Age > 50" --and "Sex = F"
analyze_both trop-select-or "$TROP" --gold Infarct --surrogate Troponin --select "Age <= 50" --or "Site <> 1"
analyze_both trop-params "$TROP" --gold Infarct --surrogate Troponin --low-positive --positive 0 --confidence 99 \
  --prior 0.3 --cost-fp 2 --cost-fn 5 --benefit-tp 1 --benefit-tn 0.5
analyze_both trop-90 "$TROP" --gold Sex --surrogate Age --positive F --confidence 90
analyze_both trop-curve-svg "$TROP" --gold Infarct --surrogate Troponin --curve-only --graph-format svg
analyze_both trop-png "$TROP" --gold Infarct --surrogate Troponin --graph-format png --group Site --graphs multiple
analyze_both trop-pdf "$TROP" --gold Infarct --surrogate Troponin --graph-format pdf
analyze_both rating "$RATE" --gold Disease --surrogate Rating
analyze_both rating-fit "$RATE" --gold Disease --surrogate Rating --max-iterations 50 --tolerance 0.001 --max-categories 3
analyze_both counts "$AN/rating_counts.csv" --gold Disease --surrogate Rating --freq Count
analyze_both ratings "$AN/ratings.txt" --gold Disease --surrogate Rating
analyze_both wards "$AN/wards.csv" --gold Gold --surrogate Score --group Ward
analyze_both compare-file "$AN/compare.txt" --gold Gold --surrogate A --group Site
analyze_both three "$AN/three_values.csv" --gold Gold --surrogate Score
analyze_both novar "$TROP" --gold Nothing --surrogate Troponin
analyze_both badpositive "$TROP" --gold Infarct --surrogate Troponin --positive 7
analyze_both charsurrogate "$TROP" --gold Infarct --surrogate Sex
run analyze-print analyze "$TROP" --gold Infarct --surrogate Troponin --print printed.pdf
run analyze-print-items analyze "$TROP" --gold Infarct --surrogate Troponin --group Site --print printed.pdf \
  --print-items stat,roc,ci
run analyze-json-stdout analyze "$TROP" --gold Infarct --surrogate Troponin --json -
run analyze-usage analyze "$TROP" --gold Infarct
run analyze-help analyze

for model in nonparametric binormal; do
  run "compare-paired-$model" compare "$AN/compare.txt" --gold Gold --surrogate A --surrogate B --model $model \
    --out out --json run.json
  run "compare-paired-groups-$model" compare "$AN/compare.txt" --gold Gold --surrogate A --surrogate B \
    --group Site --model $model --out out --json run.json
  run "compare-unpaired-$model" compare "$AN/compare.txt" --gold Gold --surrogate A --group Site --model $model \
    --out out --json run.json
  run "compare-trop-$model" compare "$TROP" --gold Infarct --surrogate Troponin --surrogate Age --model $model \
    --confidence 99 --out out --graph-format svg --json run.json
  run "compare-trop-select-$model" compare "$TROP" --gold Infarct --surrogate Troponin --surrogate Age \
    --select "Sex = M" --low-positive --model $model --json run.json
done
run compare-usage compare "$AN/compare.txt" --gold Gold --surrogate A
run compare-freq compare "$AN/rating_counts.csv" --gold Disease --surrogate Rating --surrogate Count --freq Count \
  --json run.json

INPUTS=("$TROP" "$RATE")
for f in "$WORK"/data/analysis/* "$WORK"/data/fixtures/* "$WORK"/data/corpus/*; do
  INPUTS+=("$D/${f#"$WORK"/data/}")
done
for f in "${INPUTS[@]}"; do
  [ -f "$WORK/${f#../../}" ] || continue
  base=$(basename "$(dirname "$f")")-$(basename "$f")
  run "inspect-$base" inspect "$f" --json - --values
  run "inspect-names-$base" inspect "$f" --names --json - --values
  run "convert-$base" convert "$f" converted.csv
done
run convert-pdf convert "$TROP" printed.pdf
run convert-tab convert "$RATE" converted.txt --delimiter blank --names

if [ $RECORD = 1 ]; then
  cp "$OUT" "$LIST"
  echo "recorded $(wc -l <"$OUT") hashes in tools/batch_corpus.sha256"
  exit 0
fi
if diff <(cut -d' ' -f2- "$LIST") <(cut -d' ' -f2- "$OUT") >/dev/null && cmp -s "$LIST" "$OUT"; then
  echo "all $(wc -l <"$OUT") outputs as recorded"
  exit 0
fi
echo "outputs that differ from the record:"
diff "$LIST" "$OUT" | grep '^[<>]' || true
exit 1
