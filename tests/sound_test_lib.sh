# Sourced by the sound tests: a temporary directory $work, every process
# started (track PID) stopped on any exit, and a private sound server with
# a null sink named cue_sink, everything of it (sockets, cookie, state)
# under $work, so it cannot meet any other sound server on the machine.
#
# The server is PulseAudio, or PipeWire serving PulseAudio clients through
# pipewire-pulse (with WirePlumber on a private D-Bus session bus), as
# SOUND_SERVER says: pulseaudio (the default) or pipewire.
#
# POMURU_TEST_KEEP=1 keeps $work (the recordings, the logs) after the test.
#
#   start_server     starts it and waits until it answers; skips the test
#                    (exit 77) where it cannot start
#   stop_server      kills it
#   stall_server     stops its processes (SIGSTOP); resume_server goes on
#   start_keepalive [tone]  a stream that keeps the idle null sink running
#                    (it starts new sounds up to 2 s late otherwise): silent,
#                    or a steady reference tone that tells a gap in the
#                    recording from a gap in one stream
#
# Exits 77 (skipped) where the server or the recording tools are missing.

skip_status=77

say() { printf '%s\n' "$*"; }
skip() { say "SKIPPED: $*"; exit "$skip_status"; }
fail() { say "FAILED: $*"; exit 1; }

sound_server=${SOUND_SERVER:-pulseaudio}
case $sound_server in
pulseaudio) server_tools="pulseaudio" ;;
pipewire) server_tools="pipewire pipewire-pulse wireplumber dbus-daemon pw-cli pw-dump python3" ;;
*) fail "no sound server $sound_server (pulseaudio or pipewire)" ;;
esac
for tool in $server_tools pactl pacat parec sox soxi timeout; do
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
    if [ -n "${POMURU_TEST_KEEP:-}" ]; then say "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

export XDG_RUNTIME_DIR="$work/runtime"
export PULSE_RUNTIME_PATH="$work/runtime/pulse"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config"
export XDG_STATE_HOME="$work/home/.local/state"
export XDG_DATA_HOME="$work/home/.local/share"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
unset PULSE_SINK PULSE_SOURCE PULSE_COOKIE PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR
mkdir -p "$PULSE_RUNTIME_PATH" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"

server_log="$work/server.log"
server_pids="" # the processes that make the sound: stalled and stopped together
bus=""

# SOUND_SERVER_SUSPENDS=1 lets PulseAudio suspend a sink that nothing plays
# into for 5 s, as a desktop's PulseAudio does (PipeWire's WirePlumber does
# so by itself): for measuring what a game at rest costs.
start_pulseaudio() {
    suspend=""
    [ "${SOUND_SERVER_SUSPENDS:-}" != 1 ] || suspend="--load=module-suspend-on-idle"
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --system=false --disallow-exit \
        --load=module-native-protocol-unix $suspend \
        --load="module-null-sink sink_name=cue_sink norewinds=1" \
        --log-target=stderr </dev/null 2>>"$server_log" &
    server_pids=$!
    track $!
}

# The tests' PipeWire has no device of its own, only the null sink: no
# ALSA card of the machine, no Bluetooth, no cameras. WirePlumber's
# Bluetooth part also watches logind's seats, and where there is no logind
# (a minimal system, a container) WirePlumber 0.4 gives up at its start
# and never links a stream.
quiet_wireplumber() {
    lua="$XDG_CONFIG_HOME/wireplumber"
    mkdir -p "$lua/main.lua.d" "$lua/bluetooth.lua.d" "$lua/wireplumber.conf.d"
    # WirePlumber 0.4 (Debian 12)
    cat >"$lua/main.lua.d/51-cue-tests.lua" <<'LUA'
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
LUA
    cat >"$lua/bluetooth.lua.d/51-cue-tests.lua" <<'LUA'
bluez_monitor.enabled = false
bluez_monitor.properties["with-logind"] = false
LUA
    # WirePlumber 0.5 (Debian 13)
    cat >"$lua/wireplumber.conf.d/51-cue-tests.conf" <<'CONF'
wireplumber.profiles = {
  main = {
    monitor.alsa = disabled
    monitor.bluez = disabled
    monitor.bluez.seat-monitoring = disabled
    monitor.v4l2 = disabled
    monitor.libcamera = disabled
  }
}
CONF
}

