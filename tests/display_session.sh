#!/bin/bash
# Runs a command inside a display of its own and ends the display with it:
#
#   display_session.sh x11        -- COMMAND...  Xvfb
#   display_session.sh x11-wm     -- COMMAND...  Xvfb with openbox
#   display_session.sh xwayland   -- COMMAND...  weston (headless) with XWayland
#   display_session.sh wayland    -- COMMAND...  weston (headless), no X server
#   display_session.sh xwayland-seat -- COMMAND...  weston with XWayland and a keyboard
#   display_session.sh wayland-seat  -- COMMAND...  weston with a keyboard, no X server
#
# The desktops players use, for the window tests: a mode may name its
# window manager or compositor after a colon,
#
#   x11-wm:openbox (the same as x11-wm), x11-wm:xfwm (Xfwm 4),
#   x11-wm:kwin (KWin on X11), x11-wm:mutter (Mutter on X11);
#   wayland:kwin, xwayland:kwin, wayland-seat:kwin, xwayland-seat:kwin
#   (KWin's Wayland compositor, with XWayland in the xwayland modes).
#
# Xfwm, KWin and Mutter each run in a D-Bus session of their own, with their
# settings in the session's scratch directory, never the player's. KWin on
# Wayland runs nested in an Xvfb of its own (its X11 backend brings a seat
# in every mode), and from a copy of its binary without the file
# capabilities it is installed with, which a sandbox may refuse to run.
# The session says which desktop it is on its first line.
#
# The headless weston has no seat: no window of its ever has the keyboard.
# The -seat modes run weston on its X11 backend instead, inside an Xvfb of
# its own that the command is not told of, for the seat (keyboard and
# pointer) that backend brings.
# The command starts only once the display really answers: the X server
# takes a client, the window manager has set _NET_SUPPORTING_WM_CHECK on the
# root window, the compositor takes a client. Machines busy with other
# builds are slow to start servers, so each wait allows a minute.
# Exits 77 (a skipped test) when a server is missing or cannot start here
# (it ends at once), 1 (a failure, with the server's log) when one runs but
# does not answer within the minute, otherwise with the command's status.
# With POMURU_DESKTOPS=required (the full run) a missing window manager or
# compositor of a named desktop is a failure, not a skip.
set -uo pipefail

readonly kWaitSeconds=60

session=${1:-}
shift || true
[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { echo "usage: $0 x11|x11-wm[:openbox|xfwm|kwin|mutter]|[x]wayland[-seat][:weston|kwin] -- COMMAND..." >&2; exit 2; }
mode=${session%%:*}
desktop=
[ "$mode" = "$session" ] || desktop=${session#*:}

skip() { echo "SKIP: $*"; exit 77; }
stuck() { echo "FAILED: $* within ${kWaitSeconds} s" >&2; exit 1; }
need() { for tool in "$@"; do command -v "$tool" >/dev/null || skip "needs $tool"; done; }
# The named desktop's own program: in the full run it must be there.
need_desktop() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        if [ "${POMURU_DESKTOPS:-}" = required ]; then
            echo "FAILED: needs $tool (scripts/setup.sh desktops installs it)" >&2
            exit 1
        fi
        skip "needs $tool (scripts/setup.sh desktops installs it)"
    done
}

case $mode in
    x11) need Xvfb xdpyinfo; desktop=${desktop:-bare} ;;
    x11-wm) need Xvfb xdpyinfo xprop; desktop=${desktop:-openbox} ;;
    xwayland) need Xwayland xdpyinfo; desktop=${desktop:-weston} ;;
    wayland) desktop=${desktop:-weston} ;;
    xwayland-seat) need Xvfb Xwayland xdpyinfo; desktop=${desktop:-weston} ;;
    wayland-seat) need Xvfb xdpyinfo; desktop=${desktop:-weston} ;;
    *) echo "unknown display mode: $mode" >&2; exit 2 ;;
esac
case $mode:$desktop in
    x11:bare) ;;
    x11-wm:openbox) need openbox ;;
    x11-wm:xfwm) need_desktop xfwm4 dbus-run-session ;;
    x11-wm:kwin) need_desktop kwin_x11 dbus-run-session ;;
    x11-wm:mutter) need_desktop mutter dbus-run-session ;;
    *wayland*:weston) need weston ;;
    *wayland*:kwin) need Xvfb xdpyinfo; need_desktop kwin_wayland dbus-run-session ;;
    *) echo "unknown desktop for $mode: $desktop" >&2; exit 2 ;;
esac

# A D-Bus session of its own for a desktop that talks to its settings and
# its parts over the session bus: this script again, inside dbus-run-session.
case $desktop in
    xfwm | kwin | mutter)
        if [ -z "${POMURU_DESKTOP_BUS:-}" ]; then
            POMURU_DESKTOP_BUS=$desktop exec dbus-run-session -- bash "$0" "$session" -- "$@"
        fi ;;
