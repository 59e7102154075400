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
set -uo pipefail

readonly kWaitSeconds=60

mode=${1:-}
shift || true
[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { echo "usage: $0 x11|x11-wm|xwayland|wayland|xwayland-seat|wayland-seat -- COMMAND..." >&2; exit 2; }

skip() { echo "SKIP: $*"; exit 77; }
stuck() { echo "FAILED: $* within ${kWaitSeconds} s" >&2; exit 1; }
need() { for tool in "$@"; do command -v "$tool" >/dev/null || skip "needs $tool"; done; }

case $mode in
    x11) need Xvfb xdpyinfo ;;
    x11-wm) need Xvfb xdpyinfo openbox xprop ;;
    xwayland) need weston Xwayland xdpyinfo ;;
    wayland) need weston ;;
    xwayland-seat) need Xvfb weston Xwayland xdpyinfo ;;
    wayland-seat) need Xvfb xdpyinfo weston ;;
    *) echo "unknown display mode: $mode" >&2; exit 2 ;;
esac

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
    exec 3< <(exec Xvfb -displayfd 1 -noreset -screen 0 1024x768x24 -nolisten tcp 2>"$scratch/xvfb.log")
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
}

start_openbox() {
    openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    local openbox=$!
    pids+=("$openbox")
    wait_for "openbox" wm_answers_or_gone "$openbox" || { cat "$scratch/openbox.log" >&2; stuck "openbox does not answer"; }
    kill -0 "$openbox" 2>/dev/null || { cat "$scratch/openbox.log" >&2; echo "FAILED: openbox ended at start" >&2; exit 1; }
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

case $mode in
    x11) start_xvfb ;;
    x11-wm) start_xvfb; start_openbox ;;
    xwayland) start_weston xwayland ;;
    wayland) start_weston wayland ;;
    xwayland-seat) start_weston xwayland seat ;;
    wayland-seat) start_weston wayland seat ;;
esac

"$@" &
command_pid=$!
pids+=("$command_pid")
status=0
wait "$command_pid" || status=$?
exit "$status"
