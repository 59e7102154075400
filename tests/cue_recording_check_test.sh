#!/bin/sh
# The recording check tells a fault in a cue's playback from a fault of the
# recording, on made-up recordings of one 0.5 s cue over a steady reference
# tone:
#   playback   the cue broken for 40 ms while the reference sounds on (the
#              cue's stream ran dry): a drop-out, fails
#   recording  both broken for those 40 ms (the recording lost the time):
#              reported only
#   stutter    the cue broken four times for 10 ms, no one break long: drop-outs, fails
#   late       the cue whole, but the recorder fell 60 ms behind while it
#              played (its reads stamped late from then on): passes
#   short      the cue stops 0.1 s early: fails
#
#   cue_recording_check_test.sh CUE_RECORDING
set -u
cue_recording=$(realpath "$1") || { echo "FAILED: no cue_recording at $1"; exit 1; }
command -v python3 >/dev/null || { echo "SKIPPED: python3 is not installed"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/cue_check.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# make CASE: 3 s of the 5000 Hz reference and the 600 Hz cue asked for at 1 s.
make() {
    python3 - "$1" "$work" <<'PY'
import math, struct, sys
case, work = sys.argv[1], sys.argv[2]
rate = 44100
gaps = {"playback": [(1.2, 0.04)], "recording": [(1.2, 0.04)],
        "stutter": [(1.1, 0.01), (1.2, 0.01), (1.3, 0.01), (1.4, 0.01)]}.get(case, [])
# The cue's 0.5 s are all played: breaks make it end later.
cue_end = 1.5 + sum(length for _, length in gaps) - (0.1 if case == "short" else 0)
samples = []
for i in range(3 * rate):
    t = i / rate
    in_gap = any(at <= t < at + length for at, length in gaps)
    cue = 0.3 * math.sin(2 * math.pi * 600 * t) if 1.0 <= t < cue_end and not in_gap else 0.0
    reference = 0.1 * math.sin(2 * math.pi * 5000 * t)
    if in_gap and case == "recording":
        reference = 0.0
    samples.append(int(32767 * (cue + reference)))
open(f"{work}/rec.raw", "wb").write(struct.pack(f"<{len(samples)}h", *samples))
start = 10**12
# Read in real time, 100 ms at a time; "late": every read from 1.3 s on
# comes 60 ms after its time.
with open(f"{work}/rec.stamps", "w") as stamps:
    for k in range(1, 31):
        late = 6 * 10**7 if case == "late" and k >= 13 else 0
        stamps.write(f"{k * rate // 10 * 2} {start + k * 10**8 + late}\n")
open(f"{work}/events", "w").write(f"cue Collision {start + 10**9}\n")
PY
}

failed=0
# expect CASE passes|fails PATTERN: the check's verdict, and a line it prints.
expect() {
    make "$1"
    "$cue_recording" check "$work/rec.raw" "$work/rec.stamps" "$work/events" --reference 5000 Collision:600:0.50 \
        >"$work/check.log"
    status=$?
    echo "--- $1"
    cat "$work/check.log"
    case $2 in
    passes) [ "$status" -eq 0 ] || { echo "FAILED: $1 was counted against the cue"; failed=1; } ;;
    fails) [ "$status" -ne 0 ] || { echo "FAILED: $1 was passed"; failed=1; } ;;
    esac
    grep -q "$3" "$work/check.log" || { echo "FAILED: $1: no line \"$3\""; failed=1; }
}

expect playback fails "DROP-OUT of 4[0-9] ms"
expect recording passes "gap of 4[0-9] ms in the recording"
expect stutter fails "DROP-OUT of [0-9]* ms"
expect late passes "heard after [0-9.]* ms for 0.5[0-9]* s (0.50[0-9] s of samples)"
expect short fails "NOT ITS LENGTH"

[ "$failed" -eq 0 ] && echo "PASSED: playback faults fail, the recording's own are not counted"
exit "$failed"
