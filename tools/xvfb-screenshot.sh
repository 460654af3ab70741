#!/usr/bin/env bash
# Runs a program on a virtual 1280x1024 display with a window manager and
# saves a screenshot of the whole screen after a few seconds.
#   tools/xvfb-screenshot.sh OUT.png SECONDS PROGRAM [ARGS...]
set -euo pipefail
out=$1; wait=$2; shift 2
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & fi
sleep 1
"$@" &
prog=$!
sleep "$wait"
import -window root "$out"
kill $prog 2>/dev/null || true
