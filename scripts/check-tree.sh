#!/bin/sh
# Checks that docs/DEVELOPING.md names every file the repository holds:
# each path git tracks must match one of the names in backticks there,
# written as the path itself or as a pattern (`app/windows/exam_window.*`,
# `assets/pictures/*.xpm`). Prints each file it misses and fails if any.
#
#   scripts/check-tree.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/..}"
if ! command -v git >/dev/null || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "SKIP: not a git checkout"
  exit 77
fi
names=$(mktemp)
trap 'rm -f "$names"' EXIT
# The names in backticks: paths and patterns from the top (a pattern's *
# matches across directories; one that starts with it would match anything).
# shellcheck disable=SC2016
grep -o '`[^` ]*`' docs/DEVELOPING.md | tr -d '`' | grep -v '^\*' | sort -u >"$names"
missing=0
# core.quotepath off: the cue files' Japanese names as they are.
git -c core.quotepath=off ls-files | {
  while IFS= read -r file; do
    found=no
    while IFS= read -r name; do
      # shellcheck disable=SC2254
      case $file in $name) found=yes; break ;; esac
    done <"$names"
    if [ $found = no ]; then
      echo "not in docs/DEVELOPING.md: $file"
      missing=$((missing + 1))
    fi
  done
  [ "$missing" -eq 0 ] || { echo "FAIL: $missing files missing from docs/DEVELOPING.md"; exit 1; }
  echo "docs/DEVELOPING.md names every file"
}
