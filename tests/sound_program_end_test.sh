#!/bin/sh
# The game ends with its windows with a sound server running and its cue
# player talking to it: tst_program_end's timed case under a private
# server (sound_test_lib.sh), on its own Xvfb with openbox.
#
#   sound_program_end_test.sh DISPLAY_SESSION TST_PROGRAM_END
session=$1
program=$2
# shellcheck source=tests/sound_test_lib.sh
. "$(dirname "$0")/sound_test_lib.sh"
start_server
# shellcheck disable=SC2154 # sound_server: sound_test_lib.sh says which
POMURU_TEST_SOUND_SERVER=$sound_server bash "$session" x11-wm -- "$program" processEndsWithItsWindows
