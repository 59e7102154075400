#!/bin/sh
# The game's cues as a player hears them: the real examination window
# (cue_game) plays with the game's own cue players into a private
# null sink, which is recorded with the time of each piece.
# The cue files in the current directory are tones of their own pitch, so
# each cue is found in the recording even where two overlap.
#
#   cue_game_test.sh CUE_GAME CUE_RECORDING play|stall|restart|stopped|exit
#
# on the sound server SOUND_SERVER names (sound_test_lib.sh). With
# POMURU_TEST_LENGTH=short (the everyday test run, which leaves out the
# stall, the restart and the stopped stream, and the full run's fresh
# Debian 13) the plays are shorter and the ends fewer; the lengths below are
# the full ones (the default, and the full run's own tests).
#
# play     a scripted play through the levels for 100 s (short: 32 s, or
#          CUE_PLAY_SECONDS): every cue the rules play is heard, in
#          order, within 100 ms, and whole, with no gap in its playback
#          (a steady reference tone on another stream tells a gap the
#          recording itself has, which is reported and not counted)
# stall    the server stopped (SIGSTOP) for 40 s (short: 10 s) while 屈折 is pressed:
#          ball 1 keeps ticking and the handlers run; after it resumes,
#          every cue is heard again
# restart  the server killed and started again 8 s (short: 4 s) later: the cues are
#          heard again within 2 s, and the game says once that the sound
#          was lost and once that it is back
# unplugged  in play, the sink the game plays on goes away (its module
#          unloaded, as a USB headset unplugged) while another is left: the
#          cues asked for from about a second and a half after it are heard
#          on the other, and the game says at most once that the sound was
#          lost
# stopped  in play, the cue player's stream stopped from outside while
#          the player lives (see stop_player_stream): the cues asked for
#          from about a second after it are heard, and the game says at
#          most once that the sound was lost
# exit     200 ends of the game (short: 25), every way a player can end it, with sound
#          playing: none crashes, none takes more than 5 s
# rest     the game's sound stream plays only while a cue sounds: none
#          that plays (an open one is corked) while it waits for
#          確認, while paused, after a failure, while the window is
#          minimised, while the sound is switched off (when the game asks
#          for no cue at all, though 屈折 is pressed) and after a level is
#          passed by 消去; in play one with the cues and none between
#          them; and the first 屈折 after each of
#          these (going on, つづきから, the window restored, the sound
#          switched on, the next level armed), pressed the moment the
#          gauge allows, is heard whole and in time, as is every cue after
set -u

cue_game=$(realpath "$1") && cue_recording=$(realpath "$2") || { echo "FAILED: tools missing"; exit 1; }
part=$3
. "$(dirname "$0")/sound_test_lib.sh"
export QT_QPA_PLATFORM=offscreen

case ${POMURU_TEST_LENGTH:-full} in
full) play_seconds=100 deflects_per_10s=6 stall_seconds=40 stall_game_seconds=65 restart_gap=8 restart_game_seconds=30 stopped_game_seconds=30 unplugged_game_seconds=25 exit_rounds=40 ;;
short) play_seconds=32 deflects_per_10s=3 stall_seconds=10 stall_game_seconds=30 restart_gap=4 restart_game_seconds=20 stopped_game_seconds=18 unplugged_game_seconds=25 exit_rounds=5 ;;
*) fail "POMURU_TEST_LENGTH is short or full, not $POMURU_TEST_LENGTH" ;;
esac

start_server
start_keepalive tone

# The test's own cues: collision 600 Hz for 0.5 s, erase 1200 Hz for
# 0.72 s, direction change 2400 Hz for 0.3 s.
cues="Collision:600:0.50 Erase:1200:0.72 Deflect:2400:0.30"
mkdir -p "$work/game"
sox -n -r 44100 -b 16 -c 1 "$work/game/ぶつかり.WAV" synth 0.50 sine 600 vol 0.3
sox -n -r 44100 -b 16 -c 1 "$work/game/消去.WAV" synth 0.72 sine 1200 vol 0.3
sox -n -r 44100 -b 16 -c 1 "$work/game/方向変換.WAV" synth 0.30 sine 2400 vol 0.3

