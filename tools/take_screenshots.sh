#!/bin/bash
# Takes the screenshots of docs/ from the real game: starts its own Xvfb and
# openbox, plays through the windows with xdotool, and saves each window
# cropped to its frame. Later levels start from POMURU_DEBUG_LEVEL (and a
# full DEL gauge from POMURU_DEBUG_DEL), a debugging aid of the game.
#
#   tools/take_screenshots.sh [path/to/pomuru] [output directory]
#   SCREENSHOT_LANGUAGE=en tools/take_screenshots.sh ...   # the English
#       windows, saved as en-*.png
#   SCREENSHOT_ONLY=comforts tools/take_screenshots.sh ...  # only the paused
#       playfield, the help and the settings windows (either language)
#   SCREENSHOT_ONLY=records tools/take_screenshots.sh ...   # only the
#       records window and a recording watched from it (either language);
#       SCREENSHOT_SCREEN=1 saves the whole screen with it too, the viewer
#       beside the game
#
# Needs Xvfb, openbox, xdotool, xprop and xwininfo (x11-utils) and ImageMagick.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/bin/pomuru}
out=${2:-$here/docs}
display=${SCREENSHOT_DISPLAY:-:41}
language=${SCREENSHOT_LANGUAGE:-ja}
case $language in
ja) caption=ポムル ;;
en) caption=Pomuru ;;
*) echo "SCREENSHOT_LANGUAGE is ja or en" >&2; exit 2 ;;
esac
mkdir -p "$out"

pids=()
# The game's records of these plays, never the player's own.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$XDG_DATA_HOME"
}
trap cleanup EXIT

export DISPLAY=$display
Xvfb "$display" -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & # no reset as xdpyinfo leaves
pids+=($!)
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do # the window manager is up once it answers for the desktops
    desktops=$(xdotool get_num_desktops 2>/dev/null) || desktops=0
    [ "$desktops" -gt 0 ] && break
    sleep 0.1
done

# The id of the last visible window with this title, once there are $2 of them.
wait_window() {
    local title=$1 count=${2:-1} ids
    for _ in $(seq 150); do
        ids=$(xdotool search --onlyvisible --name "$title" 2>/dev/null || true)
        if [ "$(printf '%s\n' "$ids" | grep -c .)" -ge "$count" ]; then
            printf '%s\n' "$ids" | tail -1
            return
        fi
        sleep 0.1
    done
    echo "no window $title" >&2
    exit 1
}

# Saves window $1 as $2.png, with its window manager frame if it has one.
shot() {
    local id=$1 name=$2 X Y WIDTH HEIGHT left=0 right=0 top=0 bottom=0 extents info
    info=$(xwininfo -id "$id") # the client area's place on the screen
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    if [ -n "$extents" ]; then IFS=, read -r left right top bottom <<<"$extents"; fi
    import -window root -crop "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))" \
        +repage "$out/$name.png"
    echo "saved $out/$name.png"
}

# Starts the game, waits out the splash, opens the examination window.
game_pid=
start_game() {
    env LANGUAGE="$language" "$@" "$game" >/dev/null 2>&1 &
    game_pid=$!
    pids+=($game_pid)
}
open_examination() {
    local briefing
    briefing=$(wait_window '^Form2$')
    xdotool mousemove --window "$briefing" 224 364 click 1 # 試験を行う
    examination=$(wait_window "^$caption\$")
    xdotool windowactivate --sync "$examination" >/dev/null 2>&1 || true
    sleep 0.5
}
menu() { # はじめから, つづきから or 終わりにする by its place on the menu bar
    case $1 in
    hajime) xdotool mousemove --window "$examination" 37 9 click 1 ;;
    tuduki) xdotool mousemove --window "$examination" 107 9 click 1 ;;
    owari) xdotool mousemove --window "$examination" 180 9 click 1 ;;
    esac
}
kakunin() { # 確認, the ninth tab stop from the playfield, then OK on the announcement
    xdotool key Tab Tab Tab Tab Tab Tab Tab Tab space
    wait_window "^$caption\$" 2 >/dev/null
    xdotool key Return
}
end_game() {
    wait "$game_pid" || true
}
# The game and its own settings file gone: the last shot of this run.
end_run() {
    kill "$game_pid"
    end_game
    rm -rf "$XDG_CONFIG_HOME"
    exit 0
}
# A window of the game's moved clear of the examination window, and shot.
shoot_window() {
    xdotool windowmove --sync "$1" 40 40 >/dev/null 2>&1 || true
    sleep 0.5
    shot "$1" "$2"
}
# The last level passed with a full DEL gauge: the graduation window.
shoot_graduation() {
    start_game POMURU_DEBUG_LEVEL=7 POMURU_DEBUG_DEL=2512
    open_examination
    xdotool key Tab Tab Tab space # 消去
    wait_window "^$caption\$" 2 >/dev/null
    xdotool key Return
    graduation=$(wait_window '^Form2$')
    sleep 0.3
    shot "$graduation" "$1"
}

