#!/bin/sh
# Configures and builds one of the presets of CMakePresets.json (asan,
# fuzz) in its build directory, for scripts/sanitize-tests.sh and
# scripts/fuzz.sh. As CI runs it (CI=true), a compiler warning fails the
# build. The presets build with Ninja: a directory made before with make is
# made anew.
#
#   scripts/preset-build.sh PRESET DIRECTORY
set -eu
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: scripts/preset-build.sh PRESET DIRECTORY" >&2; exit 2; }
preset=$1
dir=$2
werror=OFF
[ "${CI:-}" != true ] || werror=ON
if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
cmake --preset "$preset" -DPOMURU_WERROR="$werror" >/dev/null
cmake --build --preset "$preset"
