#!/bin/sh
# What a screen reader's bus costs the game: the examination window (the
# test tool cue_game, the real window with a scripted player in its
# process) with accessibility on against the same with it off, run side by
# side in the same seconds so that what else the machine does falls on both.
#
# On: a D-Bus session whose accessibility bus runs (at-spi-bus-launcher and
# at-spi2-registryd, started by the session's activation, as on a desktop),
# a listener registered for the events a screen reader asks for
# (bench/a11y_listener.py, which also asks each event's object its name and
# role), and Qt's accessibility on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1). Off:
# a D-Bus session with no accessibility bus, and Qt's accessibility off.
# Each side has an Xvfb with openbox of its own, so that both windows are
# active. No sound server.
#
# Each run counts, on both sides at once: waiting for 確認, in play at
# level 1, paused (cue_game rest), then in play at level 7 (cue_game stall,
# the window started at level 7 by POMURU_DEBUG_LEVEL, at most 9 s of it
# counted, before its DEL gauge is full). Printed: each
# run's CPU of the game in % of a core, on and off, the registry's and the
# listener's beside it; then per state the medians, the ratio of the
# medians and the per-run ratios' median and spread; the events the
# listener heard a second, by kind; and what the game with accessibility
# on wrote on standard error that is not its own logging.
#
#   bench/a11y_cost.sh [-b BUILD] [-n RUNS] [-s SECONDS] [-l HEARD]   (6 runs, 10 s a state)
#
# -l keeps what the listener heard in HEARD: a line per event, its time in
# ns, its kind, the object's role and name.
#
# Of each state's SECONDS the first 2 and the last 1 are not counted: the
# window settling, and the next state's box or window coming (which costs
# more with a reader listening, and is no state's own). Pin it to quiet cores:
# taskset -c 4-7 bench/a11y_cost.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build
runs=6
seconds=10
keep=""
while getopts b:n:s:l: option; do
    case $option in
    b) build=$OPTARG ;;
    n) runs=$OPTARG ;;
    s) seconds=$OPTARG ;;
    l) keep=$OPTARG ;;
    *) sed -n '/^#   bench\/a11y_cost.sh/p' "$0" >&2; exit 2 ;;
    esac
done
[ "$seconds" -ge 5 ] || { echo "each state lasts at least 5 s" >&2; exit 2; }
counted=$((seconds - 3))
level_seven_counted=$((counted < 9 ? counted : 9)) # before its DEL gauge is full
python=/usr/bin/python3 # the system's, which python3-pyatspi is installed for
cue_game=$(cd "$build" && pwd)/bin/cue_game
[ -x "$cue_game" ] || { echo "cue_game is not built in $build" >&2; exit 2; }
for tool in Xvfb openbox dbus-daemon xprop; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
[ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] || { echo "needs at-spi2-core" >&2; exit 2; }
"$python" -c 'import pyatspi' 2>/dev/null || { echo "needs python3-pyatspi" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/a11y_cost.XXXXXX")
pids=""
buses=""
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    [ -z "$keep" ] || cp "$work/heard" "$keep" 2>/dev/null
    # A session's bus ends last: its accessibility bus ends with it.
    for p in $buses; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# A runtime directory, as a desktop session has.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# x_server SIDE: an Xvfb with openbox; prints its display
x_server() {
    mkfifo "$work/$1.display"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/$1.display" 2>"$work/$1.xvfb.log" &
    pids="$pids $!"
    read -r number <"$work/$1.display" || { echo "Xvfb gave no display number" >&2; exit 1; }
    DISPLAY=":$number" openbox --sm-disable >"$work/$1.wm.log" 2>&1 &
    pids="$pids $!"
    tries=0
    until DISPLAY=":$number" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || { echo "openbox did not start" >&2; exit 1; }
        sleep 0.1
    done
    x_display=":$number"
}
# session SIDE: a D-Bus session bus of its own
session() {
    DISPLAY=$x_display dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$work/$1.bus" ||
        { echo "no D-Bus session" >&2; exit 1; }
    bus_address=$(sed -n 1p "$work/$1.bus")
    bus_pid=$(sed -n 2p "$work/$1.bus")
    buses="$buses $bus_pid"
}

x_server on; on_display=$x_display
session on; on_bus=$bus_address
x_server off; off_display=$x_display
session off; off_bus=$bus_address

# The listener registers first, as a screen reader runs before the game;
# registering starts the accessibility bus and its registry.
DISPLAY=$on_display DBUS_SESSION_BUS_ADDRESS=$on_bus "$python" "$here/a11y_listener.py" "$work/heard" \
    >"$work/listener.log" 2>&1 &
listener=$!
pids="$pids $listener"
tries=0
until grep -q '^ready' "$work/listener.log"; do
    tries=$((tries + 1))
    kill -0 "$listener" 2>/dev/null && [ "$tries" -lt 200 ] || { cat "$work/listener.log" >&2; echo "the listener did not register" >&2; exit 1; }
    sleep 0.1
done
# The registry and the accessibility bus's daemon, asked of the buses.
pid_of() { # pid_of BUS NAME: the process that owns NAME on BUS
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" 2>/dev/null | awk '/uint32/ { print $2 }'
}
a11y_address=$(dbus-send --bus="$on_bus" --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    sed -n 's/^ *string "\(.*\)"$/\1/p')
registry=$(pid_of "$a11y_address" org.a11y.atspi.Registry)
launcher=$(pid_of "$on_bus" org.a11y.Bus)
a11y_bus=$(pgrep -P "${launcher:-0}" -x dbus-daemon | head -n 1)
[ -n "$registry" ] && [ -n "$a11y_bus" ] || { echo "no at-spi2-registryd or accessibility bus in the session" >&2; exit 1; }
echo "accessibility bus $a11y_address: its daemon $a11y_bus, the registry $registry, the listener $listener"

# The CPU time of processes' threads together, in nanoseconds (the
# scheduler's own count; /proc/PID/stat's clock ticks are too coarse).
ticks() { for p in "$@"; do cat "/proc/$p/task/"*/schedstat 2>/dev/null; done | awk '{ t += $1 } END { printf "%.0f\n", t }'; }
now() { date +%s%N; }
sample() { echo "$(now) $(ticks "$1") $(ticks "$registry") $(ticks "$listener") $(ticks "$a11y_bus")"; }
# share "NS G R L B" "NS G R L B": game, registry, listener and the
# accessibility bus's daemon in % of a core; the seconds; from and to
share() {
    echo "$1 $2" | awk '{ s = $6 - $1
        printf "%.3f %.3f %.3f %.3f %.3f %.0f %.0f\n", 100 * ($7 - $2) / s, 100 * ($8 - $3) / s, 100 * ($9 - $4) / s,
            100 * ($10 - $5) / s, s / 1e9, $1, $6 }'
}