# The paused playfield, the help window and the settings window, with a
# settings file of their own (the defaults).
if [ "${SCREENSHOT_ONLY:-}" = comforts ]; then
    prefix=
    [ "$language" = en ] && prefix=en-
    XDG_CONFIG_HOME=$(mktemp -d)
    export XDG_CONFIG_HOME
    start_game POMURU_DEBUG_LEVEL=3
    open_examination
    kakunin
    sleep 1
    xdotool windowactivate --sync "$examination" >/dev/null 2>&1 || true
    xdotool key p
    sleep 0.5
    shot "$examination" "${prefix}paused"
    xdotool key F1
    case $language in ja) help='^ポムルの遊び方$' settings='^ポムルの設定$' ;; en) help='^How to Play Pomuru$' settings='^Pomuru Settings$' ;; esac
    helpwindow=$(wait_window "$help")
    shoot_window "$helpwindow" "${prefix}help"
    xdotool key Escape
    xdotool windowactivate --sync "$examination" >/dev/null 2>&1 || true
    # The fourth item of the menu bar, after 終わりにする; its second entry.
    case $language in ja) helpmenu=235 ;; en) helpmenu=224 ;; esac
    xdotool mousemove --window "$examination" "$helpmenu" 9 click 1
    sleep 0.3
    xdotool key Down Down Return
    settingswindow=$(wait_window "$settings")
    shoot_window "$settingswindow" "${prefix}settings"
    end_run
fi

# The records window (F3) over records of some evenings' play, written
# here: the first graduation's recording kept, the second's gone.
if [ "${SCREENSHOT_ONLY:-}" = records ]; then
    prefix=
    [ "$language" = en ] && prefix=en-
    XDG_CONFIG_HOME=$(mktemp -d)
    export XDG_CONFIG_HOME
    mkdir -p "$XDG_DATA_HOME/pomuru/recordings"
    kept=play-20270102T203011-4242.txt
    # Its recording: level 1 begun, its ball on its way.
    {
        printf '# pomuru recording 1\nclick hajime # at 500000 us\nclick Command3 # at 1500000 us\n'
        printf '# answered at 2000000 us\n'
        for tick in $(seq 1 1200); do printf 'tick Timer1 # at %d us\n' $((2000000 + tick * 15625)); done
        printf '# ended at 40000000 us\n'
    } >"$XDG_DATA_HOME/pomuru/recordings/$kept"
    cat >"$XDG_DATA_HOME/pomuru/records" <<EOF
