"""A heavy block alphabet for the game's headings and banners.

Each letter is built from bars, rounded rings and wedges inside a box of the
given height; stroke is the thickness of its bars. Letters are drawn in one
colour on a transparent canvas so that callers can colour, band or slant
them.
"""

import math

from .canvas import Canvas

INK = "ink"


def bar(c, a, b, width):
    """A flat-ended thick line from a to b."""
    (ax, ay), (bx, by) = a, b
    length = math.hypot(bx - ax, by - ay)
    nx, ny = -(by - ay) / length * width / 2, (bx - ax) / length * width / 2
    c.polygon([(ax + nx, ay + ny), (bx + nx, by + ny),
               (bx - nx, by - ny), (ax - nx, ay - ny)], INK)


def rounded(c, x0, y0, x1, y1, radius, colour):
    """A filled rectangle (edges at pixel boundaries) with rounded corners."""
    def test(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return math.hypot(x - cx, y - cy) <= radius
    c.fill_where(test, colour)


def ring(c, w, h, t, radius):
    rounded(c, 0, 0, w, h, radius, INK)
    rounded(c, t, t, w - t, h - t, max(0.5, radius - t), None)


def clear(c, x0, y0, x1, y1):
    c.fill_where(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, None)


def box(c, x0, y0, x1, y1):
    c.fill_where(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, INK)


# Widths as a multiple of the height, per letter.
WIDTH = {"A": 0.86, "C": 0.80, "E": 0.66, "G": 0.84, "L": 0.64, "M": 1.0,
         "O": 0.84, "R": 0.78, "V": 0.86, "!": 0.28, " ": 0.30,
         "e": 0.66, "v": 0.66, "l": 0.20}
# Lower-case letters stand this much of the height tall.
X_HEIGHT = 0.68


def letter(ch, h, t, scale=1):
    """The letter ch, h pixels tall with strokes t pixels thick, drawn scale
    times larger than it will be shown (its width a whole number of shown
    pixels)."""
    w = round(WIDTH[ch] * h / scale) * scale
    if ch in "evl":
        return lower(ch, w, h, t)
    c = Canvas(w, h, None)
    r = t * 1.4
    if ch == "A":
        bar(c, (t * 0.5, h + 2), (w / 2 - t * 0.3, -1), t * 1.08)
        bar(c, (w - t * 0.5, h + 2), (w / 2 + t * 0.3, -1), t * 1.08)
        box(c, w / 2 - t * 0.8, 0, w / 2 + t * 0.8, t * 0.8)
        box(c, t * 0.9, h * 0.60, w - t * 0.9, h * 0.60 + t * 0.8)
    elif ch == "C":
        ring(c, w, h, t, r)
        clear(c, w * 0.58, t, w, h - t)
    elif ch == "E":
        box(c, 0, 0, t, h)
        box(c, 0, 0, w, t)
        box(c, 0, h / 2 - t / 2, w * 0.86, h / 2 + t / 2)
        box(c, 0, h - t, w, h)
    elif ch == "G":
        ring(c, w, h, t, r)
        clear(c, w * 0.58, t, w, h * 0.46)
        box(c, w * 0.50, h * 0.46, w, h * 0.46 + t * 0.85)
    elif ch == "L":
        box(c, 0, 0, t, h)
        box(c, 0, h - t, w, h)
    elif ch == "M":
        box(c, 0, 0, t, h)
        box(c, w - t, 0, w, h)
        bar(c, (t * 0.5, 0), (w / 2, h * 0.66), t * 0.95)
        bar(c, (w - t * 0.5, 0), (w / 2, h * 0.66), t * 0.95)
    elif ch == "O":
        ring(c, w, h, t, r)
    elif ch == "R":
        bowl = h * 0.56
        rounded(c, 0, 0, w * 0.96, bowl, r, INK)
        rounded(c, t, t, w * 0.96 - t, bowl - t * 0.85, max(0.5, r - t), None)
        box(c, 0, 0, t, h)
        box(c, 0, 0, w * 0.5, t)
        bar(c, (w * 0.45, bowl - t * 0.6), (w - t * 0.5, h + 1), t * 1.05)
    elif ch == "V":
        bar(c, (t * 0.5, -2), (w / 2 - t * 0.2, h + 1), t * 1.08)
        bar(c, (w - t * 0.5, -2), (w / 2 + t * 0.2, h + 1), t * 1.08)
    elif ch == "!":
        c.polygon([(0, 0), (w, 0), (w * 0.72, h * 0.68), (w * 0.28, h * 0.68)], INK)
        box(c, w * 0.1, h - w * 0.8, w * 0.9, h)
    clear(c, -1, h, w + 1, h + 3)
    return c


def lower(ch, w, h, t):
    """Lower-case letters sit on the baseline of an h-pixel line."""
    c = Canvas(w, h, None)
    top = h - round(h * X_HEIGHT)
    xh = h - top
    if ch == "e":
        rounded(c, 0, top, w, h, t * 1.6, INK)
        rounded(c, t, top + t * 0.9, w - t, h - t * 0.9, max(0.5, t * 0.6), None)
        box(c, t, top + xh * 0.45, w, top + xh * 0.45 + t * 0.8)
        clear(c, w * 0.62, top + xh * 0.45 + t * 0.8, w, h - t * 0.9)
    elif ch == "v":
        bar(c, (t * 0.5, top - 2), (w / 2 - t * 0.2, h + 1), t * 1.1)
        bar(c, (w - t * 0.5, top - 2), (w / 2 + t * 0.2, h + 1), t * 1.1)
        clear(c, -1, -1, w + 1, top)
    elif ch == "l":
        box(c, 0, 0, w, h)
    clear(c, -1, h, w + 1, h + 3)
    return c


def word(text, h, t, gap, colours, slope=0.0, scale=4):
    """The letters of text side by side, h pixels tall, each in its colour
    from colours (parallel to the non-blank letters; a colour may be a
    function of the row). The letters are drawn scale times larger and then
    sampled, leaning right by slope pixels per row up, so slanted edges stay
    true to the shapes."""
    glyphs = [letter(ch, h * scale, t * scale, scale) for ch in text]
    big_width = sum(g.width for g in glyphs) + gap * scale * (len(glyphs) - 1)
    owner = [None] * big_width  # column -> (glyph, its left edge, colour)
    colour = iter(colours)
    x = 0
    for ch, g in zip(text, glyphs):
        paint = next(colour) if ch != " " else None
        for gx in range(g.width):
            owner[x + gx] = (g, x, paint)
        x += g.width + gap * scale
    width = math.ceil(big_width / scale + slope * h)
    out = Canvas(width, h, None)
    for y in range(h):
        sy = int((y + 0.5) * scale)
        lean = slope * (h - (y + 0.5))
        for ox in range(width):
            sx = int((ox + 0.5 - lean) * scale)
            if not 0 <= sx < big_width or owner[sx] is None:
                continue
            g, left, paint = owner[sx]
            if paint is not None and g.px[sy][sx - left] == INK:
                out.set(ox, y, paint(y) if callable(paint) else paint)
    return out
