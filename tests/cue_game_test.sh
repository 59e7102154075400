#!/bin/sh
# The game's cues as a player hears them: the real examination window
# (cue_game) plays with the game's own cue players into a private
# PulseAudio null sink, which is recorded with the time of each piece.
# The cue files in the current directory are tones of their own pitch, so
# each cue is found in the recording even where two overlap.
#
#   cue_game_test.sh CUE_GAME CUE_RECORDING play|stall|restart|exit
#
# play     a scripted play through the levels for 100 s: every cue the
#          rules play is heard, in order, within 100 ms, and whole
# stall    the server stopped (SIGSTOP) for 40 s while 屈折 is pressed:
#          ball 1 keeps ticking and the handlers run; after it resumes,
#          every cue is heard again
# restart  the server killed and started again 8 s later: the cues are
#          heard again within 2 s, and the game says once that the sound
#          was lost and once that it is back
# exit     200 ends of the game, every way a player can end it, with sound
#          playing: none crashes, none takes more than 5 s
set -u

cue_game=$(realpath "$1") && cue_recording=$(realpath "$2") || { echo "FAILED: tools missing"; exit 1; }
part=$3
. "$(dirname "$0")/sound_test_lib.sh"
export QT_QPA_PLATFORM=offscreen

start_pulse
start_keepalive

# The test's own cues: collision 600 Hz for 0.5 s, erase 1200 Hz for
# 0.72 s, direction change 2400 Hz for 0.3 s.
cues="OTO1:600:0.50 OTO2:1200:0.72 OTO3:2400:0.30"
mkdir -p "$work/game"
sox -n -r 44100 -b 16 -c 1 "$work/game/ぶつかり.WAV" synth 0.50 sine 600 vol 0.3
sox -n -r 44100 -b 16 -c 1 "$work/game/消去.WAV" synth 0.72 sine 1200 vol 0.3
sox -n -r 44100 -b 16 -c 1 "$work/game/方向変換.WAV" synth 0.30 sine 2400 vol 0.3

recorder=""
start_recording() { # start_recording NAME
    parec -d cue_sink.monitor --format=s16le --rate=44100 --channels=1 --latency-msec=10 |
        "$cue_recording" stamp "$work/$1.raw" "$work/$1.stamps" &
    recorder=$!
    track "$recorder"
    sleep 0.5
}
stop_recording() {
    pkill -INT -f "parec -d cue_sink.monitor" 2>/dev/null
    wait "$recorder" 2>/dev/null
    untrack "$recorder"
}

# Runs cue_game in the cue directory: cue_game ARGS... (output in $work/game.log)
game() {
    (cd "$work/game" && exec "$cue_game" "$@") >"$work/game.log" 2>&1
}

check_recording() { # check_recording NAME [--from NS]
    name=$1
    shift
    "$cue_recording" check "$work/$name.raw" "$work/$name.stamps" "$work/events" "$@" $cues \
        >"$work/check.log"
    status=$?
    grep -v " heard after " "$work/check.log"
    return $status
}

summary() { awk '$1 == "summary"' "$work/events"; }

case $part in
play)
    start_recording play
    game play 100 "$work/events" || { cat "$work/game.log"; fail "cue_game play ended with status $?"; }
    stop_recording
    summary
    deflects=$(summary | awk '{ print $3 }')
    erases=$(summary | awk '{ print $5 }')
    failures=$(summary | awk '{ print $7 }')
    [ "${deflects:-0}" -ge 60 ] && [ "${erases:-0}" -ge 1 ] && [ "${failures:-0}" -ge 2 ] ||
        fail "the play did not press enough: $(summary)"
    check_recording play || { cat "$work/check.log"; fail "not every cue was heard whole and in time"; }
    ;;
stall)
    game stall 65 "$work/events" &
    player=$!
    track "$player"
    sleep 8
    stopped=$(awk '$1 == "ticks" { t = $2 } END { print t }' "$work/events")
    kill -STOP "$pulse"
    sleep 40
    resumed=$(awk '$1 == "ticks" { t = $2 } END { print t }' "$work/events")
    kill -CONT "$pulse"
    # What the recording hears starts after the stall: the sink's monitor
    # stops with the server.
    sleep 1
    start_recording after
    wait "$player" || { cat "$work/game.log"; fail "cue_game stall ended with status $?"; }
    untrack "$player"
    stop_recording
    summary
    # Ticks through the stall, against 64 a second of play.
    awk -v from="$stopped" -v to="$resumed" '
        $1 == "ticks" && $2 == from { t0 = $3; p0 = $4 }
        $1 == "ticks" && $2 == to { t1 = $3; p1 = $4 }
        $1 == "cue" && $3 > from && $3 < to { cues++ }
        END {
            due = (p1 - p0) * 64
            printf "during the stall: %d of %d ticks due (%.1f %%), %d cues asked for\n", t1 - t0, due, 100 * (t1 - t0) / due, cues
            exit !(due > 0 && (t1 - t0) >= 0.9 * due && cues >= 1)
        }' "$work/events" || fail "the game did not keep its pace through the stall"
    from=$(awk -v r="$resumed" 'BEGIN { printf "%.0f\n", r + 3e9 }')
    check_recording after --from "$from" ||
        { cat "$work/check.log" "$work/game.log"; fail "cues were not heard after the stall"; }
    ;;
restart)
    game stall 30 "$work/events" &
    player=$!
    track "$player"
    sleep 6
    stop_pulse
    sleep 8
    start_pulse
    start_keepalive
    back=$(awk '$1 == "ticks" { t = $2 } END { print t }' "$work/events")
    start_recording restarted
    wait "$player" || { cat "$work/game.log"; fail "cue_game stall ended with status $?"; }
    untrack "$player"
    stop_recording
    from=$(awk -v r="$back" 'BEGIN { printf "%.0f\n", r + 2e9 }')
    check_recording restarted --from "$from" ||
        { cat "$work/check.log" "$work/game.log"; fail "cues were not heard after the restart"; }
    lost=$(grep -c "No sound (" "$work/game.log")
    again=$(grep -c "Sound is back" "$work/game.log")
    say "the game said $lost time(s) that the sound was lost and $again time(s) that it was back"
    [ "$lost" -eq 1 ] && [ "$again" -eq 1 ] || { cat "$work/game.log"; fail "not one notice each way"; }
    ;;
exit)
    crashes=0
    hangs=0
    runs=0
    for round in $(seq 40); do
        for way in owari closebox closebox-box-open closebox-effect graduate; do
            runs=$((runs + 1))
            (cd "$work/game" && exec timeout -s KILL 5 "$cue_game" quit "$way") >"$work/quit.log" 2>&1
            status=$?
            if [ "$status" -eq 137 ]; then
                hangs=$((hangs + 1))
                say "run $runs ($way): still running after 5 s"
            elif [ "$status" -ne 0 ]; then
                crashes=$((crashes + 1))
                say "run $runs ($way): ended with status $status"
                tail -n 5 "$work/quit.log"
            fi
        done
    done
    say "$runs ends of the game: $crashes crashed, $hangs hung"
    [ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ] || fail "the game did not end cleanly every time"
    ;;
*)
    fail "no part $part"
    ;;
esac
say "PASSED: $part"
