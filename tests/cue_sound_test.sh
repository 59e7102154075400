#!/bin/sh
# Hears the cues: plays each through the game's cue players into a private
# PulseAudio server with a null sink, records the sink's monitor and checks
# that the whole cue arrived, then that a cue played again while it is
# still sounding starts over from its beginning.
#
#   cue_sound_test.sh CUE_PLAY
#
# Exits 77 (skipped) where PulseAudio or the recording tools are missing or
# the server cannot start; every process it starts is stopped on any exit.
set -u

cue_play=$(realpath "$1") || { echo "FAILED: no cue_play at $1"; exit 1; }
. "$(dirname "$0")/sound_test_lib.sh"
start_server
start_keepalive

ge() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
stat_of() { # stat_of FILE FIELD-PATTERN [EFFECTS...]: one figure of sox's stat
    file=$1 field=$2
    shift 2
    sox "$file" -n "$@" stat 2>&1 | awk -v f="$field" '$0 ~ f { print $NF; exit }'
}

# Cuts FILE to its sounding part (above -70 dBFS) into $work/body.wav and
# sets length to its seconds.
sounding_part() {
    sox "$1" "$work/body.wav" silence 1 0.002 0.03% reverse silence 1 0.002 0.03% reverse ||
        fail "sox cannot trim $1"
    length=$(soxi -D "$work/body.wav")
}

# Runs cue_play with ARGS in DIR while recording the sink into
# $work/rec.wav; cue_play's output goes to $work/play.log.
record() { # record DIR ARGS...
    dir=$1
    shift
    parec -d cue_sink.monitor --format=s16le --rate=44100 --channels=1 \
        --latency-msec=100 >"$work/rec.raw" &
    rec=$!
    track "$rec"
    sleep 0.3
    (cd "$dir" && exec timeout 30 "$cue_play" "$@") >"$work/play.log" 2>"$work/play.err"
    played=$?
    sleep 0.3
    kill -INT "$rec"
    wait "$rec"
    untrack "$rec"
    if [ "$played" -ne 0 ]; then
        cat "$work/play.log" "$work/play.err"
        tail -n 20 "$server_log"
        fail "cue_play $* ended with status $played (124: it hung and was stopped)"
    fi
    sox -t raw -r 44100 -e signed -b 16 -c 1 "$work/rec.raw" "$work/rec.wav"
}

source_of() { awk -v c="$1" '$1 == "source" && $2 == c { print $3 }' "$work/play.log"; }

# Played where the current directory holds no cue, the game's own are used.
mkdir -p "$work/empty" "$work/own"

# The first sound after the server starts may come out late or be lost
# from the recording: play one that is not measured.
record "$work/empty" --linger 300 Deflect@0

# Each cue is heard to its end and about as loud as its file.
heard_whole() { # heard_whole CUE
    record "$work/empty" --linger 1200 "$1@300"
    file=$(source_of "$1")
    [ -f "$file" ] || fail "$1 has no file: $(cat "$work/play.log")"
    sounding_part "$file"
    own_length=$length
    own_rms=$(stat_of "$work/body.wav" "RMS +amplitude")
    sounding_part "$work/rec.wav"
    rec_rms=$(stat_of "$work/body.wav" "RMS +amplitude")
    say "$1 ($file): $own_length s of sound at RMS $own_rms; heard $length s at RMS $rec_rms"
    ge "$length" "$(awk -v l="$own_length" 'BEGIN { print l * 0.85 }')" &&
        le "$length" "$(awk -v l="$own_length" 'BEGIN { print l + 0.25 }')" &&
        ge "$rec_rms" "$(awk -v r="$own_rms" 'BEGIN { print r * 0.5 }')"
}

# Seconds of FILE in which the band LOW-HIGH Hz is clearly sounding
# (RMS above 0.05 over 10 ms).
band_seconds() { # band_seconds FILE LOW HIGH
    sox "$1" -t dat - sinc "$2-$3" | awk '
        $1 !~ /^;/ { sum += $2 * $2; n++ }
        n == 441 { if (sqrt(sum / n) > 0.05) on++; sum = 0; n = 0 }
        END { printf "%.2f\n", on * 0.01 }'
}

# A cue of the player's own in the current directory: 0.8 s at 440 Hz,
# then 0.4 s at 880 Hz. Played again 600 ms in, it must start over: then
# 440 Hz is heard for about 0.6 + 0.8 s and 880 Hz only once. Not started
# over, 440 Hz would last 0.8 s; played twice on top of each other, 880 Hz
# would sound for about 1 s. (A little of the first play, already handed
# to the server, may come out before the second.)
restarts() {
    sox -n -r 44100 -b 16 -c 1 "$work/low.wav" synth 0.8 sine 440 vol 0.5
    sox -n -r 44100 -b 16 -c 1 "$work/high.wav" synth 0.4 sine 880 vol 0.5
    sox "$work/low.wav" "$work/high.wav" "$work/own/方向変換.WAV" pad 0 0.2
    record "$work/own" --linger 1800 Deflect@300 Deflect@900
    [ "$(source_of Deflect)" = "$work/own/方向変換.WAV" ] ||
        fail "The deflect cue did not take the file in the current directory: $(cat "$work/play.log")"
    low=$(band_seconds "$work/rec.wav" 380 500)
    high=$(band_seconds "$work/rec.wav" 800 960)
    # A play that waited for its sound would take 1.2 s.
    longest=$(awk '$1 == "played" && $8 > m { m = $8 } END { print m + 0 }' "$work/play.log")
    say "The deflect cue played twice 600 ms apart: 440 Hz heard for $low s, 880 Hz for $high s;" \
        "the longest play call took $longest ms"
    ge "$low" 1.1 && le "$high" 0.75 && le "$longest" 500
}

# The recording can still drop a stretch when the machine is busy, so a
# check that fails is tried once more; a real fault fails both times.
check() { # check NAME COMMAND...
    name=$1
    shift
    "$@" && return 0
    say "$name: not as expected, once more"
    "$@" || fail "$name"
}

check "collision cue heard whole" heard_whole Collision
check "erase cue heard whole" heard_whole Erase
check "direction-change cue heard whole" heard_whole Deflect
check "cue restarts when played again" restarts
say "PASSED: every cue was heard whole, and a cue played again started over"
