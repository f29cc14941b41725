#!/usr/bin/env python3
"""Draws the pictures of the more-games pop-up's offline list, assets/images/more_games/: one 96 x 96
icon per fictional game of the maker, in the style of the sample catalogue's icons (its painter is
reused). The game names are the ones the scene's offline list shows. Standard library only.

Usage: tools/make_more_games_art.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sample_icons import ICON, icon_painter  # noqa: E402
from pngdraw import render, write_png  # noqa: E402

# The maker's own fictional games, in the offline list's order.
OFFLINE_GAMES = [
    "Lighthouse Keeper",
    "Paper Planes Cup",
    "Orbital Gardener",
    "Marble Run Mayhem",
    "Tiny Tank Tactics",
    "Snowball Summit",
    "Robot Chef Rush",
    "Caverns of Quartz",
    "Pocket Pirates",
    "Firefly Forest",
]


def file_name(name):
    return "more_games_" + "".join(c if c.isalnum() else "_" for c in name.lower()) + ".png"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "assets", "images", "more_games")
    os.makedirs(folder, exist_ok=True)
    for name in OFFLINE_GAMES:
        write_png(os.path.join(folder, file_name(name)), render(ICON, ICON, icon_painter(name), samples=2))
    print(f"wrote {len(OFFLINE_GAMES)} pictures under {folder}")


if __name__ == "__main__":
    main()
