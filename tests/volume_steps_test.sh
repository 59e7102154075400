#!/bin/sh
# Hears the volume steps: the collision cue played through the game's cue
# players at each of the five steps (20 % .. 100 %) into a private null
# sink, the volume changed in the one running player between the cues, as
# the settings window changes it. Each step must be louder than the one
# below it, and its peak near its share of the loudest. Then the volume
# turned down in the middle of a long cue: heard at the new level, with
# no break over 50 ms and no new player.
#
#   volume_steps_test.sh VOLUME_STEPS
#
# Exits 77 (skipped) where the sound server or the recording tools are
# missing.
set -u

steps=$(realpath "$1") || { echo "FAILED: no volume_steps at $1"; exit 1; }
. "$(dirname "$0")/sound_test_lib.sh"
start_server
start_keepalive

peak_of() { sox "$1" -n stat 2>&1 | awk '/Maximum amplitude/ { print $NF; exit }'; }

parec -d cue_sink.monitor --format=s16le --rate=44100 --channels=1 \
    --latency-msec=100 >"$work/rec.raw" &
rec=$!
track "$rec"
sleep 0.3
timeout 30 "$steps" 20 40 60 80 100 >"$work/steps.log" 2>&1 || {
    cat "$work/steps.log"
    fail "volume_steps did not play"
}
sleep 0.3
kill -INT "$rec"
wait "$rec"
untrack "$rec"
cat "$work/steps.log"
# One player took every step: the volume reached it as it played.
grep -qx "started 1 player(s)" "$work/steps.log" || fail "the player was started again for a new volume"
# The five cues, each cut out of the recording at the silence around it.
sox -t raw -r 44100 -e signed -b 16 -c 1 "$work/rec.raw" "$work/rec.wav"
# (sox leaves a last piece of silence after the last cue: not counted)
sox "$work/rec.wav" "$work/piece.wav" silence 1 0.01 1% 1 0.1 1% : newfile : restart
for piece in "$work"/piece*.wav; do
    [ "$(peak_of "$piece")" = 0.000000 ] || echo "$piece"
done >"$work/cues"
cues=$(wc -l <"$work/cues")
[ "$cues" -eq 5 ] || fail "$cues sounds in the recording, not the five cues"
last=0
number=1
for percent in 20 40 60 80 100; do
    peak=$(peak_of "$(sed -n "${number}p" "$work/cues")")
    number=$((number + 1))
    say "volume $percent %: peak $peak"
    awk -v a="$peak" -v b="$last" 'BEGIN { exit !(a > b * 1.1 && a > 0.01) }' ||
        fail "the cue at $percent % (peak $peak) is not louder than the step below (peak $last)"
    last=$peak
    eval "peak$percent=$peak"
done
# Each step's share of the loudest, within a tenth.
for percent in 20 40 60 80; do
    eval "peak=\$peak$percent"
    awk -v p="$peak" -v top="$last" -v share="$percent" \
        'BEGIN { r = p / top * 100; exit !(r > share - 10 && r < share + 10) }' ||
        fail "the cue at $percent % peaks at $peak, the loudest at $last"
done

# The slider moved while a cue sounds: a 1.2 s tone started at 100 % and
# turned to 40 % 0.4 s into it. It sounds on with no break over 50 ms, in
# the same player, and its end is at the new level.
mkdir -p "$work/long"
sox -n -r 44100 -b 16 -c 1 "$work/long/ぶつかり.WAV" synth 1.2 sine 600 vol 0.5
parec -d cue_sink.monitor --format=s16le --rate=44100 --channels=1 \
    --latency-msec=100 >"$work/during.raw" &
rec=$!
track "$rec"
sleep 0.3
(cd "$work/long" && exec timeout 30 "$steps" --during 100 40) >"$work/during.log" 2>&1 || {
    cat "$work/during.log"
    fail "volume_steps --during did not play"
}
sleep 0.3
kill -INT "$rec"
wait "$rec"
untrack "$rec"
grep -qx "started 1 player(s)" "$work/during.log" || fail "the player was started again for the change"
sox -t raw -r 44100 -e signed -b 16 -c 1 "$work/during.raw" "$work/during.wav"
# Split where it is quiet for 50 ms: one piece with sound, not two.
sox "$work/during.wav" "$work/part.wav" silence 1 0.01 1% 1 0.05 1% : newfile : restart
for part in "$work"/part*.wav; do
    [ "$(peak_of "$part")" = 0.000000 ] || echo "$part"
done >"$work/parts"
[ "$(wc -l <"$work/parts")" -eq 1 ] || fail "the cue broke for 50 ms or more when its volume changed"
part=$(cat "$work/parts")
length=$(soxi -D "$part")
before=$(sox "$part" -n trim 0.05 0.25 stat 2>&1 | awk '/RMS +amplitude/ { print $NF; exit }')
after=$(sox "$part" -n trim 0.8 0.3 stat 2>&1 | awk '/RMS +amplitude/ { print $NF; exit }')
say "volume changed in the cue: $length s of sound, RMS $before before and $after after"
awk -v l="$length" 'BEGIN { exit !(l > 1.15 && l < 1.3) }' || fail "the cue lasted $length s, not 1.2 s"
awk -v a="$after" -v b="$before" 'BEGIN { r = a / b; exit !(r > 0.3 && r < 0.5) }' ||
    fail "after the change the cue is at $after, before it $before: not 40 %"
say "PASSED: five volume steps, each louder than the last; a change in a cue heard at once"
