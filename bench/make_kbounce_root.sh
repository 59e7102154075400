#!/bin/sh
# Makes a minimal Debian root holding KBounce and what it plays sound with,
# for bench/sound_cost.sh -k ROOT, so that the machine the bench measures
# on needs no desktop's libraries of its own. As root; a few minutes.
#
#   bench/make_kbounce_root.sh DIR [SUITE]   (SUITE: bookworm, the default, or trixie)
set -eu
root=${1:?usage: bench/make_kbounce_root.sh DIR [SUITE]}
suite=${2:-bookworm}
mirror=${POMURU_DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "make_kbounce_root: needs root (debootstrap, chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || {
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap debian-archive-keyring
}
debootstrap --variant=minbase "$suite" "$root" "$mirror"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
chroot "$root" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends kbounce libpulse0 dbus-daemon dbus-bin'
echo "make_kbounce_root: KBounce is in $root; bench/sound_cost.sh -k $root"
