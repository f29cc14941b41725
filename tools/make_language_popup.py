#!/usr/bin/env python3
"""Writes assets/prefabs/LanguagePopup.json: the content of the language pop-up, a title, twenty
language buttons (flag, native name, tick; each with a BotonIdioma) in two columns and a close button.
The buttons' presses are wired where the pop-up is placed, since a prefab cannot name the shell.
Labels carry only their English text here; tools/apply_translations.py fills the other nineteen.

Usage: tools/make_language_popup.py [output.json]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import FILL, WHITE, comp, obj, rect, write  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = "LanguagePopup"

# Stored language name -> the language's own name for itself, in the order of the buttons.
LANGUAGES = [
    ("English", "English"),
    ("Spanish", "Español"),
    ("German", "Deutsch"),
    ("French", "Français"),
    ("Italian", "Italiano"),
    ("Portuguese", "Português"),
    ("Dutch", "Nederlands"),
    ("Swedish", "Svenska"),
    ("Polish", "Polski"),
    ("Romanian", "Română"),
    ("Greek", "Ελληνικά"),
    ("Russian", "Русский"),
    ("Ukrainian", "Українська"),
    ("Turkish", "Türkçe"),
    ("Indonesian", "Bahasa Indonesia"),
    ("Thai", "ไทย"),
    ("Japanese", "日本語"),
    ("Korean", "한국어"),
    ("ChineseSimplified", "简体中文"),
    ("ChineseTraditional", "繁體中文"),
]


def placed(amin, amax, pos, size, pivot=(0.5, 0.5)):
    """The pop-up's rectangles carry their position and pivot even at their defaults."""
    return rect(amin, amax, pos, size, pivot, full=True)


def text(value, size, alignment="MiddleCenter", bold=False, best_fit=False):
    fields = {"text": value, "color": WHITE, "fontSize": size, "alignment": alignment}
    if bold:
        fields["fontStyle"] = "Bold"
    if best_fit:
        fields.update({"bestFit": True, "minSize": 14, "maxSize": size})
    return comp("Text", **fields)


def translated(english):
    return comp("CambiaIdioma", textEng=english)


def plain_button(path, sprite):
    return [comp("Image", sprite=sprite, type="Sliced"), comp("Button", targetGraphic={"path": path, "type": "Image"})]


def language_button(stored, native):
    path = f"/{ROOT}/Panel/Grid/{stored}"
    return obj(stored, None, [*plain_button(path, "button_secondary"),
                              comp("BotonIdioma", objetoOk=f"{path}/Ok", idiomaBoton=stored)], [
        obj("Flag", placed((0, 0.5), (0, 0.5), (14, 0), (56, 35), (0, 0.5)),
            [comp("Image", sprite=stored, raycastTarget=False, preserveAspect=True)]),
        obj("Name", placed((0, 0), (1, 1), (12, 0), (-116, -8)), [text(native, 22, "MiddleLeft", best_fit=True)]),
        obj("Ok", placed((1, 0.5), (1, 0.5), (-12, 0), (28, 28), (1, 0.5)),
            [comp("Image", sprite="tickIdioma", raycastTarget=False)]),
    ])


def prefab():
    grid = obj("Grid", placed((0.5, 1), (0.5, 1), (0, -96), (476, 686), (0.5, 1)),
               [comp("GridLayoutGroup", cellSize=[233, 62], spacing=[10, 7], constraint="FixedColumnCount",
                     constraintCount=2, childAlignment="UpperCenter")],
               [language_button(stored, native) for stored, native in LANGUAGES])
    close = obj("Close", placed((0.5, 0), (0.5, 0), (0, 24), (260, 60), (0.5, 0)),
                plain_button(f"/{ROOT}/Panel/Close", "button_primary"),
                [obj("Label", rect((0, 0), (1, 1), size=(-24, -8)),
                     [text("CLOSE", 26, bold=True, best_fit=True), translated("CLOSE")])])
    title = obj("Title", placed((0.5, 1), (0.5, 1), (0, -28), (440, 52), (0.5, 1)),
                [text("LANGUAGE", 34, bold=True, best_fit=True), translated("LANGUAGE")])
    panel = obj("Panel", placed((0.5, 0.5), (0.5, 0.5), (0, 0), (508, 884)),
                [comp("Image", sprite="panel", type="Sliced")], [title, grid, close])
    return {"root": obj(ROOT, FILL, [comp("Image", sprite="solid", color="#050A1AD0")], [panel])}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets", "prefabs", ROOT + ".json")
    write(out, prefab())
    print(f"wrote {out}")

if __name__ == "__main__":
    main()
