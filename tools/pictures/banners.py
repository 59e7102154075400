"""The slanted banners of the playfield ("CLEAR !" and "GAME OVER") and the
banded "Level" heading."""

from .canvas import Canvas
from .letters import X_HEIGHT, word
from .palette import (BLUE, CYAN, GREEN, GREY, LIGHT_BLUE, MAGENTA, ORANGE,
                      PURPLE, RED, SPRING_GREEN, WHITE, YELLOW)

SLANT = 0.3  # pixels to the right per row up


def centred(text_canvas, width, height, background, dy=0):
    out = Canvas(width, height, background[0])
    ox = (width - text_canvas.width) // 2
    oy = (height - text_canvas.height) // 2 + dy
    out.blit(text_canvas, ox, oy)
    return out


def slanted(text, colours, size, height, stroke, gap):
    width, total = size
    line = word(text, height, stroke, gap, [c[0] for c in colours], SLANT)
    return centred(line, width, total, CYAN)


ERASE_FLASH_COLOURS = [YELLOW, RED, BLUE, MAGENTA, SPRING_GREEN, ORANGE]
GAME_OVER_COLOURS = [YELLOW, RED, BLUE, GREEN, MAGENTA, ORANGE, PURPLE, LIGHT_BLUE]


def erase_flash():
    return slanted("CLEAR !", ERASE_FLASH_COLOURS, (163, 34), 26, 6, 4)


def game_over():
    return slanted("GAME OVER", GAME_OVER_COLOURS, (240, 29), 23, 5, 4)


BANDS = [BLUE[0], LIGHT_BLUE[0], CYAN[0], WHITE[0]]


def level_heading():
    """"Level" in thick upright letters, each shaded in bands from blue at
    its top to white at its foot. The window shows the heading stretched,
    with its left 6 columns cut off by the panel's edge and its lowest rows
    under the level number, so the word sits right of that strip and high."""
    height = 26
    x_top = height - round(height * X_HEIGHT)

    def banded(top):
        span = height - top
        return lambda y: BANDS[min(3, max(0, (y - top) * 4 // span))]

    colours = [banded(0), banded(x_top), banded(x_top), banded(x_top), banded(0)]
    line = word("Level", height, 5, 2, colours)
    hidden_left = 6
    out = Canvas(95, 34, GREY[0])
    out.blit(line, hidden_left + (95 - hidden_left - line.width) // 2, 2)
    return out


PICTURES = {
    "erase_flash": (erase_flash, [CYAN] + ERASE_FLASH_COLOURS),
    "game_over": (game_over, [CYAN] + GAME_OVER_COLOURS),
    "level_heading": (level_heading, [GREY] + [BLUE, LIGHT_BLUE, CYAN, WHITE]),
}
