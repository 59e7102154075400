"""The title picture: ポムル in fat hand-drawn letters over a red baseline,
with a ポムル ball resting at its right end."""

from .canvas import Canvas, arc, smooth
from .palette import BLACK, GREY, RED, WHITE, YELLOW

WIDTH, HEIGHT = 91, 72
BG, K, W, Y, R = GREY[0], BLACK[0], WHITE[0], YELLOW[0], RED[0]
BASELINE = 63  # top row of the red line
PALETTE = [GREY, BLACK, WHITE, YELLOW, RED]

# Brush strokes of each character: (points, width at start, width at end).
# The points are hand-placed and a little uneven on purpose.
PO = [
    ([(5, 23), (16, 22), (28, 20)], 6.5, 5.5),                # 一
    ([(16.5, 9), (17, 30), (16.5, 52), (12, 48)], 6.5, 5),    # 亅 with its hook
    ([(10, 33), (8, 40), (5, 47)], 6.5, 5),                   # left dot
    ([(23, 32), (26, 38), (29.5, 45)], 6.5, 5),               # right dot
]
MU = [
    ([(45, 9), (41, 21), (37, 34), (34, 47), (45, 46), (57, 43)], 7, 5.5),
    ([(50, 34), (54, 41), (58, 50)], 6.5, 5),
]
RU = [
    ([(64, 11), (64.5, 26), (63, 40), (58, 53)], 6.5, 5),
    ([(72, 9), (72, 30), (72, 51), (77, 48), (81, 41)], 6.5, 5),
]


def character(strokes, colour, ring=None):
    """One character in its own layer: the strokes, then a black rim."""
    c = Canvas(WIDTH, HEIGHT, None)
    for points, start, end in strokes:
        c.stroke(smooth(points, 6), start, colour, end)
    if ring:
        cx, cy, r = ring
        c.disc(cx, cy, r + 1.6, colour)
        c.disc(cx, cy, r - 1.4, None)
    c.outline({colour}, K, {None}, thickness=2)
    if ring:
        c.disc(cx, cy, r - 1.4 - 1.0, None)
    return c


def title():
    c = Canvas(WIDTH, HEIGHT, BG)
    c.rect(0, BASELINE, WIDTH - 1, BASELINE + 2, R)
    c.blit(character(PO, Y, ring=(28.5, 8.5, 4.2)), 0, 0)
    c.blit(character(MU, Y), 0, 0)
    c.blit(character(RU, R), 0, 0)
    # The ball sits on the baseline, leaning on ル.
    c.disc(82.5, BASELINE - 8.5, 8.5, K)
    c.stroke(arc(82.5, BASELINE - 8.5, 5.5, 5.5, -85, -15, steps=8), 2.0, W)
    return c


PICTURES = {"title": (title, PALETTE)}
