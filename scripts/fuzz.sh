#!/bin/sh
# Builds the libFuzzer targets with clang into build-fuzz/ (CMake preset
# "fuzz") and runs each for SECONDS (default 120), starting from its
# committed seeds in fuzz/corpus/NAME/. Fails on a crash, a broken
# invariant, a sanitizer report, a leak or an input that hangs, and keeps
# the input that did it in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [SECONDS]
#   build-fuzz/bin/fuzz_NAME build-fuzz/artifacts/FILE    replays one input
set -eu
cd "$(dirname "$0")/.."

seconds="${1:-120}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;;
esac

start=$(date +%s)
scripts/preset-build.sh fuzz build-fuzz
echo "fuzz: build $(($(date +%s) - start)) s"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_SYMBOLIZER_PATH="/usr/bin/llvm-symbolizer-$(cat scripts/llvm-version)"

status=0
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  fuzzer="build-fuzz/bin/fuzz_$name"
  if [ ! -x "$fuzzer" ]; then
    echo "fuzz: $name: no target built for these seeds, skipped"
    continue
  fi
  # What the fuzzer finds stays in the build tree between runs; the
  # committed seeds are only read.
  found="build-fuzz/corpus/$name"
  log="build-fuzz/$name.log"
  mkdir -p "$found" build-fuzz/artifacts
  set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$name-"
  if [ -f "fuzz/$name.dict" ]; then
    set -- "$@" -dict="fuzz/$name.dict"
  fi
  echo "fuzz: $name for $seconds s (log in $log)"
  if "$fuzzer" "$@" "$found" "$seeds" >"$log" 2>&1; then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$log" | sed "s/^/fuzz: $name: /"
  else
    tail -n 80 "$log"
    echo "fuzz: $name: FAILED; the input is in build-fuzz/artifacts/" >&2
    status=1
  fi
done

echo "fuzz: total $(($(date +%s) - start)) s"
exit "$status"
