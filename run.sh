#!/usr/bin/env bash
# Installs what is missing, builds, lays out the run folder and starts Torvik.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
BUILD_DIR=${TORVIK_BUILD_DIR:-build}
cmake --build "$BUILD_DIR" --target run_folder >/dev/null 2>&1 || true
cd "$BUILD_DIR/run"
exec ./torvik "$@"
