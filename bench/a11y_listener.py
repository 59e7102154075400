#!/usr/bin/python3
"""A screen reader's ear on the accessibility bus, for bench/a11y_cost.sh.

    a11y_listener.py HEARD

Registers for the events a screen reader listens to (those Orca 43 asks
the registry for), asks each event's object its name and role as a screen
reader does before it speaks, and writes a line per event to HEARD: the
wall clock in nanoseconds, the event's kind, and the object's role
and name. Prints "ready" once
registered; ends on SIGTERM or SIGINT.
"""

import signal
import sys
import time

import pyatspi
from gi.repository import GLib

KINDS = [
    "object:state-changed", "object:property-change", "object:value-changed", "object:text-changed",
    "object:children-changed", "window", "object:announcement",
]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    heard = open(sys.argv[1], "w", buffering=1)

    def on_event(event):
        said = ""
        try:
            source = event.source
            said = f"{source.getRoleName()}|{source.name}"
        except Exception:  # the object went before it was asked
            pass
        said = said.replace("\n", " ")
        heard.write(f"{time.time_ns()} {event.type} {said}\n")

    def stop():
        pyatspi.Registry.stop()
        return GLib.SOURCE_REMOVE

    pyatspi.Registry.registerEventListener(on_event, *KINDS)
    for number in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, number, stop)
    print("ready", flush=True)
    pyatspi.Registry.start()
    heard.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
