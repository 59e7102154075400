#!/bin/sh
# Builds the libFuzzer targets with clang into build-fuzz/ (CMake preset
# "fuzz") and runs each for SECONDS (default 120), as many side by side as
# there are cores, starting from its committed seeds in fuzz/corpus/NAME/. Fails on a crash, a broken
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

# The targets run side by side, as many at once as there are cores, each
# for its whole SECONDS on a core of its own.
slots=$(nproc)
running=""
status=0
finish() { # finish NAME PID: waits for that target and tells its end
  if wait "$2"; then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "build-fuzz/$1.log" | sed "s/^/fuzz: $1: /"
  else
    tail -n 80 "build-fuzz/$1.log"
    echo "fuzz: $1: FAILED; the input is in build-fuzz/artifacts/" >&2
    status=1
  fi
}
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
  dict=""
  if [ -f "fuzz/$name.dict" ]; then
    dict="-dict=fuzz/$name.dict"
  fi
  # Running holds a name and a process number for each target on a core.
  if [ $(($(echo $running | wc -w) / 2)) -ge "$slots" ]; then
    set -- $running
    finish "$1" "$2"
    shift 2
    running="$*"
  fi
  echo "fuzz: $name for $seconds s (log in $log)"
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$name-" $dict "$found" "$seeds" >"$log" 2>&1 &
  running="$running $name $!"
done
set -- $running
while [ $# -ge 2 ]; do
  finish "$1" "$2"
  shift 2
done

echo "fuzz: total $(($(date +%s) - start)) s"
exit "$status"
