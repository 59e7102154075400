#!/bin/sh
# Runs the tests in a fresh, minimal Debian (`debootstrap --variant=minbase`)
# with /proc, /sys, /dev and /run, as a contributor's container or a new
# machine has it: nothing installed but what the project's own scripts
# install. Needs root. The packages downloaded are kept in
# /var/cache/pomuru-ci (POMURU_CI_CACHE) for the next run; the system itself
# is made anew each time and is unmounted and removed at the end, also when
# a step fails.
#
#   scripts/test-in-debian.sh bookworm|trixie          the README's test
#                                    command, scripts/run-tests.sh, in it
#   scripts/test-in-debian.sh bookworm|trixie --sound-failures
#                                    the same, then the sound server's
#                                    failures it leaves out (label
#                                    sound_failures, short): CI's Debian 13 run
#   scripts/test-in-debian.sh bookworm|trixie --full   set-up, the Release
#                                    build and every test at full length
#                                    (no sanitizers, no fuzzing)
#
# POMURU_CTEST_ARGS, when set with --full, is passed to ctest to run a part
# of the suite (for example "-R ^cue_" for the sound tests alone).
#
# The Debian mirror is the one apt on this machine already uses, or
# POMURU_DEBIAN_MIRROR.
set -eu
cd "$(dirname "$0")/.."
source_dir=$(pwd)
suite=${1:-}
case $suite in
bookworm | trixie) ;;
*) echo "usage: scripts/test-in-debian.sh bookworm|trixie [--full|--sound-failures]" >&2; exit 2 ;;
esac
full=false
sound_failures=false
case ${2:-} in
"") ;;
--full) full=true ;;
--sound-failures) sound_failures=true ;;
*) echo "usage: scripts/test-in-debian.sh bookworm|trixie [--full|--sound-failures]" >&2; exit 2 ;;
esac
me="test-in-debian ($suite)"
cache=${POMURU_CI_CACHE:-/var/cache/pomuru-ci}

if [ "$(id -u)" -ne 0 ]; then
  echo "$me: needs root (debootstrap, mount, chroot)" >&2
  exit 2
fi

now() { date +%s; }
began=$(now)