esac
echo "display session: $mode on $desktop"

scratch=$(mktemp -d)
# The game keeps its records in $XDG_DATA_HOME/pomuru: here, never the
# player's own.
export XDG_DATA_HOME=$scratch/data
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Polls a check once every 0.1 s until it holds or the minute is over.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + kWaitSeconds))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "$what did not come up within ${kWaitSeconds} s" >&2; return 1; }
        sleep 0.1
    done
}

x_answers() { xdpyinfo -display "$DISPLAY"; }

wm_answers() {
    # The window manager names its check window on the root window and on
    # the check window itself.
    local id
    id=$(xprop -display "$DISPLAY" -root -notype _NET_SUPPORTING_WM_CHECK | grep -o '0x[0-9a-f]*') || return 1
    xprop -display "$DISPLAY" -id "$id" -notype _NET_SUPPORTING_WM_CHECK | grep -q "$id"
}

# Whether the window manager answers, or has ended (so not worth waiting for).
wm_answers_or_gone() { wm_answers || ! kill -0 "$1" 2>/dev/null; }

start_xvfb() {
    # The server writes its display number once it takes clients.
    # -noreset: by default the server resets itself whenever its last client
    # leaves, and a client that connects meanwhile is turned away; the
    # check that it answers is such a last client, and on a busy machine
    # the window manager started next was refused in the reset.
    local screen=${1:-1024x768}
    exec 3< <(exec Xvfb -displayfd 1 -noreset -screen 0 "${screen}x24" -nolisten tcp 2>"$scratch/xvfb.log")
    pids+=($!)
    local number read_status=0
    read -r -t "$kWaitSeconds" number <&3 || read_status=$?
    if [ "$read_status" -gt 128 ]; then
        cat "$scratch/xvfb.log" >&2
        stuck "Xvfb gave no display number"
    elif [ "$read_status" -ne 0 ]; then
        cat "$scratch/xvfb.log" >&2
        skip "Xvfb did not start"
    fi
    export DISPLAY=:$number
    wait_for "Xvfb on $DISPLAY" x_answers || { cat "$scratch/xvfb.log" >&2; stuck "Xvfb does not answer"; }
    # The desktop's parts that D-Bus starts on demand find the display.
    if [ -n "${POMURU_DESKTOP_BUS:-}" ]; then
        dbus-update-activation-environment DISPLAY XDG_CONFIG_HOME XDG_CACHE_HOME >/dev/null 2>&1 || true
    fi
}

# Starts the window manager named $1 with the command line after it, and
# waits until it answers.
start_wm() {
    local name=$1
    shift
    "$@" >"$scratch/$name.log" 2>&1 &
    local wm=$!
    pids+=("$wm")
    wait_for "$name" wm_answers_or_gone "$wm" || { cat "$scratch/$name.log" >&2; stuck "$name does not answer"; }
    kill -0 "$wm" 2>/dev/null || { cat "$scratch/$name.log" >&2; echo "FAILED: $name ended at start" >&2; exit 1; }
}

# The desktop's own settings and caches go to the scratch directory.
desktop_home() {
    export XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
}

start_x11_wm() {
    case $desktop in
        openbox) start_wm openbox openbox --sm-disable ;;
        xfwm)
            # Without its compositor, as on a machine without a GPU.
            start_wm xfwm4 env XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
                xfwm4 --compositor=off --sm-client-disable ;;
        kwin)
            # Without compositing: Xvfb has no GL to composite with.
            start_wm kwin_x11 env XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
                KWIN_COMPOSE=N kwin_x11 --replace ;;
        mutter)
            start_wm mutter env XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
                mutter --x11 --replace --sm-disable ;;
    esac
}

compositor_answers() {
    # weston-info (weston 10) or wayland-info lists the compositor's globals
    # once it takes clients.
    if command -v weston-info >/dev/null; then
        weston-info | grep -q wl_compositor
    elif command -v wayland-info >/dev/null; then
        wayland-info | grep -q wl_compositor
    else
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && grep -q "launching '.*weston-desktop-shell'" "$scratch/weston.log"
    fi
}
xwayland_listens() { grep -q "xserver listening on display" "$scratch/weston.log"; }

