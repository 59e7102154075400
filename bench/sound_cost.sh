#!/bin/sh
# What the sound costs the player's machine in each state of the game: the
# game (cue_game, the real examination window with a scripted player), its
# cue player and the sound server's processes, in % of one core, while the
# game waits for 確認, in play, paused, and after a failure, and how often
# the server's threads were woken. A private server with only a null sink
# (tests/sound_test_lib.sh), no recorder and no other stream, so what the
# server spends is the game's alone; the server with no client at all is
# the first row. As on a desktop, the server suspends a sink that nothing
# has played into for 5 s (WirePlumber's default; PulseAudio's
# module-suspend-on-idle).
#
#   bench/sound_cost.sh [-b BUILD] [-s SECONDS] [-S "SERVER..."] [-x] [-d "DISPLAY..."] [-k KBOUNCE]
#
#   -b BUILD    the build tree (cue_game, cue_recording, pomuru-cues); build
#   -s SECONDS  each state's length (15); the first 2 s of each are not
#               counted, so that a stream corked or uncorked has settled,
#               nor its last half second, so that the next state's start
#               is not
#   -S          the servers: pulseaudio and/or pipewire (both)
#   -x          the game on an X server of its own (Xvfb), as on a desktop,
#               rather than on Qt's offscreen platform
#   -d          the display servers, each a run of its own: x (Xvfb),
#               weston-pixman, weston-gl (weston's headless back-end with
#               that renderer, and XWayland); a weston that cannot start
#               is said so and skipped. The display server's CPU and
#               wake-ups count, and on X the frames the game's window
#               sends a second and their area (pomuru-damage-watch, an X
#               client beside it, through the X Damage extension)
#   -k KBOUNCE  then KBounce in play, its sounds on, on the same server and
#               X server (implies -x): `kbounce` for the one on PATH, or a
#               Debian root that has it (bench/make_kbounce_root.sh; run as
#               root, it is entered with chroot)
#
# The game column is the game's window with the test tool's scripted
# player beside it in its process, which looks at the window after each
# tick and sleeps while the game rests. Run it on a quiet machine.
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)

