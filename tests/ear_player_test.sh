#!/bin/bash
# Play by ear, as a player who cannot see the playfield plays it: the real
# game with 音で遊ぶ on plays into a private null sink, and ear_player,
# hearing only that sink's monitor (in stereo, as it comes), plays level 1
# with the keys D and E. Five tries, each a fresh game reached by fixed
# keys (the rules' Tab Space, then Ctrl+N and Return, Return for the box);
# each try's outcome is read from the game's own state as it unloads
# (POMURU_DUMP_STATE): level 2 means level 1 was cleared. Three of the
# five must clear.
#
#   display_session.sh x11-wm -- ear_player_test.sh POMURU EAR_PLAYER
#
# on the sound server SOUND_SERVER names (sound_test_lib.sh). Exits 77
# where the server, the display or xdotool is missing. Each try's line
# gives its outcome, its time and what the player did; a try that fails
# shows all the player heard (POMURU_TEST_VERBOSE=1: every try).
# EAR_TRIES=N plays N tries instead, to watch the player; the verdict
# still asks for three cleared.
set -u

game=$(realpath "$1") && player=$(realpath "$2") || { echo "FAILED: tools missing"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: needs an X display"; exit 77; }
command -v xdotool >/dev/null || { echo "SKIPPED: needs xdotool"; exit 77; }
. "$(dirname "$0")/sound_test_lib.sh"

readonly kTries=${EAR_TRIES:-5} kNeeded=3

start_server
start_keepalive

# The game's own cues (none in its current directory), the tones on, no
# pause when the keyboard is elsewhere for a moment, and Japanese, whose
# captions find the windows.
mkdir -p "$work/game" "$XDG_CONFIG_HOME/pomuru"
printf '[sound]\non=true\nby_ear=true\n[play]\npause_when_left=false\n[language]\nchoice=ja\n' \
    >"$XDG_CONFIG_HOME/pomuru/pomuru.conf"

wait_window() { # the id of a visible window with this exact title, within a minute
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# The window with the keyboard becomes another than $1 (a box has opened),
# or $1 again (it closed), within 20 s.
wait_active() { # wait_active other|back WINDOW
    for _ in $(seq 200); do
        active=$(xdotool getactivewindow 2>/dev/null)
        if [ "$1" = other ]; then [ -n "$active" ] && [ "$active" != "$2" ] && return 0
        else [ "$active" = "$2" ] && return 0; fi
        sleep 0.1
    done
    return 1
}

cleared=0
summary=""
for try in $(seq "$kTries"); do
    log=$work/try$try
    dump=$log.state
    began=$(date +%s.%N)
    (cd "$work/game" && POMURU_DUMP_STATE=$dump exec "$game") >"$log.game" 2>&1 &
    game_pid=$!
    track "$game_pid"
    wait_window index >/dev/null || fail "try $try: no splash"
    briefing=$(wait_window Form2) || fail "try $try: no rules window"
    xdotool windowactivate --sync "$briefing" 2>/dev/null || xdotool windowfocus "$briefing"
    xdotool key --window "$briefing" Tab space # focus moves from the rules text to 試験を行う
    examination=$(wait_window ポムル) || fail "try $try: no examination window"
    xdotool windowactivate --sync "$examination" 2>/dev/null || xdotool windowfocus "$examination"
    wait_active back "$examination" || fail "try $try: the examination window never had the keyboard"
    xdotool key ctrl+n # はじめから

    # The ear from before the level starts: it hears the tone begin.
    parec -d cue_sink.monitor --raw --format=float32le --rate=48000 --channels=2 --latency-msec=10 \
        2>"$log.parec" | "$player" --seconds 60 >"$log.player" 2>&1 &
    ear=$!
    track "$ear"
    sleep 0.5
    xdotool key Return # 確認: the level's box
    wait_active other "$examination" || fail "try $try: no level-start box"
    xdotool key Return # its OK: ball 1 starts
    wait "$ear"
    untrack "$ear"
    played=$(date +%s.%N)

    # The play ends in an effect (the banner's fall, the erase's flash) and
    # an erase in its box: the box's OK, then 終わりにする, which writes the
    # state, each asked again until the game takes it and ends.
    for _ in $(seq 30); do
        kill -0 "$game_pid" 2>/dev/null || break
        if [ "$(xdotool getactivewindow 2>/dev/null)" != "$examination" ]; then
            xdotool key Return
        else
            xdotool key ctrl+q
        fi
        sleep 1
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        say "try $try: the game did not end; its windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|'); its output:"
        cat "$log.game"
        kill "$game_pid"
    fi
    wait "$game_pid" 2>/dev/null
    untrack "$game_pid"

    level=$(grep -o '"reberu":[0-9]*' "$dump" 2>/dev/null | cut -d: -f2)
    heard=$(sed -n 's/^summary: //p' "$log.player")
    seconds=$(awk -v a="$began" -v b="$played" 'BEGIN { printf "%.1f", b - a }')
    case $level in
    2) outcome=cleared; cleared=$((cleared + 1)) ;;
    1) outcome=failed ;;
    *) outcome="no outcome (state: $(head -c 200 "$dump" 2>/dev/null))" ;;
    esac
    say "try $try: $outcome, ${seconds} s from the start of the game to the end of the play; the player: $heard"
    summary="$summary $outcome"
    if [ "$outcome" != cleared ] || [ -n "${POMURU_TEST_VERBOSE:-}" ]; then
        say "--- what the player heard and did:"
        cat "$log.player"
        say "---"
    fi
done

say "cleared $cleared of $kTries tries:$summary"
[ "$cleared" -ge "$kNeeded" ] || fail "the ear player cleared level 1 in $cleared of $kTries tries (at least $kNeeded needed)"
say "PASSED"