# The first Debian archive (and security archive) in apt's own sources.
apt_uris() {
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -n -e 's/^URIs:[[:space:]]*//p' \
      -e 's/^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}//p' "$f"
  done | tr ' \t' '\n\n' | grep -E '^(https?|file):'
}
mirror=${POMURU_DEBIAN_MIRROR:-$(apt_uris | grep -E '/debian/?$' | head -n 1 || true)}
mirror=${mirror:-http://deb.debian.org/debian}
mirror=${mirror%/}
security=$(apt_uris | grep -E '/debian-security/?$' | head -n 1 || true)
security=${security%/}

if ! command -v debootstrap >/dev/null; then
  echo "$me: installing debootstrap"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap debian-archive-keyring
fi

mkdir -p "$cache/debootstrap" "$cache/apt/partial"
root=$(mktemp -d "${TMPDIR:-/var/tmp}/pomuru-$suite.XXXXXX")
chmod 755 "$root" # the chroot's / must be open to its users, as apt's _apt

# Everything mounted below $root, deepest first.
step_pid=""

mounts_below_root() {
  findmnt -rn -o TARGET | awk -v r="$root" '$0 == r || index($0, r "/") == 1' | sort -r
}

cleanup() {
  status=$?
  trap - EXIT INT TERM HUP
  set +e
  # End the step that was running (debootstrap runs outside the chroot),
  # and every process whose root is the chroot: servers a test left behind
  # (a sound server, an X server) keep the mounts busy.
  [ -z "$step_pid" ] || kill "$step_pid" 2>/dev/null
  for attempt in TERM KILL; do
    found=""
    for proc in /proc/[0-9]*; do
      if [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ]; then
        kill -s "$attempt" "${proc#/proc/}" 2>/dev/null && found=yes
      fi
    done
    [ -n "$found" ] && sleep 2
  done
  for target in $(mounts_below_root); do
    umount "$target" 2>/dev/null || umount -l "$target"
  done
  left=$(mounts_below_root)
  if [ -n "$left" ]; then
    echo "$me: still mounted, $root NOT removed:" >&2
    echo "$left" >&2
    [ "$status" -ne 0 ] || status=1
  else
    # Nothing is mounted below $root any more (checked just above), and
    # --one-file-system keeps rm on the chroot's own file system.
    rm -rf --one-file-system "$root"
  fi
  rm -f "$root.debootstrap.log"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

echo "$me: debootstrap $suite from $mirror into $root"
step=$(now)
log=$root.debootstrap.log
debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$suite" "$root" "$mirror" >"$log" 2>&1 &
step_pid=$!
ran=0
wait "$step_pid" || ran=$?
step_pid=""
if [ "$ran" -ne 0 ]; then
  tail -n 30 "$log" >&2
  rm -f "$log"
  echo "$me: debootstrap FAILED" >&2
  exit 1
fi
rm -f "$log"
echo "$me: debootstrap $(($(now) - step)) s"

# Release updates and security fixes, as on an installed system.
{
  echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  if [ -n "$security" ]; then
    echo "deb $security $suite-security main"
  fi
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A machine id for D-Bus and the sound server; every run a new one.
tr -d '-' </proc/sys/kernel/random/uuid >"$root/etc/machine-id"

# The kernel's file systems, the host's devices (bind-mounted privately,
# so nothing mounted below them reaches the host), and fresh temporary
# directories. The package cache of earlier runs is the chroot's own.
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --make-private "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount --make-private "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
mount -t tmpfs -o mode=755,nosuid,nodev run "$root/run"
mount --bind "$cache/apt" "$root/var/cache/apt/archives"
mount --make-private "$root/var/cache/apt/archives"

# The source tree without build trees.
mkdir -p "$root/src/pomuru"
tar -C "$source_dir" --exclude='./build*' --exclude='./.git' --exclude='./out' -cf - . |
  tar -C "$root/src/pomuru" -xf -

# Runs a command in the chroot. It runs in the background and is waited
# for, so that an interrupt reaches the clean-up at once, not only after the
# command has ended.
in_chroot() {
  chroot "$root" /usr/bin/env -i \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 CI=true XDG_RUNTIME_DIR=/run/user/0 \
    POMURU_TEST_LENGTH="$length" \
    TERM=dumb DEBIAN_FRONTEND=noninteractive \
    sh -c 'mkdir -p -m 700 "$XDG_RUNTIME_DIR" && cd /src/pomuru && "$@"' sh "$@" &
  step_pid=$!
  ran=0
  wait "$step_pid" || ran=$?
  step_pid="" # ended: its number may be another process's soon
  return "$ran"
}

status=0
if ! $full; then
  length=short
  step=$(now)
  in_chroot scripts/run-tests.sh || status=$?
  echo "$me: scripts/run-tests.sh $(($(now) - step)) s"
  if $sound_failures && [ -x "$root/src/pomuru/build/bin/pomuru" ]; then
    step=$(now)
    in_chroot ctest --test-dir build --output-on-failure -L '^sound_failures$' -j1 || status=$?
    echo "$me: the sound server's failures $(($(now) - step)) s"
  fi
else
  length=full
  step=$(now)
  in_chroot scripts/setup.sh test
  echo "$me: setup $(($(now) - step)) s"

  step=$(now)
  in_chroot scripts/build.sh build
  echo "$me: build $(($(now) - step)) s"

  step=$(now)
  # shellcheck disable=SC2086 # the arguments are words to split
  in_chroot ctest --test-dir build --output-on-failure -j2 ${POMURU_CTEST_ARGS:-} || status=$?
  echo "$me: tests $(($(now) - step)) s"
fi

echo "$me: total $(($(now) - began)) s"
if [ "$status" -ne 0 ]; then
  echo "$me: FAILED" >&2
  exit "$status"
fi
echo "$me: every test passed"
