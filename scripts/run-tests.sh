#!/bin/sh
# Sets up a fresh Debian 12 machine, builds ポムル and runs every test; then
# runs them again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# fuzzes the rules and the cue-file check for two minutes each.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh test
scripts/build.sh build
ctest --test-dir build --output-on-failure -j2
scripts/sanitize-tests.sh
scripts/fuzz.sh 120
