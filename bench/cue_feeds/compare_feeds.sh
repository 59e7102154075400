#!/bin/sh
# How each way of feeding the sound server costs and sounds: the game's
# cue player, fed one way or another, in a scripted play of the real
# examination window (cue_game play) into a private sound server's null
# sink, which is recorded back (the tests' way: tests/sound_test_lib.sh,
# tests/cue_game_test.sh). Each run, on a server of its own, prints one row:
#
#   player%  CPU of the cue player, in % of one core
#   server%  CPU of the server: pulseaudio, or pipewire + wireplumber +
#            pipewire-pulse together
#   game%    CPU of the game (cue_game)
#   srv/s, ply/s  how often the server's and the player's threads were
#            switched to, a second (voluntary and not, all threads)
#   p50 p95 max   the cues' onsets in ms: from the game asking to the tone
#            starting in the recording (cue_recording check), over `cues`
#            cues heard, from a second after the game's sound runs
#   check    ok, or what the check found wrong (cues missed, unexpected,
#            with drop-outs, of the wrong length), with --max-onset-ms 500
#            so a slow feed still reports its onsets
#   load     the machine's 1-minute load average as the run ended
#
# CPU is read from /proc/PID/stat (utime + stime) at the start and the end
# of the middle of the play (from a sixth of it to five sixths: seconds
# 5-25 of a 30 s play), so neither the start of the stream nor the end of
# the game counts. The recorder (parec at 10 ms, as the tests record) runs
# throughout and costs the server the same in every run; the row "idle"
# is the server with only the recorder, no game. On PipeWire the recorder's
# latency also sets the graph's quantum for every stream (-R asks for
# another). No keepalive stream plays: it would cost the server by itself.
#
# The candidates, each put in place of pomuru-cues next to a copy of the
# game in a tree laid out as the build lays them out:
#   current          the build's own pomuru-cues
#   qt_push:B:P      cue_feed_qt_push, buffer B ms, topped up every P ms
#   qt_pull:B        cue_feed_qt_pull, buffer B ms
#   pulse:B[:M]      cue_feed_pulse, tlength B ms, minreq M ms (B/2)
#   sdl2:B           cue_feed_sdl2, B ms a callback, SDL's driver for the
#                    server (pulseaudio; on PipeWire, pipewire)
#   sdl2_pulse:B     the same through SDL's pulseaudio driver (on PipeWire:
#                    through pipewire-pulse; on PulseAudio the same as sdl2)
#   idle             no game: the server and the recorder alone
#
#   compare_feeds.sh [-b BUILD] [-s SECONDS] [-c "CANDIDATE..."] [-S "SERVER..."] [-k DIR] [-R MS] [-t]
#
#   -b BUILD    the build tree with the feeds, cue_game, cue_recording and
#               pomuru-cues built (ninja -C BUILD cue_feeds); default build
#   -s SECONDS  each play's length (30)
#   -c          the candidates (default: all those above, with the buffers
#               compared)
#   -S          the servers: pulseaudio and/or pipewire (both)
#   -k DIR      keeps each run's logs, recording and stream notes in DIR
#   -R MS       the recorder's latency (10, as the tests record)
#   -t          plays the tests' reference tone on a stream of its own, so
#               that the check tells a gap of the recording from a drop-out
#               of the cues; the tone costs the server CPU of its own, so
#               the CPU figures of such a run are not the feed's alone
#
# After the table, what each run's stream was given: the feed's own notes
# (CUE_FEED_NOTES), the server's latencies of the stream (pactl list
# sink-inputs) and, on PipeWire, the graph's cycle and quantum (pw-profiler)
# and the stream's node.latency (pw-dump).
#
# Run it on a quiet machine: the figures are the machine's as much as the
# feeds'. It prints `uptime` before and after. For example, from the
# source tree:
#
#   cmake -S . -B build -GNinja -DCMAKE_BUILD_TYPE=Release
#   ninja -C build cue_feeds
#   bench/cue_feeds/compare_feeds.sh -b build -k /tmp/cue_feeds
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
cues="Collision:600:0.50 Erase:1200:0.72 Deflect:2400:0.30"

