"""The graduation certificate: brush writing in columns read from right to
left, the principal's signature and a red seal."""

from .brush import glyph
from .canvas import Canvas
from .palette import BLACK, RED, WHITE

WIDTH, HEIGHT = 279, 194
PAPER, INK, SEAL = WHITE[0], BLACK[0], RED[0]
PALETTE = [WHITE, BLACK, RED]

# Marks that sit at the top right of their cell in vertical writing.
HANGING = "、。"

TITLE = "修了証"
# The message, one string per column from right to left; a leading blank
# starts the column one character lower, as each paragraph does.
MESSAGE = ["　あなたは、超能力", "養成学校全課程を", "修了しました。",
           "　それをここに", "証し、心より", "讃えます。"]
SIGNATURE = "超能力養成学校校長"
CREDIT = "ＰＯＭＵＲＵ　ＰＲＯＪＥＣＴ"


def put(c, ink, left, top, colour=INK):
    for y, row in enumerate(ink):
        for x, on in enumerate(row):
            if on:
                c.set(left + x, top + y, colour)


def column(c, text, centre_x, top, pitch, size, threshold=0.2):
    """Writes text downwards, one character per pitch-pixel cell, each
    centred on centre_x."""
    for i, ch in enumerate(text):
        cell_top = top + i * pitch
        ink = glyph(ch, size, threshold) if ch != "　" else []
        if not ink:
            continue
        h, w = len(ink), len(ink[0])
        if ch in HANGING:
            left = centre_x + pitch // 2 - 2 - w
            put(c, ink, left, cell_top + 1)
        else:
            put(c, ink, centre_x - w // 2, cell_top + (pitch - h) // 2)


def seal(c, left, top, size):
    """A square red seal: a solid block with a paper-white frame line and
    the character 印 cut out in white."""
    c.rect(left, top, left + size - 1, top + size - 1, SEAL)
    c.rect(left + 2, top + 2, left + size - 3, top + size - 3, PAPER)
    c.rect(left + 3, top + 3, left + size - 4, top + size - 4, SEAL)
    ink = glyph("印", size - 8, 0.1)
    h, w = len(ink), len(ink[0])
    put(c, ink, left + (size - w) // 2, top + (size - h) // 2, PAPER)


def certificate():
    c = Canvas(WIDTH, HEIGHT, PAPER)
    column(c, TITLE, 252, 16, 46, 32)
    for i, text in enumerate(MESSAGE):
        column(c, text, 214 - 22 * i, 14, 19, 18)
    column(c, SIGNATURE, 70, 24, 18, 16)
    column(c, CREDIT, 46, 46, 10, 10)
    seal(c, 12, 156, 26)
    return c


PICTURES = {"certificate": (certificate, PALETTE)}
