#!/usr/bin/env python3
"""Writes the catalogue pop-up's search and jump-by-letter parts into assets/scenes/main.json: the
search button in the pop-up's header, the search bar and the large letter over the list
(CatalogueSearch, LetterJump), and the on-screen keyboard (OnScreenKeyboard) with its four layouts.
Their labels' twenty translations come from assets/i18n/search.json. Running it again replaces
these parts and leaves the rest of the scene as it is.

Usage: tools/make_search_ui.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import FILL, MIN_LABEL_SIZE, call, comp, obj, rect, write  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "assets", "scenes", "main.json")
TABLE = os.path.join(ROOT, "assets", "i18n", "search.json")
WHITE, GREY = "#FFFFFF", "#A9B4D0"
POPUP = "/Canvas/popupAppGames"
HEADER = POPUP + "/popupAppGamesHeader"
CONTENT = POPUP + "/popupAppGamesContent"
SEARCH = CONTENT + "/Search"
KEYBOARD = POPUP + "/SearchKeyboard"
OURS = {"SearchBar", "SearchButton", "Search", "SearchKeyboard"}

# The keys of each layout, eleven to a row; the layout key shows the name of the next one.
LAYOUTS = [
    ("ABC", "", "1234567890-" "QWERTYUIOP'" "ASDFGHJKL:&" "ZXCVBNM.,!?"),
    ("ÀÉÎ", "", "ÀÁÂÄÃÅÆÇÈÉÊ" "ËÌÍÎÏÑÒÓÔÖÕ" "ØŒÙÚÛÜÝŸĄĆĘ" "ŁŃŚŹŻĞŞİȘȚĂ" "ČŠŽŐŰß"),
    ("ΑΒΓ", "Greek", "1234567890-" "ΕΡΤΥΘΙΟΠΆΈΉ" "ΑΣΔΦΓΗΞΚΛΊΌ" "ΖΧΨΩΒΝΜΎΏΪΫ"),
    ("АБВ", "Russian,Ukrainian", "ЙЦУКЕНГШЩЗХ" "ФЫВАПРОЛДЖЭ" "ЯЧСМИТЬБЮЁЪ" "ІЇЄҐ1234567" "890-"),
]


def load_table():
    with open(TABLE, encoding="utf-8") as f:
        table = json.load(f)
    return table["fields"], table["labels"]


FIELDS, LABELS = load_table()


SOUND = call("/App", "IniciandoApp", "SuenaSonidoBoton")


def text(content, size, colour=WHITE, align="MiddleCenter", bold=True, best=True):
    size = max(size, MIN_LABEL_SIZE)
    fields = {"text": content, "color": colour, "font": "Noto Sans", "fontSize": size, "alignment": align}
    if bold:
        fields["fontStyle"] = "Bold"
    if best:
        fields.update({"bestFit": True, "minSize": max(MIN_LABEL_SIZE, size - 10), "maxSize": size})
    return comp("Text", **fields)


def translated(english):
    texts = LABELS[english]
    return comp("CambiaIdioma", **{name: texts[name] for name in FIELDS})


def label(name, english, r, size, colour=WHITE, align="MiddleCenter", bold=True):
    return obj(name, r, [text(english, size, colour, align, bold), translated(english)])


def button(path, name, r, calls, children=(), sprite="button_secondary", extra=(), active=True):
    return obj(name, r, [comp("Image", sprite=sprite, type="Sliced"),
                         comp("Button", targetGraphic={"path": path, "type": "Image"}, onClick=calls), *extra],
               children, active)


def search_button():
    path = HEADER + "/SearchButton"
    return button(path, "SearchButton", rect((1, 0.5), (1, 0.5), (-16, 0), (100, 56), (1, 0.5)),
                  [call(SEARCH, "CatalogueSearch", "OpenKeyboard"), SOUND],
                  [label("Label", "Search", rect((0, 0), (1, 1), size=(-10, 0)), 18)],
                  extra=[comp("PadShortcut", pad="X")])  # the pad's X opens the search


BAR = HEADER + "/SearchBar"


def search_bar():
    """Over the title while a search is set: the query, the count of matches and a clear button."""
    bar = BAR
    left = rect((0, 0), (0.62, 1), (8, 0), (-16, 0))
    return obj("SearchBar", rect((0, 0.5), (1, 0.5), (-10, 0), (-228, 60)),
               [comp("Image", sprite="solid", color="#1B2A5C")], [
                   obj("Query", left, [text("", 20, align="MiddleLeft", bold=False)]),
                   label("Hint", "Type a name", left, 18, GREY, "MiddleLeft", bold=False),
                   obj("Count", rect((0.62, 0), (1, 1), (-26, 0), (-52, 0)), [text("", 16, GREY, "MiddleRight")]),
                   button(bar + "/Clear", "Clear", rect((1, 0.5), (1, 0.5), (-6, 0), (40, 40), (1, 0.5)),
                          [call(SEARCH, "CatalogueSearch", "Clear"), SOUND],
                          [obj("Icon", rect((0, 0), (1, 1), size=(-16, -16)),
                               [comp("Image", sprite="icon_close", color=WHITE, raycastTarget=False,
                                     preserveAspect=True)])],
                          sprite="button_round"),
               ], active=False)


def search():
    bar = BAR
    return obj("Search", FILL, [
        comp("CatalogueSearch", commands={"path": POPUP, "type": "AppManager"}, searchBar=bar,
             queryText={"path": bar + "/Query", "type": "Text"}, hint=bar + "/Hint",
             countText={"path": bar + "/Count", "type": "Text"}, keyboardPanel=KEYBOARD,
             backButton=HEADER + "/popupAppGamesBack", maxCharacters=64),
        comp("LetterJump", commands={"path": POPUP, "type": "AppManager"}, letterBadge=SEARCH + "/LetterBadge",
             letterText={"path": SEARCH + "/LetterBadge/Letter", "type": "Text"}, letterSeconds=0.8,
             blockedBy=KEYBOARD),
    ], [
        obj("LetterBadge", rect((0.5, 0.5), (0.5, 0.5), (0, -80), (180, 180)),
            [comp("Image", sprite="panel", type="Sliced", color="#050A1AD0", raycastTarget=False)],
            [obj("Letter", FILL, [text("", 110, best=False)])], active=False),
    ])


def keyboard():
    panel = KEYBOARD + "/Panel"
    keys = panel + "/Keys"
    specials = panel + "/Specials"

    def special(name, english, calls, extra=()):
        return button(specials + "/" + name, name, None, calls + [SOUND],
                      [label("Label", english, rect((0, 0), (1, 1), size=(-8, 0)), 18)], extra=extra)

    return obj("SearchKeyboard", FILL, [
        # Over the whole pop-up, so the gamepad focus stays on the keys while it is open.
        comp("Image", sprite="solid", color="#050A1A40"),
        comp("OnScreenKeyboard", search={"path": SEARCH, "type": "CatalogueSearch"}, keys=keys,
             keyTemplate=keys + "/KeyTemplate", layoutLabel={"path": specials + "/Layout/Label", "type": "Text"},
             layouts=[chars for _, _, chars in LAYOUTS], layoutNames=[name for name, _, _ in LAYOUTS],
             layoutLanguages=[languages for _, languages, _ in LAYOUTS], layoutIndex=0),
    ], [
        obj("Panel", rect((0, 0), (1, 0), size=(0, 444), pivot=(0.5, 0)),
            [comp("Image", sprite="solid", color="#13204A")], [
                obj("Keys", rect((0, 1), (1, 1), (0, -14), (-20, 290), (0.5, 1)), [
                    comp("GridLayoutGroup", cellSize=[43, 52], spacing=[4, 6], childAlignment="UpperCenter",
                         constraint="FixedColumnCount", constraintCount=11),
                ], [button(keys + "/KeyTemplate", "KeyTemplate", None, [SOUND],
                           [obj("Label", FILL, [text("", 22, best=False)])], active=False)]),
                obj("Specials", rect((0, 0), (1, 0), (0, 58), (-20, 56), (0.5, 0)), [
                    comp("GridLayoutGroup", cellSize=[96, 56], spacing=[8, 0], childAlignment="UpperCenter",
                         constraint="FixedColumnCount", constraintCount=5),
                ], [
                    button(specials + "/Layout", "Layout", None,
                           [call(KEYBOARD, "OnScreenKeyboard", "NextLayout"), SOUND],
                           [obj("Label", rect((0, 0), (1, 1), size=(-8, 0)), [text(LAYOUTS[1][0], 18)])]),
                    special("Space", "Space", [call(KEYBOARD, "OnScreenKeyboard", "Space")]),
                    special("Erase", "Delete", [call(SEARCH, "CatalogueSearch", "Erase")]),
                    special("ClearAll", "Clear", [call(SEARCH, "CatalogueSearch", "Clear")]),
                    # The back key presses this one while the keyboard is open.
                    special("Done", "Done", [call(SEARCH, "CatalogueSearch", "CloseKeyboard")],
                            extra=[comp("AsignaSalirAtras")]),
                ]),
            ]),
    ], active=False)


def child(parent, name):
    return next(c for c in parent.get("children", []) if c.get("name") == name)


def replace_ours(parent, new):
    parent["children"] = [c for c in parent.get("children", []) if c.get("name") not in OURS] + [new]


def main():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    popup = child(canvas, "popupAppGames")
    header = child(popup, "popupAppGamesHeader")
    replace_ours(header, search_bar())
    header["children"].append(search_button())
    replace_ours(child(popup, "popupAppGamesContent"), search())
    replace_ours(popup, keyboard())
    write(SCENE, scene)


if __name__ == "__main__":
    main()
