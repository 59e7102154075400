#!/bin/sh
# Level 1 played by ear as a player hears it: the real examination window
# (ear_game) with the setting on plays into a private null sink, recorded
# in stereo with the time of each piece (sound_test_lib.sh), and
# ear_recording checks what was heard against where ball 1 went: its tone
# on the left at first and moving right as the ball does, its pitch
# rising as it comes down, the P.K. chime about 50 ticks after the start.
#
#   ear_game_test.sh EAR_GAME CUE_RECORDING EAR_RECORDING
set -u

ear_game=$(realpath "$1") && cue_recording=$(realpath "$2") && ear_recording=$(realpath "$3") ||
    { echo "FAILED: tools missing"; exit 1; }
. "$(dirname "$0")/sound_test_lib.sh"
export QT_QPA_PLATFORM=offscreen

start_server
start_keepalive

# The cues of the game's own files are not what is heard here: the test's
# own, quiet and far above the tones, so that they do not hide them.
mkdir -p "$work/game"
sox -n -r 44100 -b 16 -c 1 "$work/game/ぶつかり.WAV" synth 0.20 sine 6000 vol 0.05
sox -n -r 44100 -b 16 -c 1 "$work/game/消去.WAV" synth 0.20 sine 6000 vol 0.05
sox -n -r 44100 -b 16 -c 1 "$work/game/方向変換.WAV" synth 0.20 sine 6000 vol 0.05

rm -f "$work/ear.fifo"
mkfifo "$work/ear.fifo" || fail "cannot make a fifo"
"$cue_recording" stamp "$work/ear.raw" "$work/ear.stamps" <"$work/ear.fifo" &
recorder=$!
track $recorder
parec -d cue_sink.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=10 >"$work/ear.fifo" &
parec_pid=$!
track $parec_pid
sleep 0.5

(cd "$work/game" && exec "$ear_game" "$work/events" 8) >"$work/game.log" 2>&1 ||
    { cat "$work/game.log"; fail "ear_game ended with status $?"; }
sleep 0.3
kill -INT "$parec_pid" 2>/dev/null
wait "$parec_pid" 2>/dev/null
wait "$recorder" 2>/dev/null
untrack "$parec_pid"
untrack "$recorder"

grep -q "^sound running" "$work/events" || skip "the game's sound did not start here"
"$ear_recording" "$work/ear.raw" "$work/ear.stamps" "$work/events" || fail "the play by ear was not heard as played"
say "PASSED"
