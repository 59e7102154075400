#!/bin/sh
# Builds ポムル with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (CMake preset "asan") and runs every test there (their repeats
# on the other desktops aside, label desktops). Fails on a
# failed test and on any sanitizer report, leaks included, also one written
# by a program a test started and whose exit status it did not look at.
#
# The sanitizer options are in the "asan" test preset, so they apply to the
# whole CTest run and to every test added later: reports go to
# build-asan/sanitizer-report.PID, third-party leaks are suppressed by
# tests/lsan.supp.
set -eu
cd "$(dirname "$0")/.."

start=$(date +%s)
scripts/preset-build.sh asan build-asan
built=$(date +%s)

# Reports of an earlier run must not fail this one, nor hide its own.
rm -f build-asan/sanitizer-report.*

status=0
# The recorded sound tests (label "recorded") play in real time; under the
# sanitizers the game and its cue player need several times the processor,
# so they play one at a time here, before the rest.
# The window tests on the other desktops (label "desktops") run the same
# code as under openbox and weston, which run here; they stay out.
# The recorded tests play at the everyday length here: what the sanitizers look for (a bad
# read, a leak, undefined behaviour) is in the code every play goes
# through, not in how long it lasts; the Release tests play them at full
# length. The player by ear (label "listening") is a test of hearing in
# real time, not of memory: the Play by ear code runs here in ear_game_*.
POMURU_TEST_LENGTH=short ctest --preset asan -L '^recorded$' -LE '^desktops$|^listening$' -j1 || status=$?
ctest --preset asan -LE '^recorded$|^desktops$' || status=$?

reports=$(find build-asan -maxdepth 1 -name 'sanitizer-report.*' -type f | sort)
if [ -n "$reports" ]; then
  for r in $reports; do
    echo "sanitize-tests: report $r:"
    cat "$r"
  done
  echo "sanitize-tests: FAILED: sanitizer reports above" >&2
  [ "$status" -ne 0 ] || status=1
fi

done_at=$(date +%s)
echo "sanitize-tests: build $((built - start)) s, tests $((done_at - built)) s"
if [ "$status" -ne 0 ]; then
  echo "sanitize-tests: FAILED" >&2
  exit "$status"
fi
echo "sanitize-tests: every test passed with no sanitizer report"
