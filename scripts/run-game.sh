#!/bin/sh
# Sets up a fresh Debian 12 or 13 machine, builds ポムル (the game and its
# cue player, nothing of the tests) and starts it. Arguments go to the game.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build pomuru
exec build/bin/pomuru "$@"
