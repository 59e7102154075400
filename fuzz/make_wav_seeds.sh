#!/bin/sh
# Writes the seeds of fuzz_wav_check: tiny wave files, a few that the cue
# check lets through and a few broken in the ways it must refuse.
#   fuzz/make_wav_seeds.sh [DIR]    (default fuzz/corpus/wav_check)
set -eu
cd "$(dirname "$0")/.."
dir="${1:-fuzz/corpus/wav_check}"
mkdir -p "$dir"

# An unsigned number as BYTES little-endian bytes: le NUMBER BYTES
le() {
  n=$1 i=0
  while [ "$i" -lt "$2" ]; do
    # shellcheck disable=SC2059
    printf "\\$(printf %03o $((n % 256)))"
    n=$((n / 256)) i=$((i + 1))
  done
}
# A chunk: chunk ID SIZE BODY-BYTES...   (BODY as octal escapes for printf)
chunk() {
  printf '%s' "$1"
  le "$2" 4
  shift 2
  # shellcheck disable=SC2059
  for b in "$@"; do printf "$b"; done
}
# fmt chunk body: fmt TAG CHANNELS RATE BITS
fmt() {
  printf 'fmt '
  le 16 4
  le "$1" 2; le "$2" 2; le "$3" 4
  le $(($3 * $2 * $4 / 8)) 4; le $(($2 * $4 / 8)) 2; le "$4" 2
}
# RIFF header around standard input: riff FILE
riff() {
  body=$(mktemp)
  cat >"$body"
  { printf 'RIFF'; le $(($(wc -c <"$body") + 4)) 4; printf 'WAVE'; cat "$body"; } >"$1"
  rm -f "$body"
}

{ fmt 1 1 8000 8; chunk data 4 '\200\201\177\200'; } | riff "$dir/pcm8_mono.wav"
{ fmt 1 2 22050 16; chunk data 8 '\0\0\1\0\377\377\0\0'; } | riff "$dir/pcm16_stereo.wav"
{ fmt 1 1 11025 16; chunk LIST 4 'INFO'; chunk data 2 '\0\1'; } | riff "$dir/list_before_data.wav"
{ fmt 1 1 8000 8; chunk junk 3 'abc\0'; chunk data 2 '\200\200'; } | riff "$dir/odd_chunk_padded.wav"
{ fmt 1 1 8000 16; chunk data 100 '\0\0\0\0'; } | riff "$dir/data_cut_short.wav"
{ fmt 1 2 8000 16; chunk data 6 '\0\0\0\0\0\0'; } | riff "$dir/part_frame.wav"
{ fmt 3 1 44100 32; chunk data 4 '\0\0\200\77'; } | riff "$dir/float32.wav"
{ fmt 1 1 8000 24; chunk data 3 '\0\0\0'; } | riff "$dir/pcm24.wav"
{ fmt 1 3 8000 16; chunk data 6 '\0\0\0\0\0\0'; } | riff "$dir/three_channels.wav"
{ fmt 1 1 2000 8; chunk data 2 '\200\200'; } | riff "$dir/rate_too_low.wav"
{ printf 'fmt '; le 16 4; le 1 2; le 1 2; le 8000 4; le 16000 4; le 4 2; le 16 2
  chunk data 4 '\0\0\0\0'; } | riff "$dir/wrong_block_align.wav"
{ chunk data 2 '\200\200'; fmt 1 1 8000 8; } | riff "$dir/data_before_fmt.wav"
{ fmt 1 1 8000 8; } | riff "$dir/no_data.wav"
printf 'RIFX\0\0\0\44WAVEfmt ' >"$dir/rifx.wav"
printf 'RIFF\4\0\0\0WAV' >"$dir/cut_header.wav"
: >"$dir/empty.wav"
