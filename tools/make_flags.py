#!/usr/bin/env python3
"""Draws the twenty language flags (64 x 40 PNG, one per stored language name) and the tick of the
language pop-up into assets/images/flags/. Simple geometric designs of our own; standard library only.

Usage: tools/make_flags.py [output_folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngdraw import (hex_colour, in_circle, in_polygon, in_rounded_rect, render, segment_distance,  # noqa: E402
                     star_points, write_png)

W, H = 64, 40

RED = hex_colour("#D52B1E")
WHITE = hex_colour("#FFFFFF")
BLUE = hex_colour("#0039A6")
YELLOW = hex_colour("#FFCD00")
GREEN = hex_colour("#009246")
BLACK = hex_colour("#000000")


def horizontal(*bands):
    """Bands from the top as (colour, share)."""
    total = sum(share for _, share in bands)

    def paint(x, y):
        edge = 0.0
        for colour, share in bands:
            edge += share / total * H
            if y < edge:
                return colour
        return bands[-1][0]
    return paint


def vertical(*bands):
    total = sum(share for _, share in bands)

    def paint(x, y):
        edge = 0.0
        for colour, share in bands:
            edge += share / total * W
            if x < edge:
                return colour
        return bands[-1][0]
    return paint


def spanish(x, y):
    return horizontal((RED, 1), (hex_colour("#F1BF00"), 2), (RED, 1))(x, y)


def english(x, y):
    navy, red = hex_colour("#012169"), hex_colour("#C8102E")
    cx, cy = W / 2, H / 2
    # Central cross: white with red inside.
    if abs(x - cx) <= 3 or abs(y - cy) <= 3:
        return red
    if abs(x - cx) <= 6 or abs(y - cy) <= 6:
        return WHITE
    d1 = segment_distance(x, y, 0, 0, W, H)
    d2 = segment_distance(x, y, 0, H, W, 0)
    if min(d1, d2) <= 1.3:
        return red
    if min(d1, d2) <= 4:
        return WHITE
    return navy


def chinese_simplified(x, y):
    red, gold = hex_colour("#EE1C25"), hex_colour("#FFFF00")
    unit = H / 20  # the flag's own grid: the big star sits in a 10 x 10 canton
    if in_polygon(x, y, star_points(5 * unit, 5 * unit, 3 * unit)):
        return gold
    for sx, sy in ((10, 2), (12, 4), (12, 7), (10, 9)):
        angle = math.atan2(5 - sy, 5 - sx) + math.pi / 2
        if in_polygon(x, y, star_points(sx * unit, sy * unit, unit, rotation=angle)):
            return gold
    return red


def german(x, y):
    return horizontal((BLACK, 1), (hex_colour("#DD0000"), 1), (hex_colour("#FFCE00"), 1))(x, y)


def french(x, y):
    return vertical((hex_colour("#002395"), 1), (WHITE, 1), (hex_colour("#ED2939"), 1))(x, y)


def greek(x, y):
    blue = hex_colour("#0D5EAF")
    stripe = H / 9
    canton = stripe * 5
    if x < canton and y < canton:
        if abs(x - canton / 2) <= stripe / 2 or abs(y - canton / 2) <= stripe / 2:
            return WHITE
        return blue
    return blue if int(y / stripe) % 2 == 0 else WHITE


def indonesian(x, y):
    return horizontal((hex_colour("#CE1126"), 1), (WHITE, 1))(x, y)


def italian(x, y):
    return vertical((GREEN, 1), (hex_colour("#F4F5F0"), 1), (hex_colour("#CE2B37"), 1))(x, y)


def japanese(x, y):
    return hex_colour("#BC002D") if in_circle(x, y, W / 2, H / 2, H * 0.3) else WHITE


def korean(x, y):
    red, blue = hex_colour("#CD2E3A"), hex_colour("#0047A0")
    cx, cy, r = W / 2, H / 2, H / 4
    tilt = math.atan2(2, 3)  # the emblem's axis follows the flag's diagonal
    # Coordinates along the emblem's axis.
    u = (x - cx) * math.cos(tilt) + (y - cy) * math.sin(tilt)
    v = -(x - cx) * math.sin(tilt) + (y - cy) * math.cos(tilt)
    if u * u + v * v <= r * r:
        if (u + r / 2) ** 2 + v * v <= (r / 2) ** 2:
            return red
        if (u - r / 2) ** 2 + v * v <= (r / 2) ** 2:
            return blue
        return red if v < 0 else blue
    # The four trigrams, each three bars across the diagonal; True marks a bar broken in the middle.
    trigrams = (
        (-1, -1, (False, False, False)),
        (1, 1, (True, True, True)),
        (1, -1, (True, False, True)),
        (-1, 1, (False, True, False)),
    )
    for sx, sy, broken in trigrams:
        gx, gy = cx + sx * 21.5, cy + sy * 12.5
        angle = math.atan2(sy * 12.5, sx * 21.5)
        a = (x - gx) * math.cos(angle) + (y - gy) * math.sin(angle)   # across the bars
        b = -(x - gx) * math.sin(angle) + (y - gy) * math.cos(angle)  # along the bars
        if abs(b) > 5:
            continue
        for i, is_broken in enumerate(broken):
            centre = (i - 1) * 2.6
            if abs(a - centre) <= 0.9 and not (is_broken and abs(b) < 0.9):
                return BLACK
    return WHITE


def polish(x, y):
    return horizontal((WHITE, 1), (hex_colour("#DC143C"), 1))(x, y)


def dutch(x, y):
    return horizontal((hex_colour("#AE1C28"), 1), (WHITE, 1), (hex_colour("#21468B"), 1))(x, y)


def portuguese(x, y):
    green, red, gold = hex_colour("#006600"), hex_colour("#FF0000"), hex_colour("#FFCC00")
    cx, cy = W * 0.4, H / 2
    distance = math.hypot(x - cx, y - cy)
    if 7.5 <= distance <= 10:
        return gold
    if abs(x - cx) <= 4.5 and -5.5 <= y - cy <= 4 and not (y - cy > 1.5 and distance > 5.2):
        inner = abs(x - cx) <= 3 and -4 <= y - cy <= 2.5
        return WHITE if inner else red
    return green if x < cx else red


def romanian(x, y):
    return vertical((hex_colour("#002B7F"), 1), (hex_colour("#FCD116"), 1), (hex_colour("#CE1126"), 1))(x, y)


def russian(x, y):
    return horizontal((WHITE, 1), (hex_colour("#0039A6"), 1), (hex_colour("#D52B1E"), 1))(x, y)


def swedish(x, y):
    blue, gold = hex_colour("#006AA7"), hex_colour("#FECC00")
    if abs(x - W * 6 / 16) <= 3.2 or abs(y - H / 2) <= 3.2:  # Nordic cross, 5:2:9
        return gold
    return blue


def thai(x, y):
    red, navy = hex_colour("#A51931"), hex_colour("#2D2A4A")
    return horizontal((red, 1), (WHITE, 1), (navy, 2), (WHITE, 1), (red, 1))(x, y)


def turkish(x, y):
    red = hex_colour("#E30A17")
    cy = H / 2
    if in_circle(x, y, 23, cy, 10) and not in_circle(x, y, 25.5, cy, 8):
        return WHITE
    if in_polygon(x, y, star_points(36.5, cy, 5, rotation=-math.pi / 2)):
        return WHITE
    return red


def chinese_traditional(x, y):
    # A neutral design: a speech bubble on teal, the usual sign for "language".
    teal, pale = hex_colour("#00796B"), hex_colour("#E0F2F1")
    if in_rounded_rect(x, y, 17, 8, 47, 28, 6):
        if 22 <= x <= 42 and any(abs(y - line) <= 1.1 for line in (14, 18, 22)):
            return teal
        return pale
    if in_polygon(x, y, [(24, 27), (32, 27), (22, 34)]):
        return pale
    return teal


def ukrainian(x, y):
    return horizontal((hex_colour("#0057B7"), 1), (hex_colour("#FFD700"), 1))(x, y)


FLAGS = {
    "Spanish": spanish,
    "English": english,
    "ChineseSimplified": chinese_simplified,
    "German": german,
    "French": french,
    "Greek": greek,
    "Indonesian": indonesian,
    "Italian": italian,
    "Japanese": japanese,
    "Korean": korean,
    "Polish": polish,
    "Dutch": dutch,
    "Portuguese": portuguese,
    "Romanian": romanian,
    "Russian": russian,
    "Swedish": swedish,
    "Thai": thai,
    "Turkish": turkish,
    "ChineseTraditional": chinese_traditional,
    "Ukrainian": ukrainian,
}


def tick(x, y):
    """The mark on the current language's button: a white check on a green disc (32 x 32)."""
    if not in_circle(x, y, 16, 16, 15):
        return (0, 0, 0, 0)
    if min(segment_distance(x, y, 8.5, 16.5, 13.5, 22), segment_distance(x, y, 13.5, 22, 23.5, 10.5)) <= 2.2:
        return WHITE
    return hex_colour("#2E9E4F")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "images", "flags")
    os.makedirs(out, exist_ok=True)
    for name, paint in FLAGS.items():
        write_png(os.path.join(out, name + ".png"), render(W, H, paint))
    write_png(os.path.join(out, "tickIdioma.png"), render(32, 32, tick))
    print(f"wrote {len(FLAGS)} flags and the tick to {out}")


if __name__ == "__main__":
    main()
