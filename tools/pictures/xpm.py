"""Writes a canvas as an XPM picture with a fixed palette order."""

KEYS = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def to_xpm(canvas, name, palette):
    """palette: list of (colour name, '#RRGGBB' or 'None'); every colour used
    on the canvas must be listed, and only those used are written."""
    used = canvas.colours()
    unknown = used - {n for n, _ in palette}
    if unknown:
        raise ValueError(f"{name}: colours not in palette: {sorted(map(str, unknown))}")
    entries = [(n, v) for n, v in palette if n in used]
    keys = {n: KEYS[i] for i, (n, _) in enumerate(entries)}
    lines = ["/* XPM */", f"static const char *{name}[] = {{",
             "/* columns rows colors chars-per-pixel */",
             f'"{canvas.width} {canvas.height} {len(entries)} 1 ",']
    lines += [f'"{keys[n]} c {v}",' for n, v in entries]
    lines.append("/* pixels */")
    rows = ['"' + "".join(keys[c] for c in row) + '"' for row in canvas.px]
    lines += [r + "," for r in rows[:-1]] + [rows[-1]]
    lines.append("};")
    return "\n".join(lines) + "\n"
