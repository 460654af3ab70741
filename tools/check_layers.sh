#!/usr/bin/env bash
# Keeps the folders of src/ on their floors: a file may include headers of its
# own folder and of the folders listed for it below, nothing higher, whether
# it names them in quotation marks or angle brackets. Only the windowing
# layer includes Qt's widgets, and the Qt-free core (the files the
# sources.cmake lists give torvik_core) includes no Qt header at all. Prints
# every include that breaks a rule and fails when there is one.
# Usage: tools/check_layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}

declare -A allowed=(
  [state]="state"
  [platform]="platform"
  [data]="state data"
  [stats]="state data stats"
  [messages]="state data platform messages"
  [files]="state data platform messages files"
  [reports]="state data platform messages stats reports"
  [analysis]="state data platform messages stats files reports analysis"
  [editor]="state data platform messages stats files reports analysis editor"
  [app]="state data platform messages stats files reports analysis editor app"
  [batch]="state data platform messages stats files reports analysis editor app batch"
)
# The windowing layer names the two plain types the records hold too, and
# nothing else of the program.
platform_exception="state/basic_types.h"

bad=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  rule=${allowed[$folder]:-}
  if [ -z "$rule" ]; then
    echo "src/$folder: a folder with no floor; add it to tools/check_layers.sh"
    bad=1
    continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    header=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$rest")
    case "$header" in */*) ;; *) continue ;; esac
    target=${header%%/*}
    [ -d "$src/$target" ] || continue
    if [ "$folder" = platform ] && [ "$header" = "$platform_exception" ]; then continue; fi
    if [[ " $rule " != *" $target "* ]]; then
      echo "${file#"$src"/}:$line: includes \"$header\", above the floor of src/$folder"
      bad=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$dir" | sed -E 's/#([[:space:]]*)include([[:space:]]*)<([^>]+)>/#\1include\2"\3"/' || true)
done

# Qt's widget headers: the names of the QtWidgets module's headers where Qt
# is installed, else the common ones.
widgets=""
for qtdir in /usr/include/x86_64-linux-gnu/qt6/QtWidgets /usr/include/qt6/QtWidgets /usr/include/aarch64-linux-gnu/qt6/QtWidgets; do
  [ -d "$qtdir" ] && widgets=$(cd "$qtdir" && ls | grep -E '^Q[A-Za-z]+$' | tr '\n' ' ') && break
done
[ -n "$widgets" ] || widgets="QApplication QWidget QDialog QLabel QLineEdit QPushButton QMainWindow QMenu QMenuBar QToolBar QMessageBox QFileDialog QTextBrowser QScrollBar QtWidgets"
while IFS= read -r hit; do
  [ -n "$hit" ] || continue
  file=${hit%%:*}
  rel=${file#"$src"/}
  folder=${rel%%/*}
  rest=${hit#*:}
  line=${rest%%:*}
  header=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$rest")
  name=${header##*/}
  # A program's main makes the application object, and nothing else of Qt's widgets.
  if [[ "$rel" == */main.cpp ]] && [ "$name" = QApplication ]; then continue; fi
  if [ "$folder" != platform ] && [[ " $widgets " == *" $name "* ]]; then
    echo "$rel:$line: includes <$header>, a Qt widget outside the windowing layer"
    bad=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$src" || true)

# The core: every .cpp that a target_sources(torvik_core ...) lists, and the
# header beside it.
for cmake in "$src"/*/sources.cmake; do
  [ -f "$cmake" ] || continue
  folder=$(basename "$(dirname "$cmake")")
  awk '/target_sources\(torvik_core/{on=1} on{print} on && /\)/{on=0}' "$cmake" |
    { grep -oE '[A-Za-z_0-9]+\.cpp' || true; } | while read -r cpp; do
      for f in "$src/$folder/$cpp" "$src/$folder/${cpp%.cpp}.h"; do
        [ -f "$f" ] || continue
        { grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$f" || true; } | while IFS= read -r qhit; do
          echo "${f#"$src"/}:${qhit%%:*}: the Qt-free core includes a Qt header"
        done
      done
    done
done > "${TMPDIR:-/tmp}/check_layers.$$"
if [ -s "${TMPDIR:-/tmp}/check_layers.$$" ]; then
  cat "${TMPDIR:-/tmp}/check_layers.$$"
  bad=1
fi
rm -f "${TMPDIR:-/tmp}/check_layers.$$"
exit $bad