start_weston() {
    # A runtime directory of its own, as a login session has.
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=pomuru-test-$$
    local backend=headless-backend.so seat_display=
    if [ "${2:-}" = seat ]; then
        start_xvfb
        backend=x11-backend.so
        seat_display=$DISPLAY
    fi
    unset DISPLAY
    local options=(--backend="$backend" --width=1024 --height=768
                   --socket="$WAYLAND_DISPLAY" --log="$scratch/weston.log")
    # Drawn with pixman, so that screenshots (--debug) hold the pixels; the
    # option's name changed with weston 12.
    if weston --help 2>&1 | grep -q -- '--renderer='; then
        options+=(--renderer=pixman)
    else
        options+=(--use-pixman)
    fi
    if [ "$1" = xwayland ]; then
        options+=(--xwayland)
        # Xwayland puts its socket where every X server does.
        [ -d /tmp/.X11-unix ] || { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; }
    fi
    if [ -n "$seat_display" ]; then
        DISPLAY=$seat_display weston "${options[@]}" >/dev/null 2>&1 &
    else
        weston "${options[@]}" >/dev/null 2>&1 &
    fi
    pids+=($!)
    wait_for "weston" compositor_answers || { cat "$scratch/weston.log" >&2; stuck "weston does not answer"; }
    if [ "$1" = xwayland ]; then
        wait_for "XWayland" xwayland_listens || { cat "$scratch/weston.log" >&2; stuck "weston did not start XWayland"; }
        DISPLAY=$(grep -o "xserver listening on display :[0-9]*" "$scratch/weston.log" | tail -1 | grep -o ':[0-9]*')
        export DISPLAY
        # XWayland itself starts with its first client.
        wait_for "XWayland on $DISPLAY" x_answers || { cat "$scratch/weston.log" >&2; stuck "XWayland does not answer"; }
    fi
}

# KWin's Wayland compositor in a window on an Xvfb of its own, with
# XWayland for $1 = xwayland. KWin starts the command's stand-in, which
# writes down the displays KWin gives its clients.
start_kwin_wayland() {
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    start_xvfb 1280x1024
    local nested=$DISPLAY
    export WAYLAND_DISPLAY=pomuru-test-$$
    mkdir "$scratch/kwin"
    cp /usr/bin/kwin_wayland "$scratch/kwin/kwin_wayland" 2>/dev/null \
        || cp "$(command -v kwin_wayland)" "$scratch/kwin/kwin_wayland"
    local options=(--x11-display "$nested" --width 1280 --height 1024 --socket "$WAYLAND_DISPLAY"
                   --no-lockscreen --no-global-shortcuts --no-kactivities)
    if [ "$1" = xwayland ]; then
        options+=(--xwayland)
        [ -d /tmp/.X11-unix ] || { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; }
    fi
    # KWin takes no arguments for the programs it starts.
    printf '#!/bin/sh\necho "${DISPLAY:-}" >"%s.part" && mv "%s.part" "%s"\n' \
        "$scratch/kwin/display" "$scratch/kwin/display" "$scratch/kwin/display" >"$scratch/kwin/started"
    chmod +x "$scratch/kwin/started"
    unset DISPLAY
    # Drawn with QPainter: Xvfb has no GL.
    env KWIN_COMPOSE=Q "$scratch/kwin/kwin_wayland" "${options[@]}" "$scratch/kwin/started" \
        >"$scratch/kwin.log" 2>&1 &
    local kwin=$!
    pids+=("$kwin")
    kwin_started() { [ -e "$scratch/kwin/display" ] || ! kill -0 "$kwin" 2>/dev/null; }
    wait_for "kwin_wayland" kwin_started || { cat "$scratch/kwin.log" >&2; stuck "kwin_wayland does not start its clients"; }
    kill -0 "$kwin" 2>/dev/null || { cat "$scratch/kwin.log" >&2; echo "FAILED: kwin_wayland ended at start" >&2; exit 1; }
    wait_for "kwin_wayland" compositor_answers || { cat "$scratch/kwin.log" >&2; stuck "kwin_wayland does not answer"; }
    if [ "$1" = xwayland ]; then
        DISPLAY=$(cat "$scratch/kwin/display")
        [ -n "$DISPLAY" ] || { cat "$scratch/kwin.log" >&2; echo "FAILED: kwin_wayland gave no XWayland display" >&2; exit 1; }
        export DISPLAY
        wait_for "XWayland on $DISPLAY" x_answers || { cat "$scratch/kwin.log" >&2; stuck "XWayland does not answer"; }
    fi
}

case $mode:$desktop in
    x11:*) start_xvfb ;;
    x11-wm:*) [ "$desktop" = openbox ] || desktop_home; start_xvfb; start_x11_wm ;;
    *wayland*:kwin) desktop_home; start_kwin_wayland "${mode%-seat}" ;;
    xwayland:*) start_weston xwayland ;;
    wayland:*) start_weston wayland ;;
    xwayland-seat:*) start_weston xwayland seat ;;
    wayland-seat:*) start_weston wayland seat ;;
esac

"$@" &
command_pid=$!
pids+=("$command_pid")
status=0
wait "$command_pid" || status=$?
exit "$status"
