#!/bin/sh
# Many recorded plays in a row on each server, the last few with both
# cores kept busy: every cue heard, in order, whole and unbroken (the sound
# tests' own check), and the onsets of all of them together.
#
#   bench/cue_plays.sh [-b BUILD] [-n PLAYS] [-l LOADED] [-S "SERVER..."]
#
#   -b BUILD   the build tree, with the sound tests built (build)
#   -n PLAYS   plays per server (10), each the full 100 s one
#   -l LOADED  how many of them, the last ones, run beside two busy loops (3)
#   -S         the servers: pulseaudio and/or pipewire (both)
#
# About 2 minutes a play. Prints each play's verdict and onsets, then per
# server: plays passed, cues checked, onset p50 / p95 / max.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build
plays=10
loaded=3
servers="pulseaudio pipewire"
while getopts b:n:l:S: option; do
    case $option in
    b) build=$OPTARG ;;
    n) plays=$OPTARG ;;
    l) loaded=$OPTARG ;;
    S) servers=$OPTARG ;;
    *) sed -n '/^#   bench\/cue_plays.sh/,/^#   -S/p' "$0" >&2; exit 2 ;;
    esac
done
build=$(cd "$build" && pwd) || exit 2
onsets=$(mktemp)
trap 'rm -f "$onsets"' EXIT
busy=""
stop_busy() { [ -n "$busy" ] && kill $busy 2>/dev/null; wait $busy 2>/dev/null; busy=""; }
for server in $servers; do
    passed=0
    : >"$onsets"
    for play in $(seq 1 "$plays"); do
        load=quiet
        if [ "$play" -gt $((plays - loaded)) ]; then
            load=busy
            for _ in 1 2; do sh -c 'while :; do :; done' & busy="$busy $!"; done
        fi
        keep=$(mktemp -d)
        TMPDIR=$keep POMURU_TEST_KEEP=1 ctest --test-dir "$build" -R "^cue_game_play_${server}\$" >"$keep/ctest.log" 2>&1
        status=$?
        stop_busy
        check=$(ls "$keep"/cue_sound.*/check.log 2>/dev/null | head -n 1)
        if [ "$status" -eq 0 ]; then passed=$((passed + 1)); verdict=passed; else verdict=FAILED; fi
        if [ -n "$check" ]; then
            sed -n 's/.* heard after \(-\{0,1\}[0-9.]*\) ms .*/\1/p' "$check" >>"$onsets"
            summary=$(grep '^onset:' "$check")
            grep -E 'DROP-OUT|NOT |unexpected' "$check"
        else
            summary="no recording"
        fi
        echo "$server play $play ($load): $verdict; $summary"
        [ "$verdict" = passed ] || grep -E '^FAILED|SKIPPED' "$keep/ctest.log" "$keep"/cue_sound.*/*.log 2>/dev/null | head -5
        rm -rf "$keep"
    done
    sort -n "$onsets" | awk -v s="$server" -v p="$passed" -v n="$plays" '
        { v[NR] = $1 }
        END {
            if (NR == 0) { printf "%s: %d of %d plays passed, no cue heard\n", s, p, n; exit }
            i50 = int(0.5 * NR + 0.999999); i95 = int(0.95 * NR + 0.999999)
            printf "%s: %d of %d plays passed, %d cues, onset p50 %.1f ms, p95 %.1f ms, max %.1f ms\n",
                s, p, n, NR, v[i50], v[i95], v[NR]
        }'
done
