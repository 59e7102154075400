"""A tiny paletted pixel canvas with the shapes the pictures are drawn from.

Colours are short names (keys of the picture's palette); None means
transparent. Coordinates are pixel indices; shapes with float geometry cover
the pixels whose centres fall inside them, so results never depend on
anti-aliasing.
"""

import math


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.px = [[background] * width for _ in range(height)]

    # -- single pixels ------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else None

    def set(self, x, y, colour):
        if self.inside(x, y):
            self.px[y][x] = colour

    # -- filled shapes ------------------------------------------------------
    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), inclusive."""
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.px[y][x] = colour

    def fill_where(self, test, colour):
        """Paints every pixel whose centre (x + .5, y + .5) passes test."""
        for y in range(self.height):
            for x in range(self.width):
                if test(x + 0.5, y + 0.5):
                    self.px[y][x] = colour

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill_where(
            lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
            colour)

    def disc(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def polygon(self, points, colour):
        self.fill_where(lambda x, y: point_in_polygon(x, y, points), colour)

    def stroke(self, points, width, colour, end_width=None):
        """A brush line through points; the width may taper to end_width."""
        end_width = width if end_width is None else end_width
        lengths = [0.0]
        for a, b in zip(points, points[1:]):
            lengths.append(lengths[-1] + math.dist(a, b))
        total = lengths[-1] or 1.0

        def radius_at(s):
            return (width + (end_width - width) * s / total) / 2

        def test(x, y):
            for i, (a, b) in enumerate(zip(points, points[1:])):
                t, d = segment_distance(x, y, a, b)
                s = lengths[i] + t * (lengths[i + 1] - lengths[i])
                if d <= radius_at(s):
                    return True
            return len(points) == 1 and math.dist((x, y), points[0]) <= width / 2

        self.fill_where(test, colour)

    # -- whole-picture operations ------------------------------------------
    def outline(self, shape, colour, over, diagonal=True, thickness=1):
        """Rings the pixels whose colour is in shape with colour, painting
        only over pixels whose colour is in over."""
        for _ in range(thickness):
            ring = []
            for y in range(self.height):
                for x in range(self.width):
                    if self.px[y][x] not in over:
                        continue
                    for dx, dy in neighbours(diagonal):
                        if self.get(x + dx, y + dy) in shape \
                                and self.inside(x + dx, y + dy):
                            ring.append((x, y))
                            break
            for x, y in ring:
                self.px[y][x] = colour
            shape = set(shape) | {colour}

    def blit(self, other, ox, oy, skip=(None,)):
        """Copies other onto this canvas at (ox, oy), leaving out the
        colours in skip."""
        for y in range(other.height):
            for x in range(other.width):
                c = other.px[y][x]
                if c not in skip:
                    self.set(ox + x, oy + y, c)

    def colours(self):
        return {c for row in self.px for c in row}


def neighbours(diagonal):
    four = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    return four + [(1, 1), (1, -1), (-1, 1), (-1, -1)] if diagonal else four


def segment_distance(x, y, a, b):
    """(t, distance) of point (x, y) from segment a-b, t in [0, 1]."""
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    return t, math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def point_in_polygon(x, y, points):
    inside = False
    n = len(points)
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        if (y0 > y) != (y1 > y):
            if x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
    return inside


def arc(cx, cy, rx, ry, start_deg, end_deg, steps=24):
    """Points along an elliptic arc; angles in degrees, 0 = right, 90 = down."""
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (start_deg + (end_deg - start_deg) * i / steps for i in range(steps + 1))]


def smooth(points, steps=8):
    """A Catmull-Rom curve through points, for hand-drawn strokes."""
    if len(points) < 3:
        return list(points)
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            out.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t
                       + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t * t
                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t ** 3)
                for k in range(2)))
    out.append(points[-1])
    return out
