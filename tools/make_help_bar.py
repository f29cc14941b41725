#!/usr/bin/env python3
"""Writes the help bar's template, assets/prefabs/HelpBar.json: a translucent strip at the foot of the
screen with one slot per action (a lettered disc or a PlayStation shape, a key cap, the meaning) and the
hidden labels that translate the meanings (filled by tools/apply_translations.py from
assets/i18n/help_bar.json and the other tables). The front end's HelpBar places the slots.
Run tools/apply_translations.py after it."""

import os

from scene_parts import comp, label, obj, rect, write

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SLOTS = 8
MEANINGS = ["Open", "Play", "Favourite", "Select", "Close", "Back", "Exit", "Search", "Jump by letter", "Page",
            "Settings", "Hold to leave"]
TEXT = "#FFFFFF"


def text(name, r, size, align, best=False):
    fields = {"text": "", "color": TEXT, "font": "Noto Sans", "fontSize": size, "alignment": align,
              "horizontalOverflow": "Overflow"}
    if best:
        fields.update({"bestFit": True, "minSize": 14, "maxSize": size})
    return obj(name, r, [comp("Text", **fields)])


def slot(i):
    middle_left = rect((0, 0.5), (0, 0.5), pos=(12, 0), size=(24, 24), full=True)
    disc = obj("Disc", middle_left, [comp("Image", sprite="glyph_disc", raycastTarget=False)], [
        obj("Shape", rect((0, 0), (1, 1), size=(-2, -2)),
            [comp("Image", sprite="glyph_cross", raycastTarget=False, preserveAspect=True)]),
        text("Letter", rect((0, 0), (1, 1)), 14, "MiddleCenter"),
    ])
    key = obj("Key", dict(middle_left), [comp("Image", sprite="glyph_key", type="Sliced", color="#5A6175",
                                              raycastTarget=False)], [
        text("Label", rect((0, 0), (1, 1)), 14, "MiddleCenter"),
    ], active=False)
    meaning = text("Meaning", rect((0, 0.5), (0, 0.5), pos=(30, 0), size=(100, 30), pivot=(0, 0.5)), 15,
                   "MiddleLeft", best=True)
    return obj("Slot%d" % i, rect((0, 1), (0, 1), pos=(6, -6), size=(140, 30), pivot=(0, 1)),
               children=[disc, key, meaning], active=False)


def main():
    # Named by their English text, which is how the HelpBar finds them.
    meanings = [label(m, m, rect((0, 0), (0, 0), size=(240, 30)), size=16, best=False) for m in MEANINGS]
    root = obj("HelpBar", rect((0, 0), (1, 1)), [
        comp("HelpBar", bar="/HelpBar/Bar", meanings="/HelpBar/Meanings", crossSprite="glyph_cross",
             ringSprite="glyph_ring", squareSprite="glyph_square", triangleSprite="glyph_triangle",
             rowHeight=30, padding=5, glyphSize=24, gap=6, slotGap=14, meaningSize=15, keySize=14, emShare=0.62),
    ], [
        obj("Bar", rect((0, 0), (1, 0), size=(0, 40), pivot=(0.5, 0)),
            [comp("Image", sprite="solid", color="#070B18F2", raycastTarget=False)],
            [slot(i) for i in range(SLOTS)]),
        obj("Meanings", None, [], meanings, active=False),
    ])
    write(os.path.join(ROOT, "assets", "prefabs", "HelpBar.json"), {"root": root})


if __name__ == "__main__":
    main()
