"""The examiner: head and shoulders of a stern teacher in a mortarboard.
The two frames differ only in the mouth, so the talking animation just
opens and shuts it."""

from .canvas import Canvas
from .palette import (BLACK, DARK_GREEN, NAVY, ORANGE, PALE_YELLOW, RED,
                      SPRING_GREEN, TEAL)

WIDTH, HEIGHT = 114, 66
BG, K = SPRING_GREEN[0], BLACK[0]
FACE, JACKET, CAP = ORANGE[0], TEAL[0], NAVY[0]
SHIRT, TIE, MOUTH = PALE_YELLOW[0], DARK_GREEN[0], RED[0]
CX = 57  # the figure's middle
PALETTE = [SPRING_GREEN, BLACK, ORANGE, TEAL, NAVY, PALE_YELLOW, DARK_GREEN, RED]


def layer(picture, draw, colour):
    """Draws one part on its own, rims it in black and lays it on top."""
    part = Canvas(WIDTH, HEIGHT, None)
    draw(part, colour)
    part.outline({colour}, K, {None})
    picture.blit(part, 0, 0)


def mirror(points):
    return points + [(2 * CX - x, y) for x, y in reversed(points)]


def instructor(mouth_open):
    c = Canvas(WIDTH, HEIGHT, BG)
    # Shoulders in a teal jacket, the shirt front in its V, then the tie.
    layer(c, lambda p, col: p.polygon(mirror(
        [(6, 67), (9, 58), (16, 52), (30, 47.5), (44, 46)]), col), JACKET)
    layer(c, lambda p, col: p.polygon(mirror([(45, 46), (53.5, 67)]), col), SHIRT)
    layer(c, lambda p, col: p.polygon(
        [(CX - 3, 48.5), (CX + 3, 48.5), (CX + 1.5, 53), (CX + 3.5, 63),
         (CX, 67), (CX - 3.5, 63), (CX - 1.5, 53)], col), TIE)
    # Collar points either side of the knot.
    for side in (-1, 1):
        layer(c, lambda p, col, s=side: p.polygon(
            [(CX + s * 3, 46), (CX + s * 11, 44), (CX + s * 8, 54)], col), SHIRT)
    # Neck and face.
    layer(c, lambda p, col: p.rect(CX - 7, 38, CX + 6, 47, col), FACE)
    layer(c, lambda p, col: (p.ellipse(CX - 18, 31, 3, 4.5, col),
                             p.ellipse(CX + 18, 31, 3, 4.5, col)), FACE)
    layer(c, lambda p, col: p.disc(CX, 28.5, 17, col), FACE)
    # Mortarboard: the cap on the head and the flat board above it.
    layer(c, lambda p, col: p.polygon(
        [(CX - 16, 20), (CX - 14, 11), (CX + 14, 11), (CX + 16, 20),
         (CX, 17.5)], col), CAP)
    layer(c, lambda p, col: p.polygon(
        [(CX - 30, 8.5), (CX, 1.5), (CX + 30, 8.5), (CX, 15.5)], col), CAP)
    # Tassel from the button at the top, hanging over the right side.
    c.stroke([(CX, 8), (CX + 24, 10), (CX + 26, 20)], 1.4, K)
    c.rect(CX + 25, 19, CX + 27, 24, K)
    c.rect(CX - 1, 7, CX + 1, 9, K)
    # Frowning brows, eyes, nose.
    c.stroke([(CX - 12, 22.5), (CX - 3.5, 26.5)], 3, K)
    c.stroke([(CX + 12, 22.5), (CX + 3.5, 26.5)], 3, K)
    c.rect(CX - 8, 29, CX - 6, 31, K)
    c.rect(CX + 6, 29, CX + 8, 31, K)
    c.set(CX - 8, 29, FACE)
    c.set(CX + 8, 29, FACE)
    c.stroke([(CX, 31), (CX - 1.5, 35.5), (CX + 1, 36)], 1.1, K)
    if mouth_open:
        mouth = Canvas(WIDTH, HEIGHT, None)
        mouth.ellipse(CX, 41, 4.5, 3.2, MOUTH)
        mouth.outline({MOUTH}, K, {None})
        c.blit(mouth, 0, 0)
    else:
        c.rect(CX - 6, 40, CX + 5, 40, K)
    return c


PICTURES = {
    "instructor_closed": (lambda: instructor(False), PALETTE),
    "instructor_open": (lambda: instructor(True), PALETTE),
}
