#!/usr/bin/env python3
"""Draws the sample catalogue's pictures under assets/sample/icons/: one icon per catalogue record and
cross-promotion game (96 x 96) and one thumbnail per video (160 x 90), read from the links in
assets/sample/config.json. Each picture has its own colour and shape from its name and shows the
name's initials in a small bitmap font of our own. Standard library only.

Usage: tools/make_sample_icons.py [config.json]
"""

import colorsys
import hashlib
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngdraw import in_circle, in_polygon, in_rounded_rect, render, write_png  # noqa: E402

ICON = 96
THUMB_W, THUMB_H = 160, 90

# 5 x 7 capitals and digits; "#" is ink.
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
}


def initials(name):
    """Up to two characters: the first letters of the first two words ("Neon Rift Runner" -> "NR")."""
    words = [w for w in re.split(r"[^A-Za-z0-9]+", name) if w]
    letters = "".join(w[0] for w in words[:2]).upper()
    if len(letters) < 2 and words:
        letters = words[0][:2].upper()
    return "".join(c for c in letters if c in FONT) or "?"


def text_painter(text, centre_x, centre_y, scale):
    """Returns inked(x, y) for `text` drawn centred at (centre_x, centre_y), `scale` pixels per dot;
    each dot also inks a little to its left, which makes the strokes bolder."""
    glyphs = [FONT[c] for c in text if c in FONT]
    width = (len(glyphs) * 6 - 1) * scale
    left = centre_x - width / 2
    top = centre_y - 7 * scale / 2

    def dot(x, y):
        gy = int((y - top) // scale)
        gx = int((x - left) // scale)
        if gy < 0 or gy >= 7 or gx < 0:
            return False
        index, column = divmod(gx, 6)
        if index >= len(glyphs) or column == 5:
            return False
        return glyphs[index][gy][column] == "#"

    def inked(x, y):
        return dot(x, y) or dot(x + scale * 0.45, y)
    return inked


def palette(name):
    digest = hashlib.sha256(name.encode("utf-8")).digest()
    hue = digest[0] / 255.0
    shape = digest[1] % 4

    def rgb(h, s, v, a=255):
        r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
        return (round(r * 255), round(g * 255), round(b * 255), a)
    return rgb(hue, 0.65, 0.55), rgb(hue + 0.08, 0.45, 0.85), shape


def icon_painter(name):
    background, accent, shape = palette(name)
    inked = text_painter(initials(name), ICON / 2, ICON / 2, 5)
    white = (255, 255, 255, 255)
    c = ICON / 2

    def in_shape(x, y):
        if shape == 0:
            return in_circle(x, y, c, c, 34)
        if shape == 1:
            return in_rounded_rect(x, y, 16, 16, 80, 80, 10)
        if shape == 2:
            return abs(x - c) + abs(y - c) <= 40
        hexagon = [(c + 36 * math.cos(math.pi / 3 * i), c + 36 * math.sin(math.pi / 3 * i)) for i in range(6)]
        return in_polygon(x, y, hexagon)

    def paint(x, y):
        if not in_rounded_rect(x, y, 0, 0, ICON, ICON, 14):
            return (0, 0, 0, 0)
        if inked(x, y):
            return white
        return accent if in_shape(x, y) else background
    return paint


def thumbnail_painter(title, gamepad):
    background, accent, _ = palette(title)
    band = (32, 64, 160, 255) if gamepad else (120, 40, 140, 255)
    inked = text_painter(initials(title), 40, THUMB_H / 2, 4)
    white = (255, 255, 255, 255)
    play = [(104, 30), (104, 60), (130, 45)]

    def paint(x, y):
        if y >= THUMB_H - 8:
            return band
        if inked(x, y):
            return white
        if in_rounded_rect(x, y, 14, 26, 66, 64, 6):
            return (40, 40, 40, 255)
        if in_circle(x, y, 112, 45, 24):
            return white if in_polygon(x, y, play) else (30, 30, 30, 255)
        return accent if (x + y) % 40 < 20 else background
    return paint


def pictures(entries):
    """(file name, painter) for every picture link of the document."""
    out = {}
    for key in ("listaAppsNew", "listaVrNew", "listaEmulatorsNew"):
        for line in re.split(r"[\t\n]", str(entries.get(key, ""))):
            fields = line.split(",")
            if len(fields) >= 11:
                out[fields[4]] = icon_painter(fields[1])
    for key, gamepad in (("listaVideosGamepad", True), ("listaVideosEmulators", False)):
        for line in re.split(r"[\t\n]", str(entries.get(key, ""))):
            fields = line.split(",")
            if len(fields) >= 7:
                out[fields[4]] = thumbnail_painter(fields[1], gamepad)
    for item in json.loads(entries.get("cross_promotion") or "{}").get("crossItems", []):
        if "urlIcon" in item:
            out.setdefault(item["urlIcon"], icon_painter(item["game"]))
    return out


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    config = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sample", "config.json")
    base = os.path.dirname(os.path.abspath(config))
    with open(config, encoding="utf-8") as f:
        entries = json.load(f)["entries"]
    made = 0
    for link, paint in sorted(pictures(entries).items()):
        if not link.startswith("icons/") or ".." in link:
            print(f"skipping {link}: sample pictures live under icons/", file=sys.stderr)
            continue
        path = os.path.join(base, link)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        size = (THUMB_W, THUMB_H) if os.path.basename(link).startswith("video_") else (ICON, ICON)
        write_png(path, render(size[0], size[1], paint, samples=2))
        made += 1
    print(f"wrote {made} pictures under {os.path.join(base, 'icons')}")


if __name__ == "__main__":
    main()