# One run, in a process of its own (its own server, its own $work):
#   compare_feeds.sh --one CANDIDATE SERVER SECONDS GAME RECORDER PLAYER_DIR FEEDS_DIR KEEP RECORDER_MS TONE
# Prints "row ..." and "note ..." lines.
if [ "${1:-}" = --one ]; then
    candidate=$2 server=$3 seconds=$4 cue_game=$5 cue_recording=$6 real_libexec=$7 feeds_dir=$8 keep=$9 recorder_ms=${10} tone=${11}
    SOUND_SERVER=$server
    export SOUND_SERVER
    . "$source_dir/tests/sound_test_lib.sh"
    export QT_QPA_PLATFORM=offscreen
    unset QT_LOGGING_RULES
    row_fail() { printf 'row %s %s - - - - - - - - - FAILED:%s -\n' "$candidate" "$server" "$1"; exit 0; }

    name=${candidate%%:*}
    rest=${candidate#"$name"}
    rest=${rest#:}
    buffer=${rest%%:*}
    second=${rest#"$buffer"}
    second=${second#:}
    unset CUE_FEED_BUFFER_MS CUE_FEED_PERIOD_MS CUE_FEED_MINREQ_MS SDL_AUDIODRIVER
    [ -n "$buffer" ] && export CUE_FEED_BUFFER_MS="$buffer"
    case $name in
    current) player_binary=$real_libexec/pomuru-cues ;;
    qt_push) player_binary=$feeds_dir/cue_feed_qt_push
        [ -n "$second" ] && export CUE_FEED_PERIOD_MS="$second" ;;
    qt_pull) player_binary=$feeds_dir/cue_feed_qt_pull ;;
    pulse) player_binary=$feeds_dir/cue_feed_pulse
        [ -n "$second" ] && export CUE_FEED_MINREQ_MS="$second" ;;
    sdl2) player_binary=$feeds_dir/cue_feed_sdl2
        export SDL_AUDIODRIVER="$server" ;;
    sdl2_pulse) player_binary=$feeds_dir/cue_feed_sdl2
        export SDL_AUDIODRIVER=pulseaudio ;;
    idle) player_binary="" ;;
    *) row_fail "no-candidate-$name" ;;
    esac
    [ -z "$player_binary" ] || [ -x "$player_binary" ] || row_fail "not-built"
    export CUE_FEED_NOTES="$work/feed.notes"

    start_server

    # The game and its player, where the build puts them: the game in bin/,
    # the player where the game looks for it (the same path from bin/).
    tree=$work/tree
    game_bin_dir=$(dirname "$cue_game")
    player_dir=$(realpath --relative-to="$game_bin_dir" "$real_libexec")
    mkdir -p "$tree/bin" "$tree/bin/$player_dir"
    cp "$cue_game" "$tree/bin/cue_game"
    [ -n "$player_binary" ] && cp "$player_binary" "$tree/bin/$player_dir/pomuru-cues"

    mkdir -p "$work/game"
    sox -n -r 44100 -b 16 -c 1 "$work/game/ぶつかり.WAV" synth 0.50 sine 600 vol 0.3
    sox -n -r 44100 -b 16 -c 1 "$work/game/消去.WAV" synth 0.72 sine 1200 vol 0.3
    sox -n -r 44100 -b 16 -c 1 "$work/game/方向変換.WAV" synth 0.30 sine 2400 vol 0.3

    # The recording first: it keeps the null sink running from before the
    # game's stream opens.
    reference=""
    if [ -n "$tone" ]; then
        start_keepalive tone
        reference="--reference $reference_hz"
    fi
    mkfifo "$work/recording.fifo" || row_fail "no-fifo"
    "$cue_recording" stamp "$work/play.raw" "$work/play.stamps" <"$work/recording.fifo" &
    recorder=$!
    track "$recorder"
    parec -d cue_sink.monitor --format=s16le --rate=44100 --channels=1 --latency-msec="$recorder_ms" \
        >"$work/recording.fifo" 2>"$work/parec.log" &
    parec=$!
    track "$parec"
    sleep 1

    ticks() { # ticks PID...: their CPU ticks together (user + system)
        for pid in "$@"; do
            sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{ print $12 + $13 }'
        done | awk '{ t += $1 } END { print t + 0 }'
    }
    switches() { # switches PID...: the context switches of all their threads
        for pid in "$@"; do
            cat /proc/"$pid"/task/*/status 2>/dev/null
        done | awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
    }
    clk_tck=$(getconf CLK_TCK)
    lead=$(awk -v s="$seconds" 'BEGIN { printf "%.2f\n", s / 6 }')
    window=$(awk -v s="$seconds" 'BEGIN { printf "%.2f\n", s - 2 * s / 6 }')

    game=""
    player=""
    if [ -n "$player_binary" ]; then
        (cd "$work/game" && exec "$tree/bin/cue_game" play "$seconds" "$work/events") >"$work/game.log" 2>&1 &
        game=$!
        track "$game"
        tries=0
        until grep -q '^sound ' "$work/events" 2>/dev/null; do
            tries=$((tries + 1))
            [ "$tries" -ge 200 ] && row_fail "game-did-not-start"
            kill -0 "$game" 2>/dev/null || row_fail "game-ended-early"
            sleep 0.1
        done
        play_start=$("$cue_recording" now)
        grep -q '^sound running' "$work/events" || row_fail "no-sound-in-10s"
    else
        play_start=$("$cue_recording" now)
    fi
    sleep "$lead"
    [ -n "$game" ] && player=$(pgrep -P "$game" -x pomuru-cues | head -n 1)
    [ -n "$game" ] && [ -z "$player" ] && row_fail "no-player-running"
    t0=$("$cue_recording" now)
    s0=$(ticks $server_pids) p0=$(ticks $player) g0=$(ticks $game)
    w0=$(switches $server_pids) q0=$(switches $player)
    sleep "$window"
    t1=$("$cue_recording" now)
    s1=$(ticks $server_pids) p1=$(ticks $player) g1=$(ticks $game)
    w1=$(switches $server_pids) q1=$(switches $player)
    player_after=""
    [ -n "$game" ] && player_after=$(pgrep -P "$game" -x pomuru-cues | head -n 1)
    load=$(cut -d ' ' -f 1 /proc/loadavg)

    # What the server made of the stream, once the window is over.
    timeout 10 pactl list sink-inputs >"$work/sink-inputs.txt" 2>&1
    if [ "$server" = pipewire ]; then
        timeout 10 pw-dump >"$work/pw-dump.json" 2>/dev/null
        (cd "$work" && timeout 2 pw-profiler -o "$work/profiler.log" >/dev/null 2>&1)
    fi

    if [ -n "$game" ]; then
        wait "$game"
        game_status=$?
        untrack "$game"
    else
        game_status=0
    fi
    kill -INT "$parec" 2>/dev/null
    wait "$parec" 2>/dev/null
    untrack "$parec"
    wait "$recorder" 2>/dev/null
    untrack "$recorder"

    percent() { awk -v a="$1" -v b="$2" -v t0="$t0" -v t1="$t1" -v hz="$clk_tck" \
        'BEGIN { printf "%.1f\n", 100 * (b - a) / hz / ((t1 - t0) / 1e9) }'; }
    rate() { awk -v a="$1" -v b="$2" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.0f\n", (b - a) / ((t1 - t0) / 1e9) }'; }
    server_cpu=$(percent "$s0" "$s1")
    server_rate=$(rate "$w0" "$w1")
    if [ -n "$game" ]; then
        player_cpu=$(percent "$p0" "$p1")
        game_cpu=$(percent "$g0" "$g1")
        player_rate=$(rate "$q0" "$q1")
        from=$(awk -v r="$play_start" 'BEGIN { printf "%.0f\n", r + 1e9 }')
        "$cue_recording" check "$work/play.raw" "$work/play.stamps" "$work/events" \
            --from "$from" --max-onset-ms 500 $reference $cues >"$work/check.log" 2>&1
        check_status=$?
        onsets=$(awk '$1 == "onset:" { print $3, $6, $9, $12 }' "$work/check.log")
        [ -n "$onsets" ] || onsets="- - - -"
        if [ "$check_status" -eq 0 ]; then
            check=ok
            gaps=$(awk '/^gaps of the recording/ { print $NF }' "$work/check.log")
            [ "${gaps:-0}" -gt 0 ] && check="ok,recording-gaps$gaps"
        else
            check=$(awk '
                / NOT HEARD / { missed++ }
                /^unexpected / { unexpected++ }
                / DROP-OUT / { dropouts++ }
                / NOT ITS LENGTH/ { length_++ }
                /^gaps of the recording/ { gaps = $NF }
                /^FAILED/ { failed = 1 }
                END {
                    s = ""
                    if (missed) s = s "missed" missed ","
                    if (unexpected) s = s "unexpected" unexpected ","
                    if (dropouts) s = s "dropouts" dropouts ","
                    if (length_) s = s "wrong-length" length_ ","
                    if (failed) s = s "nothing-recorded,"
                    if (gaps) s = s "recording-gaps" gaps ","
                    sub(/,$/, "", s)
                    print "FAILED:" (s == "" ? "check" : s)
                }' "$work/check.log")
        fi
        [ "$game_status" -eq 0 ] || check="$check,game-status-$game_status"
        if [ "$player" != "$player_after" ]; then
            # The game ended its player and started another in the window:
            # neither one's ticks cover it.
            check="$check,player-replaced"
            player_cpu=- player_rate=-
        fi
    else
        player_cpu=- game_cpu=- player_rate=- onsets="- - - -" check=-
    fi
    printf 'row %s %s %s %s %s %s %s %s %s\n' "$candidate" "$server" "$player_cpu" "$server_cpu" "$game_cpu" \
        "$server_rate" "$player_rate" "$onsets" "$check $load"

    # The notes: what the feed asked for and got, and what the server made
    # of the stream.
    if [ -f "$work/feed.notes" ]; then
        { grep -v 'ran dry' "$work/feed.notes" | sort -u; grep 'ran dry' "$work/feed.notes" | tail -n 1; } |
            sed "s|^|note $candidate $server: |"
    fi
    awk -v candidate="$candidate" -v server="$server" '
        function flush() { if (binary == "\"pomuru-cues\"") print "note " candidate " " server ": stream" latency }
        /^Sink Input #/ { flush(); binary = ""; latency = "" }
        /application.process.binary = / { binary = $3 }
        /Buffer Latency:|Sink Latency:/ { latency = latency " " $0 }
        END { flush() }
    ' "$work/sink-inputs.txt" | sed 's/[	 ][	 ]*/ /g'
    if [ -f "$work/profiler.log" ]; then
        # Each line of the profiler is one cycle of the graph: the time
        # since the last one (field 1) and the quantum (field 4), in us.
        awk -v candidate="$candidate" -v server="$server" '
            NF >= 4 && $4 > 0 { n++; gap += $1; q = $4; if (!lo || q < lo) lo = q; if (q > hi) hi = q }
            END {
                if (n > 1)
                    printf "note %s %s: graph cycles every %.2f ms (%.0f a second), quantum %.2f-%.2f ms, %d cycles seen\n",
                        candidate, server, gap / n / 1000, 1e6 * n / gap, lo / 1000, hi / 1000, n
            }' "$work/profiler.log"
    fi
    if [ -f "$work/pw-dump.json" ]; then
        python3 -c '
import json, sys
for o in json.load(open(sys.argv[1])):
    props = (o.get("info") or {}).get("props") or {}
    if props.get("application.process.binary") == "pomuru-cues" and props.get("media.class") == "Stream/Output/Audio":
        print("note %s %s: node.latency %s" % (sys.argv[2], sys.argv[3], props.get("node.latency")))
' "$work/pw-dump.json" "$candidate" "$server" 2>/dev/null
    fi
    if [ -n "$keep" ]; then
        out="$keep/$(printf '%s-%s' "$candidate" "$server" | tr ':' '_')"
        rm -rf "$out"
        mkdir -p "$out"
        cp "$work"/*.log "$work"/*.txt "$work"/*.json "$work"/events "$work"/feed.notes "$out"/ 2>/dev/null
        cp "$work"/play.raw "$work"/play.stamps "$out"/ 2>/dev/null
    fi
    exit 0
fi

build=$source_dir/build
seconds=30
candidates="idle current qt_push:40:10 qt_push:80:20 qt_pull:20 qt_pull:40 qt_pull:60 qt_pull:80
    pulse:20 pulse:40 pulse:60 pulse:40:10 pulse:60:15 sdl2:20 sdl2:40 sdl2:60 sdl2_pulse:40"
servers="pulseaudio pipewire"
keep=""
recorder_ms=10
tone=""
while getopts b:s:c:S:k:R:t option; do
    case $option in
    b) build=$OPTARG ;;
    s) seconds=$OPTARG ;;
    c) candidates=$OPTARG ;;
    S) servers=$OPTARG ;;
    k) keep=$(mkdir -p "$OPTARG" && cd "$OPTARG" && pwd) || exit 2 ;;
    R) recorder_ms=$OPTARG ;;
    t) tone=tone ;;
    *) sed -n '/^#   compare_feeds.sh \[/,/^#   -t /p' "$0" >&2; exit 2 ;;
    esac
done
build=$(cd "$build" && pwd) || exit 2

# Where the build put things: the game in its bin/, the player where the
# game looks for it, the feeds wherever their targets went.
find_built() { find "$build" -name "$1" -type f -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1; }
cue_game=$(find_built cue_game)
cue_recording=$(find_built cue_recording)
real_player=$(find_built pomuru-cues)
feeds_file=$(find_built cue_feed_qt_push)
for tool in cue_game cue_recording real_player feeds_file; do
    eval "path=\$$tool"
    [ -n "$path" ] || { echo "$tool is not built in $build: ninja -C $build cue_feeds" >&2; exit 2; }
done
real_libexec=$(dirname "$real_player")
feeds_dir=$(dirname "$feeds_file")

echo "before: $(uptime)"
rows=$(mktemp)
notes=$(mktemp)
trap 'rm -f "$rows" "$notes"' EXIT
for server in $servers; do
    for candidate in $candidates; do
        if [ "$server" = pulseaudio ] && [ "${candidate%%:*}" = sdl2_pulse ]; then
            continue # the same as sdl2 there
        fi
        nice -n 19 sh "$0" --one "$candidate" "$server" "$seconds" "$cue_game" "$cue_recording" \
            "$real_libexec" "$feeds_dir" "$keep" "$recorder_ms" "$tone" >"$rows.run" 2>&1
        status=$?
        if grep -q '^row ' "$rows.run"; then
            grep '^row ' "$rows.run" | cut -d ' ' -f 2- | tee -a "$rows" >&2
        else
            # Skipped (no such server here) or broken: say so in the table.
            why=$(grep -m 1 -E 'SKIPPED|FAILED' "$rows.run" | tr ' ' '-')
            echo "$candidate $server - - - - - - - - - ${why:-status-$status} -" | tee -a "$rows" >&2
        fi
        grep '^note ' "$rows.run" | cut -d ' ' -f 2- >>"$notes"
        rm -f "$rows.run"
    done
done
echo "after: $(uptime)"
echo
{
    echo "candidate server player% server% game% srv/s ply/s p50 p95 max cues check load"
    cat "$rows"
} | column -t
echo
cat "$notes"
