#!/bin/sh
# Sets up a fresh Debian 12 machine, builds ポムル and runs every test.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
ctest --test-dir build --output-on-failure -j2
