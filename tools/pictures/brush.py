"""Brush-written characters, rasterised from the Aoyagi Kouzan brush font
with ImageMagick and cut to pure black and white, so the game itself never
needs the font."""

import functools
import subprocess

FONT_FAMILY = "AoyagiKouzanFontT"


@functools.lru_cache(maxsize=None)
def font_file():
    found = subprocess.run(["fc-match", "-f", "%{file}", FONT_FAMILY],
                           capture_output=True, text=True, check=True).stdout
    if "kouzan" not in found.lower():
        raise SystemExit("the brush font is missing: install fonts-aoyagi-kouzan-t")
    return found


@functools.lru_cache(maxsize=None)
def glyph(ch, size, threshold=0.2):
    """The ink of ch drawn size pixels to the em, as a list of rows of
    booleans cropped to the ink; threshold is the share of a pixel that must
    be covered for it to count as ink."""
    canvas = size * 2
    raw = subprocess.run(
        ["convert", "-size", f"{canvas}x{canvas}", "xc:white",
         "-font", font_file(), "-pointsize", str(size), "-fill", "black",
         "-gravity", "center", "-annotate", "+0+0", ch,
         "-depth", "8", "gray:-"],
        capture_output=True, check=True).stdout
    cut = 255 * (1 - threshold)
    rows = [[raw[y * canvas + x] < cut for x in range(canvas)] for y in range(canvas)]
    ys = [y for y in range(canvas) if any(rows[y])]
    xs = [x for x in range(canvas) if any(rows[y][x] for y in ys)]
    if not ys:
        return []
    return [row[xs[0]:xs[-1] + 1] for row in rows[ys[0]:ys[-1] + 1]]
