#!/bin/sh
# The sound switch with the real cue player at a private sound server: with
# the sound on a cue player process runs; M ends it, M starts it again; the
# choice is still there in the next run.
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

# A first run: sound on; M ends the player, M starts it again, M ends it.
run 3 "start: player running
M: player none
M: player running
M: player none"
# The next run remembers the sound off: no player until M.
run 1 "start: player none
M: player running"
# And on again after that.
run 0 "start: player running"
say "PASSED: the sound switch ends and starts the cue player, and is remembered"
