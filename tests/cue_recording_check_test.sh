#!/bin/sh
# The recording check tells a gap in a cue's playback from a gap in the
# recording: a made-up recording of one cue broken for 40 ms, once while
# the steady reference tone sounds on (the cue's stream ran dry: a fault)
# and once with the reference broken too (the recording lost the time: not
# the game's fault, reported only).
#
#   cue_recording_check_test.sh CUE_RECORDING
set -u
cue_recording=$(realpath "$1") || { echo "FAILED: no cue_recording at $1"; exit 1; }
command -v python3 >/dev/null || { echo "SKIPPED: python3 is not installed"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/cue_check.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# make WHICH: 3 s of the 5000 Hz reference; the 600 Hz cue of 0.5 s asked
# for at 1 s, heard as 0.2 s, 40 ms of silence, then its last 0.3 s; with
# WHICH=recording the reference is silent in those 40 ms too.
make() {
    python3 - "$1" "$work" <<'PY'
import math, struct, sys
which, work = sys.argv[1], sys.argv[2]
rate = 44100
samples = []
for i in range(3 * rate):
    t = i / rate
    in_gap = 1.2 <= t < 1.24
    cue = 0.3 * math.sin(2 * math.pi * 600 * t) if 1.0 <= t < 1.54 and not in_gap else 0.0
    reference = 0.1 * math.sin(2 * math.pi * 5000 * t)
    if in_gap and which == "recording":
        reference = 0.0
    samples.append(int(32767 * (cue + reference)))
open(f"{work}/rec.raw", "wb").write(struct.pack(f"<{len(samples)}h", *samples))
start = 10**12
# Read in real time, 100 ms at a time.
with open(f"{work}/rec.stamps", "w") as stamps:
    for k in range(1, 31):
        stamps.write(f"{k * rate // 10 * 2} {start + k * 10**8}\n")
open(f"{work}/events", "w").write(f"cue OTO1 {start + 10**9}\n")
PY
}

check() {
    "$cue_recording" check "$work/rec.raw" "$work/rec.stamps" "$work/events" --reference 5000 OTO1:600:0.50 \
        >"$work/check.log"
}

failed=0
make playback
if check; then
    echo "FAILED: a cue that broke while the reference sounded on was passed"
    failed=1
fi
grep -q "DROP-OUT of 4[0-9] ms" "$work/check.log" || { echo "FAILED: no drop-out reported"; failed=1; }
cat "$work/check.log"

make recording
check || { echo "FAILED: a gap of the recording itself was counted against the cue"; failed=1; }
grep -q "gap of 4[0-9] ms in the recording" "$work/check.log" || { echo "FAILED: the recording's gap not reported"; failed=1; }
cat "$work/check.log"

[ "$failed" -eq 0 ] && echo "PASSED: a playback gap fails, a recording gap is reported"
exit "$failed"
