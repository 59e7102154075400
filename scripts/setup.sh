#!/bin/sh
# Installs what building and playing ポムル needs (`setup.sh`), or also what
# its tests need (`setup.sh test`), or also the window managers and the
# compositor of the desktops players use, for the full run's window tests
# (`setup.sh desktops`: Xfwm, KWin on X11 and Wayland with its Breeze frames,
# Mutter), and nothing that is already there. The
# package names are the same on Debian 12, Debian 13 and Ubuntu 24.04; the
# LLVM version of the sanitizer and fuzzing builds is in scripts/llvm-version.
set -eu
here=$(dirname "$0")
llvm=$(cat "$here/llvm-version")

packages="
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libpulse-dev
  qt6-l10n-tools qt6-tools-dev
  libgl-dev libxcb1-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
"
case ${1:-} in
"" | test | desktops) ;;
*) echo "usage: scripts/setup.sh [test|desktops]" >&2; exit 2 ;;
esac
if [ "${1:-}" = test ] || [ "${1:-}" = desktops ]; then
  packages="$packages
  xvfb xauth openbox xdotool imagemagick x11-utils python3 libxcb-damage0-dev
  fontconfig fonts-aoyagi-kouzan-t
  weston xwayland wayland-utils qt6-wayland
  sox pulseaudio pulseaudio-utils
  pipewire pipewire-pulse wireplumber dbus-daemon dbus-bin
  at-spi2-core python3-pyatspi
  qt6-multimedia-dev libsdl2-dev
  desktop-file-utils appstream lintian
  clang-$llvm libclang-rt-$llvm-dev llvm-$llvm
"
fi
if [ "${1:-}" = desktops ]; then
  packages="$packages
  xfwm4 kwin-x11 kwin-wayland kwin-style-breeze mutter
"
fi

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  echo "setup: everything needed is installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=""
else
  sudo="sudo"
fi
echo "setup: installing$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
