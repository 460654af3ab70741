#!/usr/bin/env bash
# Builds the reader's libFuzzer target with clang (address and undefined-
# behaviour sanitizers) from the Qt-free sources it needs, and runs it from
# the committed seed corpus.
#
#   run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS
#
# New inputs that the run finds go to WORK_DIR/corpus, never into the source
# tree; a crashing input is kept as WORK_DIR/artifacts/crash-*. Exits 77 (the
# test is then reported as skipped) when clang or its fuzzer runtime is absent.
set -euo pipefail
SRC=${1:?source dir}
WORK=${2:?work dir}
SECONDS_TO_RUN=${3:-25}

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
  tests/files/fuzz_reader.cpp
)
paths=()
for s in "${SOURCES[@]}"; do paths+=("$SRC/$s"); done

"$CLANG" -std=c++17 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$SRC/src" "${paths[@]}" -o "$WORK/fuzz_reader"

cd "$WORK"
# libFuzzer ends a run that found a fault with 77 by default, the code by
# which this test says it was skipped: a fault must fail it.
exec ./fuzz_reader corpus "$SRC/tests/files/corpus" \
  -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -artifact_prefix=artifacts/ -print_final_stats=1 -error_exitcode=1
