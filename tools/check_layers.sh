#!/usr/bin/env bash
# Keeps the folders of src/ on their floors: a file may include headers of its
# own folder and of the folders listed for it below, nothing higher. Prints
# every include that breaks the rule and fails when there is one.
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
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" || true)
done
exit $bad
