#!/usr/bin/env python3
"""Draws the catalogue entry's own pictures into assets/images/catalogue: the five age-rating badges
and the badge for an unrecognised code, the VR badge, the placeholder icon and the loading spinner.
Standard library only (zlib and struct for the PNG files). Run from anywhere: python3 tools/make_catalogue_art.py"""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "images", "catalogue")
SAMPLES = 4  # subsamples per pixel side, for smooth edges

# 5 x 7 glyphs for the few characters the badges need.
GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
}


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, paint):
    """paint(x, y) -> (r, g, b, a) at subsample points (origin top-left, y down), averaged per pixel."""
    rows = []
    offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
    count = SAMPLES * SAMPLES
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0
            for oy in offsets:
                for ox in offsets:
                    cr, cg, cb, ca = paint(px + ox, py + oy)
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            row.append((0, 0, 0, 0) if a == 0 else (round(r / a), round(g / a), round(b / a), round(a / count)))
        rows.append(row)
    return rows


def rounded_rect(x, y, left, top, right, bottom, radius):
    """True inside the rectangle with rounded corners."""
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def text_mask(text, centre_x, centre_y, cell):
    """A function telling whether (x, y) falls on `text` drawn with cells of `cell` pixels."""
    gap = 1  # cells between characters
    width = len(text) * 5 + (len(text) - 1) * gap
    left = centre_x - width * cell / 2
    top = centre_y - 7 * cell / 2

    def inside(x, y):
        col = math.floor((x - left) / cell)
        row = math.floor((y - top) / cell)
        if row < 0 or row >= 7 or col < 0:
            return False
        index, offset = divmod(col, 5 + gap)
        if index >= len(text) or offset >= 5:
            return False
        return GLYPHS[text[index]][row][offset] == "1"

    return inside


def badge(label, colour, size=64):
    fill = hex_colour(colour)
    rim = tuple(max(0, c - 60) for c in fill[:3]) + (255,)
    white = (255, 255, 255, 255)
    cell = 6 if len(label) == 1 else 4.2
    on_text = text_mask(label, size / 2, size / 2 + 1, cell)

    def paint(x, y):
        if not rounded_rect(x, y, 1, 1, size - 1, size - 1, 12):
            return (0, 0, 0, 0)
        if not rounded_rect(x, y, 5, 5, size - 5, size - 5, 9):
            return rim
        return white if on_text(x, y) else fill

    return render(size, size, paint)


def vr_badge(width=72, height=40):
    fill = hex_colour("#7C3AED")
    white = (255, 255, 255, 255)
    on_text = text_mask("VR", width / 2, height / 2, 3.6)

    def paint(x, y):
        if not rounded_rect(x, y, 1, 1, width - 1, height - 1, (height - 2) / 2):
            return (0, 0, 0, 0)
        return white if on_text(x, y) else fill

    return render(width, height, paint)


def placeholder_icon(size=128):
    back = hex_colour("#1E2A4F")
    pad = hex_colour("#5B6B96")
    hole = hex_colour("#1E2A4F")

    def on_pad(x, y):
        # Two round grips joined by a body.
        if rounded_rect(x, y, 26, 46, 102, 86, 18):
            return True
        for gx in (38, 90):
            if (x - gx) ** 2 + (y - 82) ** 2 <= 16 ** 2:
                return True
        return False

    def paint(x, y):
        if not rounded_rect(x, y, 0, 0, size, size, 22):
            return (0, 0, 0, 0)
        if not on_pad(x, y):
            return back
        # The cross on the left, two buttons on the right.
        if (abs(x - 45) <= 3 and abs(y - 64) <= 10) or (abs(y - 64) <= 3 and abs(x - 45) <= 10):
            return hole
        for bx, by in ((80, 60), (90, 70)):
            if (x - bx) ** 2 + (y - by) ** 2 <= 5 ** 2:
                return hole
        return pad

    return render(size, size, paint)


def spinner(size=64):
    c = size / 2

    def paint(x, y):
        d = math.hypot(x - c, y - c)
        if d < size * 0.34 or d > size * 0.47:
            return (0, 0, 0, 0)
        # Brightest at the top, fading clockwise into a gap.
        angle = (math.atan2(x - c, c - y) + 2 * math.pi) % (2 * math.pi)
        share = 1 - angle / (2 * math.pi)
        if share < 0.15:
            return (0, 0, 0, 0)
        return (255, 178, 62, round(255 * share))

    return render(size, size, paint)


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "catalogue_pegi_3": badge("3", "#3FA34D"),
        "catalogue_pegi_7": badge("7", "#3FA34D"),
        "catalogue_pegi_12": badge("12", "#E8922A"),
        "catalogue_pegi_16": badge("16", "#E8922A"),
        "catalogue_pegi_18": badge("18", "#D6332B"),
        "catalogue_pegi_unknown": badge("?", "#6B7280"),
        "catalogue_vr": vr_badge(),
        "catalogue_icon_placeholder": placeholder_icon(),
        "catalogue_spinner": spinner(),
    }
    for name, rows in pictures.items():
        write_png(os.path.join(OUT, name + ".png"), rows)
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