start_pipewire() {
    quiet_wireplumber
    # WirePlumber, the session manager, talks over D-Bus; a bus of the
    # test's own, kept across restarts of the server.
    if [ -z "$bus" ]; then
        export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
        dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
            </dev/null >>"$work/dbus.log" 2>&1 &
        bus=$!
        track "$bus"
        tries=0
        until [ -S "$XDG_RUNTIME_DIR/bus" ] || [ "$tries" -ge 50 ]; do tries=$((tries + 1)); sleep 0.1; done
    fi
    pipewire </dev/null >>"$server_log" 2>&1 &
    server_pids=$!
    track $!
    tries=0
    until [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || [ "$tries" -ge 50 ]; do tries=$((tries + 1)); sleep 0.1; done
    wireplumber </dev/null >>"$server_log" 2>&1 &
    server_pids="$server_pids $!"
    track $!
    pipewire-pulse </dev/null >>"$server_log" 2>&1 &
    server_pids="$server_pids $!"
    track $!
}

start_server() {
    "start_$sound_server"
    tries=0
    until timeout 10 pactl info >/dev/null 2>&1; do
        tries=$((tries + 1))
        alive=0
        for pid in $server_pids; do kill -0 "$pid" 2>/dev/null && alive=1; done
        if [ "$alive" -eq 0 ] || [ "$tries" -ge 150 ]; then
            say "$sound_server could not start here; its log:"
            tail -n 20 "$server_log" 2>/dev/null
            skip "no sound server to play the cues into"
        fi
        sleep 0.2
    done
    if [ "$sound_server" = pipewire ]; then
        timeout 10 pactl load-module module-null-sink sink_name=cue_sink >/dev/null ||
            fail "cannot make the null sink"
        # WirePlumber may take a moment to see the new sink.
        tries=0
        until timeout 10 pactl list short sinks 2>/dev/null | grep -q "cue_sink"; do
            tries=$((tries + 1))
            [ "$tries" -ge 50 ] && fail "the null sink did not appear"
            sleep 0.1
        done
    fi
    # The recorder and the keepalive name cue_sink themselves (parec -d,
    # pacat -d), and PULSE_SINK names it to clients that take it; the
    # game's players take the server's default, which is cue_sink, or,
    # where the server keeps none, its only sink. So the default is asked
    # for but not required: a server may refuse it ("Not supported"), and
    # right after a (re)start pipewire-pulse may refuse it for a moment.
    export PULSE_SINK=cue_sink
    tries=0
    until timeout 10 pactl set-default-sink cue_sink 2>/dev/null; do
        tries=$((tries + 1))
        if [ "$tries" -ge 20 ]; then
            say "the server keeps no default sink here; every stream names cue_sink"
            break
        fi
        sleep 0.1
    done
    say "sound server: $(timeout 10 pactl info 2>/dev/null | sed -n 's/^Server Name: //p')"
}

stop_server() {
    for pid in $server_pids; do kill -KILL "$pid" 2>/dev/null; done
    for pid in $server_pids; do wait "$pid" 2>/dev/null; untrack "$pid"; done
    server_pids=""
}

stall_server() { for pid in $server_pids; do kill -STOP "$pid"; done; }
resume_server() { for pid in $server_pids; do kill -CONT "$pid"; done; }

# The keepalive, with "tone", plays a steady reference tone of
# $reference_hz instead of silence: it runs with a deep buffer, so a gap in
# it shows that the recording (or the server) lost time, not one stream.
reference_hz=5000
start_keepalive() {
    if [ "${1:-}" = tone ]; then
        sox -q -n -t raw -r 44100 -e signed -b 16 -c 1 - synth 3600 sine "$reference_hz" vol 0.1 2>/dev/null |
            pacat --raw --playback --latency-msec=300 --format=s16le --rate=44100 --channels=1 -d cue_sink \
                2>>"$work/keepalive.log" &
    else
        pacat --raw --playback --latency-msec=30 -d cue_sink </dev/zero 2>>"$work/keepalive.log" &
    fi
    track $!
}
