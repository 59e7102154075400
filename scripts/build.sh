#!/bin/sh
# Configures and builds a Release build in build/ (or in $1): every target,
# or only those named after the directory. With CI=true, as CI runs it, a
# compiler warning fails the build.
#
#   scripts/build.sh [DIR [TARGET...]]
set -eu
cd "$(dirname "$0")/.."
dir="${1:-build}"
[ $# -eq 0 ] || shift
werror=OFF
[ "${CI:-}" != true ] || werror=ON
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DPOMURU_WERROR="$werror" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j"$(nproc)" --target "$@"
else
  cmake --build "$dir" -j"$(nproc)"
fi