if [ "${1:-}" = --one ]; then
    server=$2 seconds=$3 cue_game=$4 cue_recording=$5 display=$6 kbounce=$7 damage_watch=$8
    # Idle sinks suspend after 5 s, as on a desktop.
    SOUND_SERVER=$server SOUND_SERVER_SUSPENDS=1
    export SOUND_SERVER SOUND_SERVER_SUSPENDS
    . "$source_dir/tests/sound_test_lib.sh"
    . "$here/kbounce_in_play.sh"
    export QT_QPA_PLATFORM=offscreen
    case $display in
    x) start_x_server ;;
    weston-pixman) start_weston pixman ;;
    weston-gl) start_weston gl ;;
    esac
    [ "$display" = offscreen ] || export QT_QPA_PLATFORM=xcb
    start_server
    display=$(display_pids)
    # The CPU from the scheduler's own count, in nanoseconds, thread by
    # thread (/proc/PID/task/*/schedstat): /proc/PID/stat counts in 10 ms
    # clock ticks, too coarse for a state that costs 0.1 % (13 ms in 13 s).
    # A thread that ends takes its time along; the counted processes keep
    # theirs through a state.
    clk_tck=1000000000
    ticks() { # ticks PID...: their CPU in ns together
        for pid in "$@"; do cat "/proc/$pid/task/"*/schedstat 2>/dev/null; done |
            awk '{ t += $1 } END { printf "%.0f\n", t }'
    }
    wakeups() { # wakeups PID...: how often their threads have been woken, together
        for pid in "$@"; do cat "/proc/$pid/task/"*/status 2>/dev/null; done |
            awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
    }
    sample() {
        echo "$("$cue_recording" now) $(ticks $game) $(ticks $player) $(ticks $server_pids) $(ticks $display)" \
            "$(wakeups $server_pids) $(wakeups $game) $(wakeups $display)"
    }
    # share "NS G P S D Ws Wg Wd" "...": game, player, sound server and
    # display server in % of a core, their sum, and the wake-ups a second of
    # the sound server, the game and the display server
    share() {
        echo "$1 $2" | awk -v hz="$clk_tck" '{
            s = ($9 - $1) / 1e9
            g = 100 * ($10 - $2) / hz / s; p = 100 * ($11 - $3) / hz / s
            v = 100 * ($12 - $4) / hz / s; d = 100 * ($13 - $5) / hz / s
            # a thread that ended meanwhile takes its count along
            ws = ($14 - $6) / s; wg = ($15 - $7) / s; wd = ($16 - $8) / s
            printf "%.2f %.2f %.2f %.2f %.2f %.0f %.0f %.0f\n", g, p, v, d, g + p + v + d,
                (ws > 0 ? ws : 0), (wg > 0 ? wg : 0), (wd > 0 ? wd : 0) }'
    }
    # watch_damage WINDOW: what that window sends the X server, counted by
    # an X client beside it for the state's counted time; damage_figures
    # then prints its frames a second and area a frame ("- -" without one)
    watcher=""
    watch_damage() {
        rm -f "$work/damage"
        [ -n "$1" ] && [ -x "$damage_watch" ] && [ "$QT_QPA_PLATFORM" = xcb ] || { watcher=""; return; }
        "$damage_watch" "$1" "$(awk -v s="$seconds" 'BEGIN { print s - 2.5 }')" >"$work/damage" 2>&1 &
        watcher=$!
    }
    damage_figures() {
        [ -n "$watcher" ] && wait "$watcher" 2>/dev/null
        awk '/^damage / { printf "%s %s %s", $5, $9, $7; found = 1 } END { if (!found) printf "- - -" }' \
            "$work/damage" 2>/dev/null || printf -- "- - -"
    }

    # The server alone, before any client.
    game="" player=""
    sleep 2
    a=$(sample)
    sleep "$seconds"
    set -- $(share "$a" "$(sample)")
    echo "row $server no-game - - $3 $4 $5 $6 - $8 - - -"

    mkdir -p "$work/game"
    (cd "$work/game" && exec "$cue_game" rest "$work/events" "$seconds") >"$work/game.log" 2>&1 &
    game=$!
    track "$game"
    # at_phase NAME: waits until the game notes that phase
    at_phase() {
        until grep -q "^phase $1 " "$work/events" 2>/dev/null; do
            kill -0 "$game" 2>/dev/null || { cat "$work/game.log"; fail "the game ended before $1"; }
            sleep 0.05
        done
    }
    for phase in waiting:play play:paused paused:resumed over:end; do
        from=${phase%:*} to=${phase#*:}
        at_phase "$from"
        [ -n "$player" ] || player=$(pgrep -P "$game" -x pomuru-cues | head -n 1)
        sleep 2
        [ "$QT_QPA_PLATFORM" = xcb ] && [ -z "${window:-}" ] &&
            window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1)
        watch_damage "${window:-}"
        a=$(sample)
        # Counted until half a second before the state's length is up, not
        # until the next state is seen: the script's step into it (a box
        # opened, a level started) is the next state's cost, not this one's.
        from_ns=$(awk -v p="$from" '$1 == "phase" && $2 == p { print $3; exit }' "$work/events")
        until_ns=$((from_ns + seconds * 1000000000 - 500000000))
        left=$(( (until_ns - $("$cue_recording" now)) / 1000000 ))
        [ "$left" -le 0 ] || sleep "$(awk -v ms="$left" 'BEGIN { printf "%.3f", ms / 1000 }')"
        b=$(sample)
        at_phase "$to"
        [ -z "$watcher" ] || kill "$watcher" 2>/dev/null
        echo "row $server $from $(share "$a" "$b") $(damage_figures)"
    done
    wait "$game"
    [ -z "$kbounce" ] || kbounce_in_play
    exit 0
fi

build=$source_dir/build
seconds=15
servers="pulseaudio pipewire"
display=offscreen
kbounce=""
while getopts b:s:S:xd:k: option; do
    case $option in
    b) build=$OPTARG ;;
    s) seconds=$OPTARG ;;
    S) servers=$OPTARG ;;
    x) display=x ;;
    d) display=$OPTARG ;;
    k) kbounce=$OPTARG; [ "$display" != offscreen ] || display=x ;;
    *) sed -n '/^#   bench\/sound_cost.sh/,/^#   -S/p' "$0" >&2; exit 2 ;;
    esac
done
build=$(cd "$build" && pwd)
for tool in cue_game cue_recording; do
    [ -x "$build/bin/$tool" ] || { echo "$tool is not built in $build: ninja -C $build $tool" >&2; exit 2; }
done
echo "before: $(uptime)"
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
for shown_on in $display; do
    for server in $servers; do
        sh "$0" --one "$server" "$seconds" "$build/bin/cue_game" "$build/bin/cue_recording" "$shown_on" "$kbounce" \
            "$build/bin/pomuru-damage-watch" >"$rows.run" 2>&1
        grep '^row ' "$rows.run" | cut -d ' ' -f 2- | sed "s/^/$shown_on /" >>"$rows" || { cat "$rows.run"; }
        grep -E '^(SKIPPED|FAILED|KBounce on)' "$rows.run"
        rm -f "$rows.run"
    done
done
echo "after: $(uptime)"
{
    echo "display server state game% player% sound% display% whole% sound-wakeups/s game-wakeups/s" \
        "display-wakeups/s frames/s px/frame rects/frame"
    cat "$rows"
} | column -t
