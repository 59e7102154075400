#!/bin/sh
# Sets up a fresh Debian 12 or 13 machine, builds ポムル and starts it.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/bin/pomuru