pomuru records 1
changes 60 seen 40
totals started 9 graduations 2 played 1502000000
level 1 best 11870000 stamp 52 attempts 9 clears 9 failures 0
level 2 best 14320000 stamp 20 attempts 11 clears 8 failures 3
level 3 best 13050000 stamp 21 attempts 12 clears 6 failures 6
level 4 best 15980000 stamp 55 attempts 9 clears 4 failures 5
level 5 best 16410000 stamp 24 attempts 10 clears 3 failures 7
level 6 best 17200000 stamp 25 attempts 5 clears 2 failures 3
level 7 best 19940000 stamp 59 attempts 4 clears 2 failures 2
graduation date 2027-01-03T17:05:00 time 133100000 failures 2 stamp 59 recording $kept
graduation date 2026-12-28T21:40:00 time 166250000 failures 5 stamp 30 recording play-20261228T213511-977.txt
last-play $kept
EOF
    start_game
    open_examination
    xdotool key F3
    case $language in ja) records='^ポムルの記録$' ;; en) records='^Pomuru Records$' ;; esac
    recordswindow=$(wait_window "$records")
    shoot_window "$recordswindow" "${prefix}records"
    # 見る (Watch) on the first graduation's row: the viewer beside the
    # game, at ×2, its ball in flight.
    case $language in ja) xdotool mousemove --window "$recordswindow" 320 235 click 1 ;;
    en) xdotool mousemove --window "$recordswindow" 352 236 click 1 ;; esac
    case $language in ja) viewer='^ポムル（再生' ;; en) viewer='^Pomuru \(Replay' ;; esac
    viewerwindow=$(wait_window "$viewer")
    xdotool windowactivate --sync "$viewerwindow" >/dev/null 2>&1 || true
    xdotool key plus
    sleep 1.8
    shot "$viewerwindow" "${prefix}viewer"
    [ -n "${SCREENSHOT_SCREEN:-}" ] && import -window root "$out/${prefix}viewer-screen.png"
    end_run
fi

# The English windows: splash, briefing, the examination window waiting for
# the last level and then in it, the graduation window.
if [ "$language" = en ]; then
    start_game POMURU_DEBUG_LEVEL=7
    shot "$(wait_window '^index$')" en-form1
    sleep 0.2
    briefing=$(wait_window '^Form2$')
    sleep 0.3
    shot "$briefing" en-form2
    open_examination
    shot "$examination" en-pomu1
    xdotool key Tab Tab Tab Tab Tab Tab Tab Tab space # 確認
    wait_window "^$caption\$" 2 >/dev/null # the announcement
    xdotool key Return
    sleep 1 # the ball is still far from the examinee
    shot "$examination" en-level7
    kill "$game_pid"
    end_game

    shoot_graduation en-sotugyo
    xdotool key Return # 終了
    end_game
    exit 0
fi

# 1. Splash, briefing, the examination window at load; a ball hit at level 1.
start_game
shot "$(wait_window '^index$')" form1
sleep 0.2
briefing=$(wait_window '^Form2$')
sleep 0.3
shot "$briefing" form2
open_examination
shot "$examination" pomu1
menu hajime
sleep 0.3
kakunin
sleep 6 # the ball reaches the examinee at its 240th tick (3.75 s), then the banner drops
shot "$examination" gameover
menu owari
end_game

# 2. Level 3: the sinking ceiling, before the ball first comes down on the
# examinee (about 2.4 s in, as nobody deflects it).
start_game POMURU_DEBUG_LEVEL=3
open_examination
kakunin
sleep 1.8
shot "$examination" level3
menu owari
end_game

# 3. Level 5: the poison bug crawls in (squashed back at once by the ball
# leaving its start place), before the ball's hit at 3.75 s.
start_game POMURU_DEBUG_LEVEL=5
open_examination
kakunin
sleep 3.3
shot "$examination" level5
menu owari
end_game

# 4. The CLEAR flash, at its full size while " 消　去　完　了" waits for OK.
start_game POMURU_DEBUG_LEVEL=2 POMURU_DEBUG_DEL=2512
open_examination
xdotool key Tab Tab Tab space # 消去
box=$(wait_window "^$caption\$" 2)
xdotool windowmove --sync "$box" 700 500 >/dev/null 2>&1 || xdotool windowmove "$box" 700 500
sleep 0.5
shot "$examination" clear
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
sleep 0.3
menu owari
end_game

# 5. The last level passed: the graduation window.
shoot_graduation sotugyo
xdotool key Return # 終了
end_game
