"""The 32 x 32 playfield icons: drawn only in the 16 standard icon colours,
with transparent pixels where the playfield shows through."""

import math

from .canvas import Canvas, arc, smooth
from .palette import (BLACK, BLUE, CLEAR, CYAN, MAROON, OLIVE, RED, WHITE,
                      YELLOW)

SIZE = 32
T = None  # transparent
K, W, Y, R, B, C = BLACK[0], WHITE[0], YELLOW[0], RED[0], BLUE[0], CYAN[0]
M, O = MAROON[0], OLIVE[0]

PALETTE = [CLEAR, BLACK, WHITE, YELLOW, RED, BLUE, CYAN, MAROON, OLIVE]


def checker(canvas, x0, y0, x1, y1):
    """Maroon and olive in a one-pixel chequerboard."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            canvas.set(x, y, M if (x + y) % 2 == 0 else O)


def ball():
    """A black disc filling the square with a short curved highlight at its
    upper right."""
    c = Canvas(SIZE, SIZE, T)
    c.disc(16, 16, 16, K)
    c.stroke(arc(16, 16, 11, 11, -75, -22, steps=12), 2.6, W)
    return c


def ceiling():
    """A framed chequered bar across the middle rows; it is stretched over the
    whole width of the playfield."""
    c = Canvas(SIZE, SIZE, T)
    c.rect(0, 6, 31, 24, K)
    checker(c, 1, 7, 30, 23)
    return c


def hit_mark():
    """A yellow starburst with a black outline."""
    c = Canvas(SIZE, SIZE, T)
    outer = [15.5, 14.5, 16, 13.5, 15.5, 14, 16, 13, 15.5, 14.5, 16, 13.5]
    points = []
    for i, r in enumerate(outer):
        a = math.radians(-90 + i * 30)
        points.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
        b = a + math.radians(15)
        inner = 8.5 if i % 2 == 0 else 9.5
        points.append((16 + inner * math.cos(b), 16 + inner * math.sin(b)))
    c.polygon(points, K)
    inside = Canvas(SIZE, SIZE, T)
    inside.polygon(points, Y)
    # Keep a one-pixel black rim: yellow only where all neighbours are star.
    for y in range(SIZE):
        for x in range(SIZE):
            if inside.get(x, y) == Y and all(
                    inside.get(x + dx, y + dy) == Y
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                c.set(x, y, Y)
    return c


def player():
    """The examinee seen from behind: crest, black head, arms raised beside
    it, body, trousers and chequered shoes."""
    c = Canvas(SIZE, SIZE, T)
    # Arms, raised clear of the head, with fists at the top.
    c.rect(3, 3, 6, 15, Y)
    c.rect(25, 3, 28, 15, Y)
    c.rect(2, 1, 6, 4, Y)
    c.rect(25, 1, 29, 4, Y)
    # Shoulders and body.
    c.rect(3, 14, 28, 16, Y)
    c.rect(9, 14, 22, 21, Y)
    # Trousers: a seat and two legs.
    c.rect(9, 22, 22, 23, B)
    c.rect(9, 24, 14, 26, B)
    c.rect(17, 24, 22, 26, B)
    # Shoes.
    checker(c, 7, 27, 14, 29)
    checker(c, 17, 27, 24, 29)
    c.outline({Y, B, M, O}, K, {T})
    # Black head on a short neck, left without a rim so it stays round, and
    # the zigzag crest over the crown: four spikes, white and yellow in turn.
    head = Canvas(SIZE, SIZE, T)
    head.ellipse(16, 9, 5.2, 5.0, K)
    head.rect(14, 13, 17, 14, K)
    for spike in range(4):
        colour = W if spike % 2 == 0 else Y
        for dx, top in enumerate((2, 0, 2)):
            x = 10 + 3 * spike + dx
            for y in range(top, 5):
                head.set(x, y, colour)
    head.outline({W, Y}, K, {T})
    c.blit(head, 0, 0)
    return c


def bug():
    """The poison bug from the side, facing right."""
    c = Canvas(SIZE, SIZE, T)
    # Thin legs under the body.
    for x in (9, 14, 19, 24):
        c.stroke([(x, 25), (x - 2, 29), (x - 3, 31)], 1.1, K)
    # Two feelers from the rear, arching over the back towards the right,
    # banded red and yellow.
    feelers = [[(5, 21), (3, 14), (7, 6), (15, 3), (23, 4), (29, 9)],
               [(7, 20), (7, 14), (11, 9), (18, 8), (24, 10), (27, 14)]]
    for path in feelers:
        line = smooth(path, 6)
        c.stroke(line, 3.0, K)
    for path in feelers:
        line = smooth(path, 6)
        for j, (a, b) in enumerate(zip(line, line[1:])):
            c.stroke([a, b], 1.0, R if (j // 3) % 2 == 0 else Y)
    # Segments from the tail to the head, alternately red and yellow.
    segments = [(5.5, 24, 3.4), (10, 23.5, 4.2), (14.8, 23, 4.5),
                (19.6, 23, 4.5), (24.2, 23.2, 4.0)]
    for i, (x, y, r) in enumerate(segments):
        c.disc(x, y, r + 1, K)
        c.disc(x, y, r, R if i % 2 == 0 else Y)
    # Head with a cyan eye.
    c.disc(28.2, 22.5, 3.6, K)
    c.disc(28.2, 22.5, 2.6, R)
    c.rect(28, 20, 29, 21, C)
    return c


PICTURES = {"ball": ball, "bug": bug, "ceiling": ceiling,
            "hit_mark": hit_mark, "player": player}
