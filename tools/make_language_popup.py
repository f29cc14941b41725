#!/usr/bin/env python3
"""Writes assets/prefabs/LanguagePopup.json: the content of the language pop-up, a title, twenty
language buttons (flag, native name, tick; each with a BotonIdioma) in two columns and a close button.
The buttons' presses are wired where the pop-up is placed (tools/place_language_popup.py), since a
prefab cannot name the shell. Labels carry only their English text here; tools/apply_translations.py
fills the other nineteen.

Usage: tools/make_language_popup.py [output.json]
"""

import json
import os
import sys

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

WHITE = "#FFFFFF"


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "anchoredPosition": list(position),
            "sizeDelta": list(size), "pivot": list(pivot)}


def text(value, size, alignment="MiddleCenter", bold=False, best_fit=False):
    fields = {"text": value, "color": WHITE, "fontSize": size, "alignment": alignment}
    if bold:
        fields["fontStyle"] = "Bold"
    if best_fit:
        fields.update({"bestFit": True, "minSize": 14, "maxSize": size})
    return {"type": "Text", "fields": fields}


def translated(english):
    return {"type": "CambiaIdioma", "fields": {"textEng": english}}


def language_button(stored, native):
    path = f"/{ROOT}/Panel/Grid/{stored}"
    return {
        "name": stored,
        "components": [
            {"type": "Image", "fields": {"sprite": "button_secondary", "type": "Sliced"}},
            {"type": "Button", "fields": {"targetGraphic": {"path": path, "type": "Image"}}},
            {"type": "BotonIdioma", "fields": {"objetoOk": f"{path}/Ok", "idiomaBoton": stored}},
        ],
        "children": [
            {
                "name": "Flag",
                "rect": rect((0, 0.5), (0, 0.5), (14, 0), (56, 35), (0, 0.5)),
                "components": [{"type": "Image", "fields": {"sprite": stored, "raycastTarget": False,
                                                            "preserveAspect": True}}],
            },
            {
                "name": "Name",
                "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [12, 0],
                         "sizeDelta": [-116, -8], "pivot": [0.5, 0.5]},
                "components": [text(native, 22, "MiddleLeft", best_fit=True)],
            },
            {
                "name": "Ok",
                "rect": rect((1, 0.5), (1, 0.5), (-12, 0), (28, 28), (1, 0.5)),
                "components": [{"type": "Image", "fields": {"sprite": "tickIdioma", "raycastTarget": False}}],
            },
        ],
    }


def prefab():
    grid = {
        "name": "Grid",
        "rect": rect((0.5, 1), (0.5, 1), (0, -96), (476, 686), (0.5, 1)),
        "components": [{"type": "GridLayoutGroup", "fields": {
            "cellSize": [233, 62], "spacing": [10, 7], "constraint": "FixedColumnCount", "constraintCount": 2,
            "childAlignment": "UpperCenter"}}],
        "children": [language_button(stored, native) for stored, native in LANGUAGES],
    }
    close_path = f"/{ROOT}/Panel/Close"
    close = {
        "name": "Close",
        "rect": rect((0.5, 0), (0.5, 0), (0, 24), (260, 60), (0.5, 0)),
        "components": [
            {"type": "Image", "fields": {"sprite": "button_primary", "type": "Sliced"}},
            {"type": "Button", "fields": {"targetGraphic": {"path": close_path, "type": "Image"}}},
        ],
        "children": [{
            "name": "Label",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-24, -8]},
            "components": [text("CLOSE", 26, bold=True, best_fit=True), translated("CLOSE")],
        }],
    }
    title = {
        "name": "Title",
        "rect": rect((0.5, 1), (0.5, 1), (0, -28), (440, 52), (0.5, 1)),
        "components": [text("LANGUAGE", 34, bold=True, best_fit=True), translated("LANGUAGE")],
    }
    panel = {
        "name": "Panel",
        "rect": rect((0.5, 0.5), (0.5, 0.5), (0, 0), (508, 884)),
        "components": [{"type": "Image", "fields": {"sprite": "panel", "type": "Sliced"}}],
        "children": [title, grid, close],
    }
    return {"root": {
        "name": ROOT,
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Image", "fields": {"sprite": "solid", "color": "#050A1AD0"}}],
        "children": [panel],
    }}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "prefabs", ROOT + ".json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(prefab(), f, ensure_ascii=False, indent=2)
        f.write("\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
