#!/bin/sh
# Synthesises the game's three default sound cues with sox:
#   ぶつかり.WAV  collision: a low falling thud with a short rumble
#   消去.WAV      erase: a rising shimmer of bell-like tones
#   方向変換.WAV  direction change: a quick upward blip
# Usage: tools/make_cues.sh [output-dir]   (default: assets/sounds)
#
# Every cue is 16-bit PCM mono at 44100 Hz, peaks at -3 dBFS and ends in
# 0.2 s of silence: the Qt sound player may drop the last 100-200 ms of a
# sound, and that should fall in the silence, not in the cue.
set -eu

# Repeatable mode: the noise and dither generators get a fixed seed, so the
# same script always makes the same files.
sox() { command sox -R "$@"; }

out=${1:-"$(dirname "$0")/../assets/sounds"}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
fmt="-r $rate -b 16 -c 1"
tail_silence=0.2

calc() { awk "BEGIN { print $1 }"; }

# Finishes a cue: sum the parts, set the peak, add the silent tail.
finish() { # finish OUTPUT PART...
    target=$1; shift
    if [ $# -gt 1 ]; then
        sox -m "$@" $fmt "$work/sum.wav"
    else
        sox "$1" $fmt "$work/sum.wav"
    fi
    sox "$work/sum.wav" $fmt "$target" norm -3 pad 0 "$tail_silence"
}

# Collision: a sine falling from 190 Hz to 55 Hz under a quick decay, with
# a burst of filtered noise for the knock of the impact.
sox -n $fmt "$work/thud_tone.wav" synth 0.34 sine 190-55 fade l 0.003 0.34 0.32
sox -n $fmt "$work/thud_knock.wav" synth 0.09 brownnoise lowpass 700 \
    fade l 0.001 0.09 0.085 vol 0.6 highpass 30
finish "$out/ぶつかり.WAV" "$work/thud_tone.wav" "$work/thud_knock.wav"

# Erase: a major arpeggio (C6 E6 G6 C7) struck 70 ms apart, each tone with a
# soft octave partial, trembling, under a light reverb.
i=0
for f in 1046.5 1318.5 1568.0 2093.0; do
    len=$(calc "0.62 - $i * 0.07")
    sox -n $fmt "$work/bell$i.wav" synth "$len" sine "$f" sine mix "$(calc "$f * 2")" \
        fade h 0.008 fade l 0 "$len" "$(calc "$len - 0.01")" vol 0.5 \
        pad "$(calc "$i * 0.07")" 0
    i=$((i + 1))
done
sox -m "$work"/bell0.wav "$work"/bell1.wav "$work"/bell2.wav "$work"/bell3.wav \
    $fmt "$work/bells.wav" pad 0 0.12 tremolo 14 35 reverb 30 50 60 fade t 0 0.74 0.14
finish "$out/消去.WAV" "$work/bells.wav"

# Direction change: a short chirp from 520 Hz up to 1400 Hz, a triangle
# softened by a low-pass so it clicks less than a square would.
sox -n $fmt "$work/blip.wav" synth 0.16 triangle 520-1400 lowpass 3000 \
    fade h 0.005 0.16 0.06
finish "$out/方向変換.WAV" "$work/blip.wav"
