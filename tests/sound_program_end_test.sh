#!/bin/sh
# The game ends with a sound server running and its cue player talking to
# it: tst_program_end's timed end with its windows, and its signal cases in
# play (the cue player ends with the game), under a private server
# (sound_test_lib.sh), on its own Xvfb with openbox.
#
#   sound_program_end_test.sh DISPLAY_SESSION TST_PROGRAM_END
#
# Exits 77 (skipped) where the sound server or its tools are missing.
set -u
session=$1
program=$2
# shellcheck source=tests/sound_test_lib.sh
. "$(dirname "$0")/sound_test_lib.sh"
start_server
# shellcheck disable=SC2154 # sound_server: sound_test_lib.sh says which
export POMURU_TEST_SOUND_SERVER="$sound_server"
bash "$session" x11-wm -- "$program" processEndsWithItsWindows aSignalEndsItAsTheCloseBox
status=$?
[ "$status" -eq 0 ] || fail "the ends with a sound server ended with status $status"
say "PASSED: the game ends at once with its windows and by a signal, its cue player with it"
