# Sourced by bench/sound_cost.sh: an X server of the bench's own, and
# KBounce, the arcade game the players compare ポムル with, playing with its
# sounds on, on the bench's sound server, counted as the game is.
#
#   start_x_server   Xvfb on a free display; DISPLAY names it
#   start_weston R   weston (headless, renderer R: pixman or gl) with
#                    XWayland; DISPLAY names XWayland's display
#   display_pids     the display server's processes (X server, compositor)
#   kbounce_in_play  KBounce ($kbounce: "kbounce" on PATH, or a Debian root
#                    holding it) started on that display and server, a game
#                    begun with a click, then $seconds of play counted;
#                    prints the row "row SERVER kbounce GAME - SERVER WHOLE W"
#                    and how many streams the server had open meanwhile

display_server=""
start_x_server() {
    command -v Xvfb >/dev/null || fail "no Xvfb: scripts/setup.sh test"
    mkfifo "$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    display_server=$!
    track "$display_server"
    read -r number <"$work/display" || fail "Xvfb gave no display number"
    export DISPLAY=":$number"
}

# weston's headless back-end draws with the renderer asked for (with none it
# reads every committed buffer whole, which no desktop does); XWayland is
# started by weston for its first X client.
start_weston() {
    command -v weston >/dev/null && command -v Xwayland >/dev/null || fail "no weston or Xwayland: scripts/setup.sh test"
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    [ -d /tmp/.X11-unix ] || { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; }
    weston --backend=headless-backend.so --width=1024 --height=768 "--use-$1" --xwayland \
        --socket=pomuru-bench-$$ --log="$work/weston.log" >/dev/null 2>&1 &
    display_server=$!
    track "$display_server"
    tries=0
    until grep -q "xserver listening on display" "$work/weston.log" 2>/dev/null; do
        tries=$((tries + 1))
        kill -0 "$display_server" 2>/dev/null && [ "$tries" -lt 100 ] ||
            { cat "$work/weston.log" >&2; echo "SKIPPED: weston with the $1 renderer did not start"; exit 3; }
        sleep 0.1
    done
    DISPLAY=$(grep -o "xserver listening on display :[0-9]*" "$work/weston.log" | tail -n 1 | grep -o ':[0-9]*')
    export DISPLAY
    unset WAYLAND_DISPLAY
    x_answers || fail "XWayland does not answer on $DISPLAY"
}

# x_answers: the X server answers, within 5 s. weston's XWayland ends when
# the game has gone, and weston starts another for the next client.
x_answers() {
    tries=0
    until xdpyinfo >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || return 1
        sleep 0.1
    done
}

display_pids() { # the X server, or weston with what it started (XWayland, its shell)
    echo "$display_server $(pgrep -P "$display_server")"
}

# Runs KBounce with a home of its own under $work, its sounds on, in a
# D-Bus session of its own ($kbounce_session).
mounted=""
start_kbounce() {
    home=$work/kbounce-home
    mkdir -p "$home/.config"
    chmod 700 "$home"
    printf '[Sound]\nPlaySounds=true\n' >"$home/.config/kbouncerc"
    run_env="PATH=/usr/games:/usr/local/bin:/usr/bin:/bin HOME=$home XDG_RUNTIME_DIR=$home
        DISPLAY=$DISPLAY PULSE_SERVER=$PULSE_SERVER PULSE_SINK=${PULSE_SINK:-} LANG=C.UTF-8"
    if [ "$kbounce" = kbounce ]; then
        command -v kbounce >/dev/null || fail "kbounce is not installed"
        # shellcheck disable=SC2086
        env -i $run_env dbus-run-session kbounce >"$work/kbounce.log" 2>&1 &
    else
        [ -x "$kbounce/usr/games/kbounce" ] || fail "no KBounce in $kbounce (bench/make_kbounce_root.sh)"
        [ "$(id -u)" -eq 0 ] || fail "a root with KBounce is entered with chroot, as root"
        # The sound server's socket is under $work, the X server's under
        # /tmp/.X11-unix; both are seen at the same places inside, and
        # what is mounted here is unmounted once KBounce has gone.
        for dir in /tmp/.X11-unix "$work"; do
            mkdir -p "$kbounce$dir"
            mountpoint -q "$kbounce$dir" && continue
            mount --bind "$dir" "$kbounce$dir" && mount --make-private "$kbounce$dir" &&
                mounted="$kbounce$dir $mounted"
        done
        if ! mountpoint -q "$kbounce/proc"; then
            mount -t proc proc "$kbounce/proc" && mounted="$kbounce/proc $mounted"
        fi
        # shellcheck disable=SC2086
        chroot "$kbounce" env -i $run_env dbus-run-session kbounce >"$work/kbounce.log" 2>&1 &
    fi
    kbounce_session=$!
    track "$kbounce_session"
}

# KBounce gone, its session ends its bus; then what was mounted goes.
stop_kbounce() {
    kill "$kb" 2>/dev/null
    wait "$kbounce_session" 2>/dev/null
    untrack "$kbounce_session"
    for point in $mounted; do umount "$point"; done
    mounted=""
}

kbounce_in_play() {
    x_answers || fail "the X server does not answer for KBounce"
    sleep 1
    x_answers || fail "the X server does not answer for KBounce"
    display=$(display_pids) # weston's XWayland may be another one now
    start_kbounce
    tries=0
    window=""
    until [ -n "$window" ] || [ "$tries" -ge 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
        window=$(xdotool search --name '^KBounce$' 2>/dev/null | head -n 1)
    done
    [ -n "$window" ] || { cat "$work/kbounce.log"; stop_kbounce; fail "KBounce showed no window"; }
    sleep 2
    # "Click to start a game": a click in the field.
    xdotool mousemove --window "$window" 288 250 click 1
    # KBounce is its session's child (chroot and env exec what they run).
    kb=$(pgrep -P "$kbounce_session" -x kbounce) || { cat "$work/kbounce.log"; stop_kbounce; fail "KBounce is not running"; }
    sleep 2
    game=$kb player=""
    window=$(xdotool search --onlyvisible --name '^KBounce$' | head -n 1)
    watch_damage "$window"
    a=$(sample)
    sleep "$seconds"
    b=$(sample)
    wait "$watcher" 2>/dev/null
    # Its sounds on: KBounce holds a stream of the server's from its start.
    streams=$(pactl list short sink-inputs 2>/dev/null | wc -l)
    echo "row $server kbounce $(share "$a" "$b" | sed 's/^\([^ ]*\) [^ ]* /\1 - /') $(damage_figures)"
    echo "KBounce on $server: $streams stream(s) open while counted"
    stop_kbounce
}
