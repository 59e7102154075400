#!/bin/sh
# Configures and builds a Release build in build/ (or in $1): every target,
# or only those named after the directory. With CI=true, as CI runs it, a
# compiler warning fails the build.
#
#   scripts/build.sh [DIR [TARGET...]]
#
# A new build directory is made with Ninja where it is installed (setup.sh
# installs it): it keeps both cores busy across the many small test
# programs, where make leaves one idle between them. A directory made
# before keeps the generator it was made with.
set -eu
cd "$(dirname "$0")/.."
dir="${1:-build}"
[ $# -eq 0 ] || shift
werror=OFF
[ "${CI:-}" != true ] || werror=ON
generator=""
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator="-GNinja"
fi
# shellcheck disable=SC2086
cmake -S . -B "$dir" $generator -DCMAKE_BUILD_TYPE=Release -DPOMURU_WERROR="$werror" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j"$(nproc)" --target "$@"
else
  cmake --build "$dir" -j"$(nproc)"
fi
