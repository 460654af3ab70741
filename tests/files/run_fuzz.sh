#!/usr/bin/env bash
# Builds one of the readers' libFuzzer targets with clang (address and
# undefined-behaviour sanitizers) from the Qt-free sources it needs, and runs
# it from its seeds: the text reader's committed corpus, or for the
# statistics programs' files the fixtures of tests/files/fixtures/stat, each
# behind the byte that gives it its own ending.
#
#   run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS [text|stat]
#
# New inputs that the run finds go to WORK_DIR/corpus, never into the source
# tree; a crashing input is kept as WORK_DIR/artifacts/crash-*. Exits 77 (the
# test is then reported as skipped) when clang or its fuzzer runtime is absent.
set -euo pipefail
SRC=${1:?source dir}
WORK=${2:?work dir}
SECONDS_TO_RUN=${3:-25}
TARGET=${4:-text}

CLANG=${CLANGXX:-clang++}
if ! command -v "$CLANG" >/dev/null 2>&1; then
  echo "SKIPPED: $CLANG not found; install clang and libclang-rt-14-dev to fuzz the reader"
  exit 77
fi
mkdir -p "$WORK/corpus" "$WORK/artifacts"
probe="$WORK/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe"
if ! "$CLANG" -fsanitize=fuzzer "$probe" -o "$WORK/probe" >/dev/null 2>&1; then
  echo "SKIPPED: $CLANG cannot link -fsanitize=fuzzer; install libclang-rt-14-dev"
  exit 77
fi

SOURCES=(
  src/files/data_file.cpp
  src/files/field_reader.cpp
  src/files/input_scan.cpp
  src/files/input_load.cpp
  src/files/reader_hooks.cpp
  src/data/dataset_store.cpp
  src/data/number_format.cpp
  src/data/utf8_text.cpp
  src/state/global_state.cpp
  src/state/error_hook.cpp
)
LIBS=()
case "$TARGET" in
  text)
    SOURCES+=(tests/files/fuzz_reader.cpp)
    SEEDS="$SRC/tests/files/corpus"
    MAX_LEN=8192
    ;;
  stat)
    # ReadStat comes from the system, uninstrumented.
    if [ ! -e /usr/include/readstat.h ]; then
      echo "SKIPPED: readstat.h not found; install libreadstat-dev"
      exit 77
    fi
    SOURCES+=(src/files/stat_file_reader.cpp tests/files/fuzz_stat_reader.cpp)
    LIBS=(-lreadstat)
    SEEDS="$WORK/stat_seeds"
    rm -rf "$SEEDS"
    mkdir -p "$SEEDS"
    # The first byte's low bits choose the ending, as fuzz_stat_reader.cpp reads them.
    ending_byte() {
      case "$1" in
        sav) echo 0 ;; zsav) echo 1 ;; por) echo 2 ;; dta) echo 3 ;; sas7bdat) echo 4 ;; xpt) echo 5 ;;
      esac
    }
    for f in "$SRC"/tests/files/fixtures/stat/*; do
      b=$(ending_byte "${f##*.}")
      [ -n "$b" ] || continue
      [ "$(stat -c %s "$f")" -le 20000 ] || continue  # the 1001 variables: error 9 comes with the small block
      { printf "\\$(printf %03o "$b")"; cat "$f"; } > "$SEEDS/$(basename "$f")"
    done
    MAX_LEN=20000
    ;;
  *)
    echo "unknown fuzz target: $TARGET" >&2
    exit 2
    ;;
esac
paths=()
for s in "${SOURCES[@]}"; do paths+=("$SRC/$s"); done

BINARY="$WORK/fuzz_${TARGET}_reader"
"$CLANG" -std=c++17 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$SRC/src" "${paths[@]}" "${LIBS[@]}" -o "$BINARY"

cd "$WORK"
# libFuzzer ends a run that found a fault with 77 by default, the code by
# which this test says it was skipped: a fault must fail it.
exec "$BINARY" corpus "$SEEDS" \
  -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 -max_len="$MAX_LEN" \
  -artifact_prefix=artifacts/ -print_final_stats=1 -error_exitcode=1
