# Sourced by the sound tests: a temporary directory $work, every process
# started (track PID) stopped on any exit, and a private PulseAudio server
# with a null sink named cue_sink, everything of it (socket, cookie, state)
# under $work, so it cannot meet any other sound server on the machine.
#
#   start_pulse      starts it and waits until it answers; skips the test
#                    (exit 77) where it cannot start
#   stop_pulse       kills it
#   start_keepalive  a silent stream that keeps the idle null sink running
#                    (it starts new sounds up to 2 s late otherwise)
#
# Exits 77 (skipped) where PulseAudio or the recording tools are missing.

skip_status=77

say() { printf '%s\n' "$*"; }
skip() { say "SKIPPED: $*"; exit "$skip_status"; }
fail() { say "FAILED: $*"; exit 1; }

for tool in pulseaudio pactl pacat parec sox soxi timeout; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/cue_sound.XXXXXX") || fail "cannot make a temporary directory"
pids=""
track() { pids="$pids $1"; }
untrack() { pids=$(printf '%s\n' $pids | grep -vx "$1" | tr '\n' ' '); }
cleanup() {
    for pid in $pids; do kill -CONT "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; done
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        alive=""
        for pid in $pids; do kill -0 "$pid" 2>/dev/null && alive="$alive $pid"; done
        [ -z "$alive" ] && break
        sleep 0.5
    done
    for pid in $alive; do kill -KILL "$pid" 2>/dev/null; done
    for pid in $pids; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

export XDG_RUNTIME_DIR="$work/runtime"
export PULSE_RUNTIME_PATH="$work/runtime/pulse"
export HOME="$work/home"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
unset PULSE_SINK PULSE_SOURCE PULSE_COOKIE
mkdir -p "$PULSE_RUNTIME_PATH" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"

pulse=""

start_pulse() {
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --system=false --disallow-exit \
        --load=module-native-protocol-unix \
        --load="module-null-sink sink_name=cue_sink norewinds=1" \
        --log-target=stderr </dev/null 2>>"$work/pulse.log" &
    pulse=$!
    track "$pulse"
    tries=0
    until timeout 10 pactl info >/dev/null 2>&1; do
        tries=$((tries + 1))
        if ! kill -0 "$pulse" 2>/dev/null || [ "$tries" -ge 150 ]; then
            say "PulseAudio could not start here; its log:"
            tail -n 20 "$work/pulse.log" 2>/dev/null
            skip "no sound server to play the cues into"
        fi
        sleep 0.2
    done
    timeout 10 pactl set-default-sink cue_sink || fail "cannot select the null sink"
}

stop_pulse() {
    kill -KILL "$pulse" 2>/dev/null
    wait "$pulse" 2>/dev/null
    pulse=""
}

start_keepalive() {
    pacat --raw --playback --latency-msec=30 -d cue_sink </dev/zero 2>>"$work/keepalive.log" &
    track $!
}
