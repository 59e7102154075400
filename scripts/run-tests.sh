#!/bin/sh
# Sets up a fresh Debian 12 or 13 machine, builds ポムル and runs every test; then
# runs them again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs each fuzz target (the rules, the cue-file check, the recordings) for
# two minutes.
set -eu
cd "$(dirname "$0")/.."

began=$(date +%s)
step=$began
timed() { # prints how long the part named $1 took
  now=$(date +%s)
  echo "run-tests: $1 $((now - step)) s"
  step=$now
}

scripts/setup.sh test
timed setup
# The committed pictures are what the drawing tool makes of them here; the
# brush characters are rasterised by this machine's ImageMagick, so the
# check belongs to the machine the pictures are made on, not to every test
# run.
python3 tools/make_pictures.py --check
timed pictures
scripts/build.sh build
timed build
ctest --test-dir build --output-on-failure -j2
timed tests
scripts/sanitize-tests.sh
timed sanitizers
scripts/fuzz.sh 120
timed fuzzing
echo "run-tests: total $(($(date +%s) - began)) s"
