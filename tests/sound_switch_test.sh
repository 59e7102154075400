#!/bin/sh
# The sound switch with the real cue player at a private sound server: the
# player starts the first time the sound is on and then stays, silent
# while the sound is off, so that M never waits for a new one to start;
# the choice is still there in the next run.
#
#   sound_switch_test.sh SOUND_SWITCH
#
# Exits 77 (skipped) where the sound server or its tools are missing.
set -u

switch=$(realpath "$1") || { echo "FAILED: no sound_switch at $1"; exit 1; }
. "$(dirname "$0")/sound_test_lib.sh"
start_server
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen

run() { # run PRESSES EXPECTED-OUTPUT
    out=$(timeout 60 "$switch" "$1" 2>"$work/switch.err") || { cat "$work/switch.err"; fail "sound_switch $1 ended with status $?"; }
    [ "$out" = "$2" ] || { printf 'got:\n%s\nwanted:\n%s\n' "$out" "$2"; cat "$work/switch.err"; fail "sound_switch $1"; }
}

# A first run: sound on; M off and on again keeps the one player.
run 3 "start: player running (new)
M: player running (same)
M: player running (same)
M: player running (same)"
# The next run remembers the sound off: no player until M.
run 1 "start: player none
M: player running (new)"
# And on again after that.
run 0 "start: player running (new)"
say "PASSED: the sound switch keeps its one cue player, which starts with the sound on, and is remembered"