# The recorder reads the sink's monitor through a fifo, so that the test
# stops its own parec by its process number: other tests on the machine
# record their own sinks meanwhile.
recorders=""
parecs=""
start_recording() { # start_recording NAME [SINK]: records SINK (cue_sink) as NAME
    # Goes on once the first samples are in: right after a server's
    # restart its monitor may not answer yet, and parec then ends at once or
    # hears nothing for a while; it is asked again.
    for attempt in 1 2 3 4 5; do
        rm -f "$work/$1.fifo" "$work/$1.stamps"
        mkfifo "$work/$1.fifo" || fail "cannot make a fifo"
        "$cue_recording" stamp "$work/$1.raw" "$work/$1.stamps" <"$work/$1.fifo" &
        recorder=$!
        track "$recorder"
        parec -d "${2:-cue_sink}.monitor" --format=s16le --rate=44100 --channels=1 --latency-msec=10 \
            >"$work/$1.fifo" 2>>"$work/$1.parec.log" &
        parec=$!
        track "$parec"
        waited=0
        while [ ! -s "$work/$1.stamps" ] && kill -0 "$parec" 2>/dev/null && [ "$waited" -lt 50 ]; do
            sleep 0.1
            waited=$((waited + 1))
        done
        if [ -s "$work/$1.stamps" ]; then
            recorders="$recorders $recorder"
            parecs="$parecs $parec"
            return 0
        fi
        kill -INT "$parec" 2>/dev/null
        wait "$parec" "$recorder" 2>/dev/null
        untrack "$parec"
        untrack "$recorder"
        say "recording $1: no samples from ${2:-cue_sink}'s monitor yet (try $attempt): $(tail -n 1 "$work/$1.parec.log" 2>/dev/null)"
        sleep 0.5
    done
    fail "cannot record ${2:-cue_sink}'s monitor"
}
stop_recording() { # stops every recording
    for pid in $parecs; do kill -INT "$pid" 2>/dev/null; done
    for pid in $parecs $recorders; do
        wait "$pid" 2>/dev/null
        untrack "$pid"
    done
    parecs=""
    recorders=""
}

# Runs cue_game in the cue directory: cue_game ARGS... (output in $work/game.log)
game() {
    (cd "$work/game" && exec "$cue_game" "$@") >"$work/game.log" 2>&1
}

check_recording() { # check_recording NAME [--from NS]
    name=$1
    shift
    "$cue_recording" check "$work/$name.raw" "$work/$name.stamps" "$work/events" \
        --reference "$reference_hz" "$@" $cues \
        >"$work/check.log"
    status=$?
    grep -v " heard after " "$work/check.log"
    return $status
}

summary() { awk '$1 == "summary"' "$work/events"; }

# How often the game said the sound was lost ($lost) and back ($again).
count_notices() {
    lost=$(grep -c "No sound (" "$work/game.log")
    again=$(grep -c "Sound is back" "$work/game.log")
    say "the game said $lost time(s) that the sound was lost and $again time(s) that it was back"
}

# Stops the cue player's stream from outside while the player lives, the
# way each server can: PulseAudio's stream is moved to a second null sink
# that is then suspended; PipeWire's stream node is paused, as PipeWire
# itself leaves a stream that it failed to resume after a drain.
stop_player_stream() {
    case $sound_server in
    pulseaudio)
        input=$(timeout 10 pactl list sink-inputs 2>/dev/null | awk '
            /^Sink Input #/ { sub(/^Sink Input #/, ""); index_ = $0 }
            /application.process.binary = "pomuru-cues"/ { found = index_ }
            END { print found }')
        [ -n "$input" ] || return 1
        timeout 10 pactl load-module module-null-sink sink_name=trap_sink >/dev/null &&
            timeout 10 pactl move-sink-input "$input" trap_sink &&
            timeout 10 pactl suspend-sink trap_sink 1 &&
            say "the player's stream $input moved to a suspended sink"
        ;;
    pipewire)
        node=$(timeout 10 pw-dump 2>/dev/null | python3 -c '
import json, sys
for o in json.load(sys.stdin):
    props = (o.get("info") or {}).get("props") or {}
    if props.get("media.class") == "Stream/Output/Audio" and props.get("application.process.binary") == "pomuru-cues":
        print(o["id"])')
        [ -n "$node" ] || return 1
        timeout 10 pw-cli send-command "$node" Pause "{}" >/dev/null &&
            say "the player's stream node $node paused"
        ;;
    esac
}

case $part in
play)
    start_recording play
    seconds=${CUE_PLAY_SECONDS:-$play_seconds}
    game play "$seconds" "$work/events" || { cat "$work/game.log"; fail "cue_game play ended with status $?"; }
    stop_recording
    summary
    deflects=$(summary | awk '{ print $3 }')
    erases=$(summary | awk '{ print $5 }')
    failures=$(summary | awk '{ print $7 }')
    # About two deflects every three seconds of play (a short play warms up
    # with fewer: one every three seconds), at least one erase and two
    # failures.
    [ "${deflects:-0}" -ge $((seconds * deflects_per_10s / 10)) ] && [ "${erases:-0}" -ge 1 ] && [ "${failures:-0}" -ge 2 ] ||
        fail "the play did not press enough: $(summary)"
    check_recording play || { cat "$work/check.log"; fail "not every cue was heard whole and in time"; }
    ;;
