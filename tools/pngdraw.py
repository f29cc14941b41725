"""Tiny picture toolkit for the asset scripts: an RGBA canvas drawn by colour functions with
supersampled edges, and a PNG writer built on zlib and struct alone."""

import struct
import zlib

# Subsamples per pixel side: 4 gives 16 samples, enough for smooth edges at these sizes.
SUPERSAMPLE = 4


def hex_colour(text, alpha=255):
    """'#RRGGBB' -> (r, g, b, a)."""
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def render(width, height, paint, samples=SUPERSAMPLE):
    """Calls paint(x, y) -> (r, g, b, a) at subsample points (pixel units, origin top-left, y down)
    and averages them into a list of rows of RGBA tuples."""
    rows = []
    step = 1.0 / samples
    offsets = [(i + 0.5) * step for i in range(samples)]
    count = samples * samples
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0
            for oy in offsets:
                for ox in offsets:
                    cr, cg, cb, ca = paint(px + ox, py + oy)
                    # Average premultiplied so transparent samples do not darken the edges.
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(a / count)))
        rows.append(row)
    return rows


def png_bytes(rows):
    """Encodes rows of RGBA tuples as an 8-bit RGBA PNG."""
    height = len(rows)
    width = len(rows[0]) if height else 0
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        for pixel in row:
            raw.extend(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def write_png(path, rows):
    with open(path, "wb") as f:
        f.write(png_bytes(rows))


# ---- geometry helpers (pixel units) ----

def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    qx, qy = ax + t * dx, ay + t * dy
    return ((x - qx) ** 2 + (y - qy) ** 2) ** 0.5


def in_polygon(x, y, points):
    inside = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            cross = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if x < cross:
                inside = not inside
    return inside


def star_points(cx, cy, outer, inner=None, rotation=0.0, tips=5):
    """Vertices of a star with its first tip pointing up (rotation in radians, clockwise)."""
    import math
    inner = outer * 0.382 if inner is None else inner
    points = []
    for i in range(tips * 2):
        radius = outer if i % 2 == 0 else inner
        angle = rotation + math.pi * i / tips
        points.append((cx + radius * math.sin(angle), cy - radius * math.cos(angle)))
    return points


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
