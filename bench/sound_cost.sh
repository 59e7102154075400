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
#   bench/sound_cost.sh [-b BUILD] [-s SECONDS] [-S "SERVER..."] [-x] [-k KBOUNCE]
#
#   -b BUILD    the build tree (cue_game, cue_recording, pomuru-cues); build
#   -s SECONDS  each state's length (15); the first 2 s of each are not
#               counted, so that a stream corked or uncorked has settled
#   -S          the servers: pulseaudio and/or pipewire (both)
#   -x          the game on an X server of its own (Xvfb), as on a desktop,
#               rather than on Qt's offscreen platform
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
    server=$2 seconds=$3 cue_game=$4 cue_recording=$5 display=$6 kbounce=$7
    # Idle sinks suspend after 5 s, as on a desktop.
    SOUND_SERVER=$server SOUND_SERVER_SUSPENDS=1
    export SOUND_SERVER SOUND_SERVER_SUSPENDS
    . "$source_dir/tests/sound_test_lib.sh"
    . "$here/kbounce_in_play.sh"
    export QT_QPA_PLATFORM=offscreen
    if [ "$display" = x ]; then
        start_x_server
        export QT_QPA_PLATFORM=xcb
    fi
    start_server
    clk_tck=$(getconf CLK_TCK)
    ticks() { # ticks PID...: their CPU ticks together (user + system)
        for pid in "$@"; do
            sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{ print $12 + $13 }'
        done | awk '{ t += $1 } END { print t + 0 }'
    }
    wakeups() { # wakeups PID...: how often their threads have been woken, together
        for pid in "$@"; do cat "/proc/$pid/task/"*/status 2>/dev/null; done |
            awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
    }
    sample() {
        echo "$("$cue_recording" now) $(ticks $game) $(ticks $player) $(ticks $server_pids) $(wakeups $server_pids)"
    }
    share() { # share "NS G P S W" "NS G P S W": the three in % of a core, their sum, the server's wake-ups/s
        echo "$1 $2" | awk -v hz="$clk_tck" '{
            s = ($6 - $1) / 1e9
            g = 100 * ($7 - $2) / hz / s; p = 100 * ($8 - $3) / hz / s; v = 100 * ($9 - $4) / hz / s
            w = ($10 - $5) / s # a thread that ended meanwhile takes its count along
            printf "%.2f %.2f %.2f %.2f %.0f\n", g, p, v, g + p + v, (w > 0 ? w : 0) }'
    }

    # The server alone, before any client.
    game="" player=""
    sleep 2
    a=$(sample)
    sleep "$seconds"
    set -- $(share "$a" "$(sample)")
    echo "row $server no-game - - $3 $3 $5"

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
        a=$(sample)
        at_phase "$to"
        echo "row $server $from $(share "$a" "$(sample)")"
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
while getopts b:s:S:xk: option; do
    case $option in
    b) build=$OPTARG ;;
    s) seconds=$OPTARG ;;
    S) servers=$OPTARG ;;
    x) display=x ;;
    k) kbounce=$OPTARG display=x ;;
    *) sed -n '/^#   bench\/sound_cost.sh/,/^#   -S/p' "$0" >&2; exit 2 ;;
    esac
done
for tool in cue_game cue_recording; do
    [ -x "$build/bin/$tool" ] || { echo "$tool is not built in $build: ninja -C $build $tool" >&2; exit 2; }
done
echo "before: $(uptime)"
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
for server in $servers; do
    sh "$0" --one "$server" "$seconds" "$build/bin/cue_game" "$build/bin/cue_recording" "$display" "$kbounce" >"$rows.run" 2>&1
    grep '^row ' "$rows.run" | cut -d ' ' -f 2- >>"$rows" || { cat "$rows.run"; }
    grep -E '^(SKIPPED|FAILED|KBounce on)' "$rows.run"
    rm -f "$rows.run"
done
echo "after: $(uptime)"
{
    echo "server state game% player% server% whole% server-wakeups/s"
    cat "$rows"
} | column -t