stall)
    game stall "$stall_game_seconds" "$work/events" &
    player=$!
    track "$player"
    sleep 8
    stopped=$(awk '$1 == "ticks" { t = $2 } END { print t }' "$work/events")
    stall_server
    sleep "$stall_seconds"
    resumed=$(awk '$1 == "ticks" { t = $2 } END { print t }' "$work/events")
    resume_server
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
    game stall "$restart_game_seconds" "$work/events" &
    player=$!
    track "$player"
    sleep 6
    stop_server
    sleep "$restart_gap"
    start_server
    start_keepalive tone
    back=$(awk '$1 == "ticks" { t = $2 } END { print t }' "$work/events")
    start_recording restarted
    wait "$player" || { cat "$work/game.log"; fail "cue_game stall ended with status $?"; }
    untrack "$player"
    stop_recording
    from=$(awk -v r="$back" 'BEGIN { printf "%.0f\n", r + 2e9 }')
    check_recording restarted --from "$from" ||
        { cat "$work/check.log" "$work/game.log"; fail "cues were not heard after the restart"; }
    count_notices
    [ "$lost" -eq 1 ] && [ "$again" -eq 1 ] || { cat "$work/game.log"; fail "not one notice each way"; }
    ;;
stopped)
    game play "$stopped_game_seconds" "$work/events" &
    player=$!
    track "$player"
    sleep 5
    stop_player_stream || { cat "$work/game.log"; fail "cannot stop the cue player's stream"; }
    stopped=$("$cue_recording" now)
    start_recording stopped
    wait "$player" || { cat "$work/game.log"; fail "cue_game play ended with status $?"; }
    untrack "$player"
    stop_recording
    summary
    # About a second after the stop, every cue is heard again.
    from=$(awk -v r="$stopped" 'BEGIN { printf "%.0f\n", r + 1.2e9 }')
    awk -v s="$stopped" '$1 == "cue" && $3 > s { n++; if (n <= 3) printf "cue %s asked %.2f s after the stop\n", $2, ($3 - s) / 1e9 }' \
        "$work/events"
    check_recording stopped --from "$from" ||
        { cat "$work/check.log" "$work/game.log"; fail "cues were not heard after the stream stopped"; }
    count_notices
    [ "$lost" -le 1 ] && [ "$again" -eq "$lost" ] || { cat "$work/game.log"; fail "more than one notice"; }
    ;;
unplugged)
    timeout 10 pactl load-module module-null-sink sink_name=other_sink >/dev/null ||
        fail "cannot make a second sink"
    tries=0
    until timeout 10 pactl list short sinks 2>/dev/null | grep -q other_sink; do
        tries=$((tries + 1))
        [ "$tries" -ge 50 ] && fail "the second sink did not appear"
        sleep 0.1
    done
    # The reference tone on the second sink too, for its recording.
    sox -q -n -t raw -r 44100 -e signed -b 16 -c 1 - synth 3600 sine "$reference_hz" vol 0.1 2>/dev/null |
        pacat --raw --playback --latency-msec=300 --format=s16le --rate=44100 --channels=1 -d other_sink \
            2>>"$work/keepalive.log" &
    track $!
    start_recording other other_sink
    # The game takes the server's default, as on a desktop, not PULSE_SINK.
    (unset PULSE_SINK && game play "$unplugged_game_seconds" "$work/events") &
    player=$!
    track "$player"
    sleep 5
    module=$(timeout 10 pactl list short modules 2>/dev/null | awk '/sink_name=cue_sink/ { print $1; exit }')
    [ -n "$module" ] || fail "cannot find the sink's module"
    timeout 10 pactl unload-module "$module" || fail "cannot unplug the sink"
    unplugged=$("$cue_recording" now)
    say "the sink the game played on went away"
    wait "$player" || { cat "$work/game.log"; fail "cue_game play ended with status $?"; }
    untrack "$player"
    stop_recording
    summary
    from=$(awk -v r="$unplugged" 'BEGIN { printf "%.0f\n", r + 1.5e9 }')
    check_recording other --from "$from" ||
        { cat "$work/check.log" "$work/game.log"; fail "cues were not heard on the sink that was left"; }
    count_notices
    [ "$lost" -le 1 ] && [ "$again" -eq "$lost" ] || { cat "$work/game.log"; fail "more than one notice"; }
    ;;