# game SIDE RUN LEVEL MODE ARGS...: the side's cue_game, started in the
# background at LEVEL (- for the game's own start)
game() {
    side=$1 run=$2 level=$3
    shift 3
    start=""
    [ "$level" = - ] || start="POMURU_DEBUG_LEVEL=$level"
    mkdir -p "$work/$side.$run.$1"
    # shellcheck disable=SC2086 # $start is no word or one
    if [ "$side" = on ]; then
        (cd "$work/$side.$run.$1" && DISPLAY=$on_display DBUS_SESSION_BUS_ADDRESS=$on_bus \
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb exec env $start "$cue_game" "$@") \
            >"$work/$side.$run.$1.out" 2>"$work/$side.$run.$1.err" &
    else
        (cd "$work/$side.$run.$1" && unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON &&
            DISPLAY=$off_display DBUS_SESSION_BUS_ADDRESS=$off_bus QT_QPA_PLATFORM=xcb exec env $start "$cue_game" "$@") \
            >"$work/$side.$run.$1.out" 2>"$work/$side.$run.$1.err" &
    fi
    game_pid=$!
}
# at_phase PID EVENTS NAME: waits until the game notes that phase
at_phase() {
    until grep -q "^phase $3 " "$2" 2>/dev/null; do
        kill -0 "$1" 2>/dev/null || { echo "the game ended before $3" >&2; return 1; }
        sleep 0.05
    done
}
# rest_rows SIDE RUN PID EVENTS: the rows of the rest script's three states
rest_rows() {
    for phase in waiting:play:waiting play:paused:play-1 paused:resumed:paused; do
        from=${phase%%:*} rest=${phase#*:} to=${rest%%:*} state=${rest#*:}
        at_phase "$3" "$4" "$from" || return 1
        sleep 2
        a=$(sample "$3")
        sleep "$counted"
        b=$(sample "$3")
        ! grep -q "^phase $to " "$4" ||
            echo "run $2, accessibility $1: $state had ended before the counted time did" >&2
        echo "row $1 $2 $state $(share "$a" "$b")"
    done
}
# play_rows SIDE RUN PID: level 7 in play, 2 s after the play began
play_rows() {
    until grep -q '^ticks [0-9]* [1-9]' "$work/$1.$2.stall.events" 2>/dev/null; do
        kill -0 "$3" 2>/dev/null || { echo "the game ended before its play" >&2; return 1; }
        sleep 0.05
    done
    sleep 2
    played() { awk '/^ticks / { s = $4 } END { print s + 0 }' "$work/$1.$2.stall.events"; }
    from=$(played "$1" "$2")
    a=$(sample "$3")
    sleep "$level_seven_counted"
    b=$(sample "$3")
    # The balls were in play all along (no failure, no erase meanwhile).
    echo "$from $(played "$1" "$2") $level_seven_counted" | awk '{ exit !($2 - $1 < $3 - 1.5) }' &&
        echo "run $2, accessibility $1: level 7 was not in play all the counted time" >&2
    echo "row $1 $2 play-7 $(share "$a" "$b")"
}

echo "before: $(uptime)"
: >"$work/rows"
run=1
while [ "$run" -le "$runs" ]; do
    # Which side starts first changes each run.
    if [ $((run % 2)) = 1 ]; then order="on off"; else order="off on"; fi
    watchers="" games=""
    for side in $order; do
        game "$side" "$run" - rest "$work/$side.$run.rest.events" "$seconds"
        games="$games $game_pid"
        rest_rows "$side" "$run" "$game_pid" "$work/$side.$run.rest.events" >>"$work/rows.$side" &
        watchers="$watchers $!"
    done
    wait $watchers
    for p in $games; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    watchers="" games=""
    for side in $order; do
        # Ended once counted: the DEL gauge fills some 14 s into the play,
        # and 消去 would pass the level.
        game "$side" "$run" 7 stall 60 "$work/$side.$run.stall.events"
        games="$games $game_pid"
        play_rows "$side" "$run" "$game_pid" >>"$work/rows.$side" &
        watchers="$watchers $!"
    done
    wait $watchers
    for p in $games; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    cat "$work/rows.on" "$work/rows.off" >>"$work/rows"
    : >"$work/rows.on"
    : >"$work/rows.off"
    run=$((run + 1))
done
echo "after: $(uptime)"

echo
echo "run state game-on% game-off% on/off registry% listener% a11y-bus%"
awk '$1 == "row" { key = $3 " " $4; if ($2 == "on") { on[key] = $5; reg[key] = $6; lis[key] = $7; bus[key] = $8 } else off[key] = $5 }
    END { for (k in on) if (k in off) printf "%s %.3f %.3f %.2f %.3f %.3f %.3f\n", k, on[k], off[k], (off[k] > 0 ? on[k] / off[k] : 0), reg[k], lis[k], bus[k] }' \
    "$work/rows" | sort -k2,2 -k1,1n | column -t

# median: of the numbers on standard input
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
    printf "%.3f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
echo "state median-on% median-off% ratio run-ratios(median,lowest..highest) registry% listener% a11y-bus% verdict"
for state in waiting play-1 paused play-7; do
    on=$(awk -v s="$state" '$1 == "row" && $2 == "on" && $4 == s { print $5 }' "$work/rows" | median)
    off=$(awk -v s="$state" '$1 == "row" && $2 == "off" && $4 == s { print $5 }' "$work/rows" | median)
    reg=$(awk -v s="$state" '$1 == "row" && $2 == "on" && $4 == s { print $6 }' "$work/rows" | median)
    lis=$(awk -v s="$state" '$1 == "row" && $2 == "on" && $4 == s { print $7 }' "$work/rows" | median)
    bus=$(awk -v s="$state" '$1 == "row" && $2 == "on" && $4 == s { print $8 }' "$work/rows" | median)
    ratios=$(awk -v s="$state" '$1 == "row" && $4 == s { key = $3; if ($2 == "on") on[key] = $5; else off[key] = $5 }
        END { for (k in on) if ((k in off) && off[k] > 0) print on[k] / off[k] }' "$work/rows" | sort -n | tr '\n' ' ')
    spread=$(echo "$ratios" | tr ' ' '\n' | awk 'NF { v[++n] = $1 } END { if (n) printf "%.2f..%.2f", v[1], v[n]; else printf "-" }')
    echo "$state $on $off $ratios" | awk -v spread="$spread" -v reg="$reg" -v lis="$lis" -v bus="$bus" '{
        r = sprintf("%.2f", $3 > 0 ? $2 / $3 : 0) + 0 # the verdict on the ratio as printed
        n = NF - 3; for (i = 4; i <= NF; ++i) v[i - 3] = $i
        m = n ? ((n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2) : 0
        printf "%s %s %s %.2f %.2f,%s %s %s %s %s\n", $1, $2, $3, r, m, spread, reg, lis, bus, (r <= 1.10 ? "within-10%" : "OVER-10%") }'
done | column -t

# What the listener heard in each state, a second, by kind (all runs together).
echo
echo "state kind events/s"
awk 'FNR == NR { if ($1 == "row" && $2 == "on") { n++; st[n] = $4; from[n] = $10; to[n] = $11; len[$4] += $9 }; next }
    { for (i = 1; i <= n; ++i) if ($1 >= from[i] && $1 < to[i]) { heard[st[i] " " $2]++; break } }
    END { for (k in heard) { split(k, p, " "); printf "%s %s %.2f\n", p[1], p[2], heard[k] / len[p[1]] } }' \
    "$work/rows" "$work/heard" | sort -k1,1 -k3,3nr | column -t

# Standard error: the game's own logging aside, what each side wrote, and
# in which script (the rest script's game is ended by SIGTERM mid-way).
echo
for side in on off; do
    lines=$(cat "$work/$side".*.err 2>/dev/null | grep -v '^pomuru\.' | grep -c .)
    echo "standard error, accessibility $side: $lines lines besides the game's own"
    for err in "$work/$side".*.err; do
        script=${err%.err}
        grep -v '^pomuru\.' "$err" | grep . | sed "s/^/${script##*.}: /"
    done | sort | uniq -c | sort -rn | head -n 10
done
