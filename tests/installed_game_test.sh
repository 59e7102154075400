#!/bin/bash
# Installs the game into a scratch prefix and starts the installed copy from
# the root directory on its own X display (display_session.sh starts it): it
# must reach the examination window, play its own default cues from the
# prefix, and say nothing worse than a notice on the way.
#
#   display_session.sh x11 -- installed_game_test.sh BUILD_DIR BINDIR DATADIR
#
# BINDIR and DATADIR are the game's install directories relative to the
# prefix (games and share/pomuru in Debian's layout).
set -euo pipefail
build=$1
bindir=$2
datadir=$3
[ -n "${DISPLAY:-}" ] || { echo "SKIP: needs an X display"; exit 77; }
command -v xdotool >/dev/null || { echo "SKIP: needs xdotool"; exit 77; }

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
game=$scratch/prefix/$bindir/pomuru
sounds=$scratch/prefix/$datadir/sounds
[ -x "$game" ] || { echo "FAIL: $game not installed"; exit 1; }
for f in ぶつかり.WAV 消去.WAV 方向変換.WAV; do
    [ -s "$sounds/$f" ] || { echo "FAIL: $sounds/$f not installed"; exit 1; }
done
for f in share/applications/org.pomuru.Pomuru.desktop share/metainfo/org.pomuru.Pomuru.metainfo.xml \
         share/icons/hicolor/256x256/apps/org.pomuru.Pomuru.png; do
    [ -s "$scratch/prefix/$f" ] || { echo "FAIL: $f not installed"; exit 1; }
done

[ -n "$(find "$scratch/prefix" -name pomuru-cues -type f -perm -u+x)" ] ||
    { echo "FAIL: the cue player is not installed"; exit 1; }

wait_window() { # the id of a visible window with this exact title, within a minute
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "FAIL: no window $1" >&2
    return 1
}

# In Japanese, whatever the desktop's language: its windows are found by
# their Japanese captions, and its one notice is said in Japanese.
(cd / && LANGUAGE=ja LC_ALL=C.UTF-8 QT_LOGGING_RULES="pomuru.sound.debug=true" exec "$game" >"$scratch/out.log" 2>&1) &
pids+=($!)
game_pid=$!
wait_window index >/dev/null
briefing=$(wait_window Form2)
xdotool windowactivate --sync "$briefing" 2>/dev/null || xdotool windowfocus "$briefing"
xdotool key --window "$briefing" Tab space # focus moves from the rules text to 試験を行う
examination=$(wait_window ポムル)
sleep 0.5
xdotool mousemove --window "$examination" 180 9 click 1 # 終わりにする, on the menu bar
for _ in $(seq 600); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && { echo "FAIL: the game did not end"; exit 1; }
status=0
wait "$game_pid" || status=$?

echo "--- the installed game said:"
cat "$scratch/out.log"
echo "---"
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
# Each cue's player names the file it plays, as the game's log speaks of
# the cues: by their designed names.
for cue in "OTO1 plays $sounds/ぶつかり.WAV" "OTO2 plays $sounds/消去.WAV" "OTO3 plays $sounds/方向変換.WAV"; do
    grep -qF "$cue" "$scratch/out.log" || { echo "FAIL: missing '$cue'"; exit 1; }
done
# Besides those debug lines, at most the one notice that there is no sound.
if grep -vF " plays $sounds/" "$scratch/out.log" |
    grep -vx "pomuru.sound: 音が出ません（音のサーバーが動いていません）：ゲームは音なしで続け、音が戻ったらまた鳴らします。" |
    grep -q .; then
    echo "FAIL: the installed game printed more than its notices"
    exit 1
fi
echo "PASS: installed game found its cues and ended cleanly"
