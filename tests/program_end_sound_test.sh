#!/bin/sh
# The game ended by a signal in play with a sound server running, so that
# its cue player is there to be ended with it: tst_program_end's signal
# cases on an X display of their own, at a private sound server.
#
#   program_end_sound_test.sh DISPLAY_SESSION TST_PROGRAM_END
#
# Exits 77 (skipped) where the sound server or its tools are missing.
set -u

session=$1
program=$2
. "$(dirname "$0")/sound_test_lib.sh"
start_server
export POMURU_TEST_SOUND_SERVER="$sound_server"
bash "$session" x11-wm -- "$program" aSignalEndsItAsTheCloseBox
status=$?
[ "$status" -eq 0 ] || fail "the signal cases ended with status $status"
say "PASSED: a signal in play ends the game, its cue player with it"