rest)
    start_recording rest
    game rest "$work/events" &
    player=$!
    track "$player"
    # The cue player's streams that play (not corked) at the server, every
    # 0.2 s: "NS COUNT".
    while kill -0 "$player" 2>/dev/null; do
        count=$(timeout 10 pactl list sink-inputs 2>/dev/null | awk '
            /^Sink Input #/ { if (ours && !corked) n++; ours = 0; corked = 0 }
            /Corked: yes/ { corked = 1 }
            /application.process.binary = "pomuru-cues"/ { ours = 1 }
            END { if (ours && !corked) n++; print n + 0 }')
        echo "$("$cue_recording" now) $count" >>"$work/streams"
        sleep 0.2
    done
    wait "$player" || { cat "$work/game.log"; fail "cue_game rest ended with status $?"; }
    untrack "$player"
    stop_recording
    grep '^phase' "$work/events"
    # Each phase from a moment after it starts (a stream is let go once the
    # last cue's tail has been heard; the failure's cue lasts 0.5 s) to
    # the next one: no stream at rest, one in play.
    awk '
        FNR == NR { if ($1 == "phase") { name[++n] = $2; at[n] = $3 } next }
        {
            for (i = n; i >= 1 && at[i] > $1; i--) {}
            if (i < 1 || i == n) next
            settle = (name[i] == "over" || name[i] == "erased") ? 1.5e9 : 0.6e9
            if ($1 < at[i] + settle) next
            seen[name[i]]++
            if ($2 > most[name[i]]) most[name[i]] = $2
            if (!(name[i] in least) || $2 < least[name[i]]) least[name[i]] = $2
        }
        END {
            bad = 0
            split("waiting paused over minimised muted erased", rest, " ")
            for (k in rest) {
                p = rest[k]
                printf "%s: %d looks, at most %d stream(s)\n", p, seen[p], most[p]
                if (seen[p] < 3 || most[p] > 0) bad = 1
            }
            # In play it sounds with the cues and rests between them.
            printf "play: %d looks, %d to %d stream(s)\n", seen["play"], least["play"], most["play"]
            if (most["play"] < 1 || least["play"] > 0) bad = 1
            exit bad
        }' "$work/events" "$work/streams" ||
        { cat "$work/streams"; fail "the game played a sound stream at rest, none in play, or one throughout play"; }
    awk '$1 == "minimised-state" { print ($2 ? "the window says it is minimised" : "the window does NOT say it is minimised") }' \
        "$work/events"
    # With the sound switched off the game asks for no cue, though 屈折 is
    # pressed and taken.
    awk '
        $1 == "phase" { muted = ($2 == "muted") }
        muted && $1 == "deflect" { pressed++ }
        muted && $1 == "cue" { asked++ }
        END {
            printf "sound off: 屈折 taken %d time(s), %d cue(s) asked for\n", pressed, asked
            exit !(pressed >= 1 && asked == 0)
        }' "$work/events" || { cat "$work/events"; fail "the game asked for a cue with the sound off"; }
    resumed=$(awk '$1 == "phase" && $2 == "resumed" { print $3 }' "$work/events")
    awk -v r="$resumed" '$1 == "cue" && $3 >= r { printf "cue %s asked %.3f s after going on\n", $2, ($3 - r) / 1e9; exit }' "$work/events"
    check_recording rest --from "$resumed"
    checked=$?
    # The first cue after each way back to play, as the recording heard it:
    # the nth cue of its kind from going on is the nth line of its kind.
    for back in resumed retried restored unmuted next-level; do
        awk -v p="$back" -v r="$resumed" '
            FNR == NR {
                if ($1 == "phase" && $2 == p) at = $3
                if ($1 == "cue" && $3 >= r) { kind[++n] = $2; ns[n] = $3 }
                next
            }
            $2 == "at" && (/ heard after / || / NOT HEARD /) { line[$1, ++seen[$1]] = $0 }
            END {
                if (at == "") { printf "%s: no such phase\n", p; exit 1 }
                for (i = 1; i <= n && ns[i] < at; i++) {}
                if (i > n) { printf "%s: no cue after it\n", p; exit 1 }
                for (j = 1; j <= i; j++) if (kind[j] == kind[i]) k++
                printf "%s: cue %s asked %.3f s after it; %s\n", p, kind[i], (ns[i] - at) / 1e9, line[kind[i], k]
            }' "$work/events" "$work/check.log" || checked=1
    done
    [ "$checked" -eq 0 ] ||
        { cat "$work/check.log" "$work/game.log"; fail "the cues after going on were not heard whole and in time"; }
    ;;
exit)
    crashes=0
    hangs=0
    runs=0
    for round in $(seq "$exit_rounds"); do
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
