#!/bin/sh
# The game in play against its floors, counted in the same slices on the
# same cores, so that what else the machine does falls on all three alike:
# the game's examination window (cue_game rest, at level 1, one ball), the
# Qt floor (pomuru-bench-sprites 1 0 328: a bare window moving what the play
# moves at the same paces: the ball and the two gauge bars, P.K. emptied
# each 328 ticks, 5.125 s, as often as the rest script deflects in this
# play) and the platform's (pomuru-bench-xcb-floor 1 0 328: the same with
# xcb alone), all three on one Xvfb of the script's own, no sound server.
# Prints each slice's CPU in % of a core and the game's ratios to each
# floor, then the median ratio and its spread (lowest..highest).
#
#   bench/floor_slices.sh [-b BUILD] [-g GAME_BUILD] [-n SLICES] [-s SECONDS]   (10 slices of 5 s)
#
# -g takes the game (cue_game) from another build, the floors from BUILD.
#
# Pin it to two quiet cores: taskset -c 4,5 bench/floor_slices.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build
slices=10
slice=5
game_build=""
while getopts b:g:n:s: option; do
    case $option in
    b) build=$OPTARG ;;
    g) game_build=$OPTARG ;;
    n) slices=$OPTARG ;;
    s) slice=$OPTARG ;;
    *) sed -n '/^#   bench\/floor_slices.sh/p' "$0" >&2; exit 2 ;;
    esac
done
: "${game_build:=$build}"
[ -x "$game_build/bin/cue_game" ] || { echo "cue_game is not built in $game_build" >&2; exit 2; }
for tool in pomuru-bench-sprites pomuru-bench-xcb-floor; do
    [ -x "$build/bin/$tool" ] || { echo "$tool is not built in $build" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/floor_slices.XXXXXX")
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids="$pids $!"
read -r number <"$work/display" || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb

# The play lasts long enough for every slice; the rest script's states
# before and after it are as long.
length=$((slices * slice + 10))
(cd "$work" && exec "$game_build/bin/cue_game" rest "$work/events" "$length") >"$work/game.log" 2>&1 &
game=$!
pids="$pids $game"
deflect_ticks=328
"$build/bin/pomuru-bench-sprites" 1 0 "$deflect_ticks" >"$work/qt.log" 2>&1 &
qt=$!
pids="$pids $qt"
"$build/bin/pomuru-bench-xcb-floor" 1 0 "$deflect_ticks" &
bare=$!
pids="$pids $bare"
until grep -q "^phase play " "$work/events" 2>/dev/null; do
    kill -0 "$game" 2>/dev/null || { cat "$work/game.log" >&2; echo "the game ended before its play" >&2; exit 1; }
    sleep 0.1
done
sleep 3 # settled

# The CPU time of a process's threads in nanoseconds (the scheduler's own
# count; /proc/PID/stat's clock ticks are 10 ms, too coarse for a slice).
ticks() { cat "/proc/$1/task/"*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f\n", t }'; }
now() { awk '{ printf "%.0f\n", $1 * 1e9 }' /proc/uptime; }
echo "before: $(uptime)"
echo "slice game% qt-floor% xcb-floor% game/qt game/xcb"
i=0
: >"$work/ratios"
while [ "$i" -lt "$slices" ]; do
    a="$(now) $(ticks $game) $(ticks $qt) $(ticks $bare)"
    sleep "$slice"
    b="$(now) $(ticks $game) $(ticks $qt) $(ticks $bare)"
    grep -q "^phase paused " "$work/events" && { echo "the play ended before the last slice" >&2; break; }
    i=$((i + 1))
    echo "$a $b" | awk -v i="$i" '{
        s = $5 - $1
        g = 100 * ($6 - $2) / s; q = 100 * ($7 - $3) / s; x = 100 * ($8 - $4) / s
        printf "%d %.2f %.2f %.2f %.2f %.2f\n", i, g, q, x, (q > 0 ? g / q : 0), (x > 0 ? g / x : 0) }' |
        tee -a "$work/ratios"
done
echo "after: $(uptime)"
# The median of each column of ratios, and its spread.
for column in 5 6; do
    cut -d ' ' -f "$column" "$work/ratios" | sort -n | awk -v name="$( [ $column = 5 ] && echo "game/qt floor" || echo "game/xcb floor")" '
        { v[NR] = $1 } END { if (NR == 0) exit
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%s: median %.2f, %.2f..%.2f over %d slices\n", name, m, v[1], v[NR], NR }'
done
