#!/bin/sh
# Configures and builds a Release build in build/ (or in $1). With CI=true,
# as CI runs it, a compiler warning fails the build.
set -eu
cd "$(dirname "$0")/.."
dir="${1:-build}"
werror=OFF
[ "${CI:-}" != true ] || werror=ON
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DPOMURU_WERROR="$werror" >/dev/null
cmake --build "$dir" -j"$(nproc)"
