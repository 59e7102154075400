#!/bin/sh
# The game as a screen reader finds it (accessibility_walk.py says what is
# checked), in a D-Bus session of its own: its activation starts the
# accessibility bus (at-spi-bus-launcher) and the registry, as a desktop
# session does, and they end with it.
#
#   accessibility_test.sh POMURU RECORDING
#
# Run it inside a display (display_session.sh). Skipped (77) where the
# accessibility bus or Debian's python3-pyatspi is missing.
set -u
here=$(dirname "$0")
python=/usr/bin/python3 # the system's, which python3-pyatspi is installed for

[ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] || { echo "SKIP: needs at-spi2-core"; exit 77; }
command -v dbus-run-session >/dev/null || { echo "SKIP: needs dbus-run-session"; exit 77; }
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: needs python3-pyatspi"; exit 77; }
exec dbus-run-session -- "$python" "$here/accessibility_walk.py" "$@"
