"""The colours the pictures are drawn in, by name."""

GREY = ("grey", "#C0C0C0")
BLACK = ("black", "#000000")
WHITE = ("white", "#FFFFFF")
YELLOW = ("yellow", "#FFFF00")
RED = ("red", "#FF0000")
BLUE = ("blue", "#0000FF")
LIGHT_BLUE = ("lightblue", "#8080FF")
CYAN = ("cyan", "#00FFFF")
MAGENTA = ("magenta", "#FF00FF")
SPRING_GREEN = ("springgreen", "#00FF80")
GREEN = ("green", "#00FF00")
ORANGE = ("orange", "#FF8040")
PURPLE = ("purple", "#800080")
TEAL = ("teal", "#008080")
NAVY = ("navy", "#000080")
PALE_YELLOW = ("paleyellow", "#FFFF80")
DARK_GREEN = ("darkgreen", "#008000")
MAROON = ("maroon", "#800000")
OLIVE = ("olive", "#808000")
CLEAR = (None, "None")


def name(colour):
    return colour[0]
