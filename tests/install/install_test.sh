#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs Torvik from there, as a
# user of an installed program would: the batch tool's help and an analysis
# of the installed sample data, the desktop files checked by the desktop's
# own validators, and the desktop program on a virtual display, which must
# find its help file and sample data in the prefix and make its history file
# under the user's configuration folder.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
for f in bin/torvik bin/torvik-batch share/torvik/Torvik.chm share/torvik/Torvik_Data/troponin_example.csv \
         share/torvik/Torvik_Data/rating_example.txt share/applications/example.ostrigal.torvik.desktop \
         share/metainfo/example.ostrigal.torvik.metainfo.xml share/icons/hicolor/scalable/apps/torvik.svg \
         share/man/man1/torvik.1.gz share/man/man1/torvik-batch.1.gz; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/torvik.png
  [ -f "$png" ] || fail "no ${size}-pixel icon"
  # The PNG header's width and height (big-endian, bytes 16 to 23).
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w $h" = "$size $size" ] || fail "the ${size}-pixel icon is $w x $h"
done
zcat "$share/man/man1/torvik-batch.1.gz" | grep -q '^\.SS analyze' || fail "torvik-batch.1 has no analyze section"
zcat "$share/man/man1/torvik.1.gz" | grep -q '^\.TH TORVIK 1' || fail "torvik.1 is no manual page"

# The desktop's validators, on the installed files.
desktop-file-validate "$share/applications/example.ostrigal.torvik.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/example.ostrigal.torvik.metainfo.xml" >"$work/appstream.txt" 2>&1 \
  || { cat "$work/appstream.txt"; fail "appstreamcli validate"; }

# The batch tool, run from elsewhere, on the installed sample data: what the
# build's own program gives.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
"$prefix/bin/torvik-batch" --help | grep -q '^usage: torvik-batch COMMAND' || fail "torvik-batch --help"
sample=$share/torvik/Torvik_Data/troponin_example.csv
"$prefix/bin/torvik-batch" analyze "$sample" --gold Infarct --surrogate Troponin --json "$work/installed.json" \
  >/dev/null || fail "the installed torvik-batch analyze"
"$build/torvik-batch" analyze "$sample" --gold Infarct --surrogate Troponin --json "$work/built.json" >/dev/null
cmp -s "$work/installed.json" "$work/built.json" || fail "the installed analysis differs from the build's"
grep -q '"area"' "$work/installed.json" || fail "no area in the analysis"

# The desktop program on a virtual display, started from a folder with no
# history file and given a data file, with a home of its own.
home=$work/home
mkdir -p "$home/Documents"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=:$(head -n1 "$work/display")
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache DISPLAY=$display QT_QPA_PLATFORM=xcb \
  "$prefix/bin/torvik" "$sample" >"$work/torvik.log" 2>&1 &
program=$!
# The given file is opened once the windows are up: the File Structure
# question shows; an error message never does.
windows=""
for _ in $(seq 200); do
  windows=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null || true)
  grep -q '"File Structure"' <<<"$windows" && break
  kill -0 "$program" 2>/dev/null || { cat "$work/torvik.log"; fail "torvik ended at start-up"; }
  sleep 0.1
done
grep -q '"Torvik Main Window"' <<<"$windows" || { echo "$windows"; fail "no main window"; }
grep -q '"File Structure"' <<<"$windows" || { echo "$windows"; fail "the given file was not opened"; }
grep -q '"Torvik Error Message"' <<<"$windows" && { echo "$windows"; fail "an error message was shown"; }

history=$home/.config/torvik/Torvik.hst
[ -f "$history" ] || fail "no history file under XDG_CONFIG_HOME"
[ "$(stat -c %s "$history")" = 1564 ] || fail "the history file is not one record"
# The data folder (bytes 17 to 145) and the output folder (146 to 274), blank-padded.
field() { dd if="$history" bs=1 skip="$1" count=129 2>/dev/null | sed 's/ *$//'; }
[ "$(field 16)" = "$share/torvik/Torvik_Data" ] || fail "data folder: '$(field 16)'"
[ "$(field 145)" = "$home/Documents" ] || fail "output folder: '$(field 145)'"
[ -d "$home/.cache/torvik" ] || fail "no folder for the temporary pictures"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files left where the program was started: $(ls -A "$work/elsewhere")"
grep -o "\"[^\"]*\"" <<<"$windows" | sort -u | tr "\n" " "; echo
echo "installed into $prefix and ran from there"
