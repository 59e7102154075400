#!/usr/bin/env python3
"""Draws the game's pictures into assets/pictures.

  tools/make_pictures.py            write every picture
  tools/make_pictures.py --check    only compare with the committed files
  tools/make_pictures.py ball bug   just these pictures
"""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from pictures import (banners, certificate, icons, instructor,  # noqa: E402
                      title)
from pictures.xpm import to_xpm  # noqa: E402

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "pictures"


def catalogue():
    """name -> (draw function, palette)"""
    table = {}
    for name, draw in icons.PICTURES.items():
        table[name] = (draw, icons.PALETTE)
    table.update(banners.PICTURES)
    table.update(title.PICTURES)
    table.update(instructor.PICTURES)
    table.update(certificate.PICTURES)
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*", help="pictures to draw (default all)")
    parser.add_argument("--check", action="store_true",
                        help="report pictures that differ from the files, write nothing")
    parser.add_argument("--out", type=pathlib.Path, default=OUT)
    args = parser.parse_args()

    table = catalogue()
    names = args.names or sorted(table)
    stale = []
    for name in names:
        draw, palette = table[name]
        text = to_xpm(draw(), name, palette)
        path = args.out / f"{name}.xpm"
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(name)
        else:
            path.write_text(text)
            print(f"wrote {path}")
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
