#!/bin/sh
# The tests of ポムル, on a fresh Debian 12 or 13 machine.
#
#   scripts/run-tests.sh         installs what is missing, builds a Release
#                                build and runs every test, the long recorded
#                                sound plays and the many ends of the game at
#                                a shorter length, and leaves the sound
#                                server's failures (a stall, a restart, a
#                                stream stopped from outside; label
#                                sound_failures) and the window tests on
#                                Xfwm, KWin and Mutter (label desktops) to
#                                the full run (about 8 minutes on 2 cores)
#   scripts/run-tests.sh --full  what CI runs: the pictures checked against
#                                their drawing tool, the Release build and
#                                every test at full length, the window
#                                tests also under Xfwm, KWin (X11 and
#                                Wayland) and Mutter, every test again
#                                under AddressSanitizer and
#                                UndefinedBehaviorSanitizer, two minutes of
#                                fuzzing per target, then this everyday
#                                command in a fresh, minimal Debian 13 (root
#                                only), as a newcomer there would run it,
#                                and the sound server's failures there.
#                                Every part runs even when one before it
#                                failed; any failing fails the run.
set -eu
cd "$(dirname "$0")/.."

full=false
case ${1:-} in
"") ;;
--full) full=true ;;
*) echo "usage: scripts/run-tests.sh [--full]" >&2; exit 2 ;;
esac

began=$(date +%s)
step=$began
timed() { # prints how long the part named $1 took
  now=$(date +%s)
  echo "run-tests: $1 $((now - step)) s"
  step=$now
}

# The full run also runs the window tests on the desktops players use
# (label desktops), and installs their window managers for that.
if $full; then
  scripts/setup.sh desktops
  export POMURU_DESKTOPS=required
else
  scripts/setup.sh test
fi
timed setup

# The recorded sound tests play one at a time, with nothing beside them:
# two side by side (a server restarted beside another play) have failed a
# cue check in a full-length run and in a fresh Debian 13.
# The everyday run leaves out the tests labelled $1 (none: "^$").
all_tests() {
  status=0
  ctest --test-dir build --output-on-failure -L '^recorded$' -LE "$1" -j1 || status=$?
  ctest --test-dir build --output-on-failure -LE "^recorded\$|$1" -j2 || status=$?
  return "$status"
}

if ! $full; then
  export POMURU_TEST_LENGTH=short
  scripts/build.sh build
  timed build
  all_tests '^sound_failures$|^desktops$'
  timed tests
  echo "run-tests: total $(($(date +%s) - began)) s (the full run: scripts/run-tests.sh --full)"
  exit 0
fi

export POMURU_TEST_LENGTH=full
failed=""
part() { # part NAME COMMAND...: runs it, notes a failure and goes on
  name=$1
  shift
  "$@" || failed="$failed $name"
  timed "$name"
}
# The committed pictures are what the drawing tool makes of them here; the
# brush characters are rasterised by this machine's ImageMagick, so the
# check belongs to the machine the pictures are made on, not to every test
# run.
part pictures python3 tools/make_pictures.py --check
part build scripts/build.sh build
if [ -x build/bin/pomuru ]; then
  part tests all_tests '^$'
fi
part sanitizers scripts/sanitize-tests.sh
part fuzzing scripts/fuzz.sh 120
part debian13 scripts/test-in-debian.sh trixie --sound-failures

echo "run-tests: total $(($(date +%s) - began)) s"
if [ -n "$failed" ]; then
  echo "run-tests: FAILED:$failed" >&2
  exit 1
fi
echo "run-tests: every part passed"
