#!/usr/bin/env python3
"""Draws the catalogue entry's own pictures into assets/images/catalogue: the five age-rating badges
and the badge for an unrecognised code, the VR badge, the placeholder icon and the loading spinner.
Standard library only (PNG writing and supersampling come from pngdraw.py). Run from anywhere: python3 tools/make_catalogue_art.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngdraw import hex_colour, in_rounded_rect as rounded_rect, render, write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "images", "catalogue")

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
