#!/usr/bin/env bash
# The recovery copy as a person meets it, on a virtual 1280x1024 display:
# values are typed into the editor of the real program (keys sent by
# xdotool), the copy is waited for (60 s after the first change), the
# program is killed with SIGKILL, started again, and the offer is accepted
# with Return; the grid then shows the typed values. The program runs in a
# copy of the build's run folder, so the copy lies beside that history file
# and nothing of the user's is touched. Three screenshots go to OUT_DIR.
#   tools/recovery_demo.sh [--build build] [OUT_DIR]
# Needs Xvfb, xdotool and ImageMagick's import; exits 1 when a step fails.
set -euo pipefail
build=build
if [ "${1:-}" = "--build" ]; then build=$2; shift 2; fi
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/$build/screenshots}")
mkdir -p "$out"
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$root/$build/run" "$work/run"
rm -rf "$work/run/Torvik_Recovery"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & pids+=($!); fi
sleep 1
cd "$work/run"

editor_window() { xdotool search --sync --onlyvisible --name "^Data: " | head -1; }

./torvik >/dev/null 2>&1 &
first=$!
pids+=($first)
sleep 8  # the splash goes after 4 s
win=$(editor_window)
xdotool windowfocus --sync "$win" || true
sleep 0.5
# The empty editor waits on the first name; the values go down the column
# below it (Down enters what was typed and moves on).
for keys in Marker 12.5 7.25 -3 0.001 42; do
  xdotool type --delay 60 -- "$keys"
  xdotool key Down
  sleep 0.3
done
echo "typed; waiting for the recovery copy (60 s after the first change)"
for _ in $(seq 1 90); do
  ls Torvik_Recovery/*.recovery >/dev/null 2>&1 && break
  sleep 1
done
ls Torvik_Recovery/*.recovery >/dev/null 2>&1 || { echo "no recovery copy was written"; exit 1; }
import -window root "$out/recovery-typed.png"
kill -KILL "$first"
wait "$first" 2>/dev/null || true
echo "killed with SIGKILL; starting again"

./torvik >/dev/null 2>&1 &
second=$!
pids+=($second)
offer=$(xdotool search --sync --onlyvisible --name "^Message$" | head -1)
sleep 1
import -window root "$out/recovery-offer.png"
xdotool windowfocus --sync "$offer" || true
xdotool key Return  # Yes, the default: open it
sleep 5  # the splash goes
import -window root "$out/recovery-recovered.png"
echo "screenshots: $out/recovery-typed.png recovery-offer.png recovery-recovered.png"
