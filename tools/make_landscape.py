#!/usr/bin/env python3
"""Writes the landscape layout: the reference size of screens wider than tall and, on the objects
whose place differs there, their "landscape" blocks (rect values, layout groups' cells and columns,
text sizes) in assets/scenes/main.json and the list and entry templates. The portrait values, and
everything else, stay as they are. Run it after the other generators, which write portrait objects.

Landscape reference: 1280 x 720, scaled to fit (1.5 at 1920 x 1080, 1 at 1280 x 800). The bottom
44 units are kept free for the help bar. Body text is at least 20 units, a fortieth of an 800-pixel
screen at scale 1.

Usage: tools/make_landscape.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import find, landscape, write  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REFERENCE = [1280, 720]
BODY = 20  # smallest body text, reference units
FOOT = 44  # the help bar's room at the bottom

TOP = {"anchorMin": (0.5, 1), "anchorMax": (0.5, 1), "pivot": (0.5, 1)}
TOP_LEFT = {"anchorMin": (0, 1), "anchorMax": (0, 1), "pivot": (0, 1)}


def at(base, pos, size=None):
    r = dict(base, anchoredPosition=pos)
    if size:
        r["sizeDelta"] = size
    return r


def text(size, low=None, high=None, align=None):
    """A label's size; a best-fit label also gets its bounds."""
    fields = {"fontSize": size}
    if low is not None:
        fields.update(minSize=low, maxSize=high if high is not None else size)
    if align:
        fields["alignment"] = align
    return fields


def grid(cell, spacing, columns, align="UpperLeft"):
    return {"cellSize": list(cell), "spacing": list(spacing), "constraint": "FixedColumnCount",
            "constraintCount": columns, "childAlignment": align}


# ---- the menu: a row of three large tiles ----

TILE = (390, 250)
TILE_X = (-405, 0, 405)
# Language and share at the left end of the bottom row, the pad tester and leave at the right: the
# middle stays free for the share toast, which would otherwise cover a tile's name on a 16:9 screen.
SMALL_X = (-540, -355, 355, 540)
TOAST = (500, 132)


def menu():
    m = "/Canvas/pantallaMenu"
    places = {
        m + "/MenuTop": landscape(rect={"sizeDelta": (0, 90)}),
        m + "/MenuArt": landscape(rect=at(TOP, (0, -96), (110, 110))),
        m + "/MenuTagline": landscape(rect=at(TOP, (0, -216), (1100, 36)), Text=text(BODY + 2)),
    }
    for x, name in zip(TILE_X, ("MenuCatalogue", "MenuVideos", "MenuMoreGames")):
        tile = m + "/" + name
        places[tile] = landscape(rect={"anchorMin": (0.5, 0.5), "anchorMax": (0.5, 0.5), "pivot": (0.5, 0.5),
                                       "anchoredPosition": (x, -40), "sizeDelta": TILE})
        places[tile + "/Icon"] = landscape(rect=at(TOP, (0, -34), (104, 104)))
        places[tile + "/Label"] = landscape(
            rect={"anchorMin": (0, 0), "anchorMax": (1, 0), "pivot": (0.5, 0), "anchoredPosition": (0, 20),
                  "sizeDelta": (-40, 96)},
            Text=text(32, 22, 32, "MiddleCenter"))
    for x, name in zip(SMALL_X, ("MenuLanguage", "MenuShare", "MenuPadTester", "MenuLeave")):
        places[m + "/" + name] = landscape(rect={"anchoredPosition": (x, FOOT + 8)})
    for name in ("MenuLanguageCaption", "MenuShareCaption", "MenuPadTesterCaption", "MenuLeaveCaption"):
        owner = name.replace("Caption", "")
        places[m + "/" + owner + "/" + name] = landscape(rect={"sizeDelta": (180, 32)}, Text=text(BODY))
    for owner in ("MenuLanguage", "MenuPadTester"):  # the ones that fit their text
        places[m + "/" + owner + "/" + owner + "Caption"] = landscape(rect={"sizeDelta": (180, 32)},
                                                                    Text=text(BODY, BODY, BODY))
    return places


# ---- the catalogue: a rail of categories, orders and views beside a grid of cards ----

HEADER = 84
CHIP = (196, 34)  # the longest category names (Greek, Russian) at body size
CHIP_GAP = (6, 4)
RAIL_X = 12
RAIL_W = 2 * CHIP[0] + CHIP_GAP[0]
LIST_LEFT = RAIL_X + RAIL_W + 12
CARD = ((1280 - LIST_LEFT - 12 - 12) // 2, 120)
CARD_GAP = (12, 12)
SEARCH_W = 150  # "Rechercher", "Αναζήτηση" at body size
# The card: a smaller icon than the portrait entry's, so that "KOSTENPFLICHTIG" fits beside the rating.
ICON = 76
TEXT_X = 14 + ICON + 10
RATING_W = 66
KIND_W = 120  # the card's kind ("PERMAINAN"), right of its category
FILTER_W = 214  # "Kostenpflichtig" beside its video badge


def rows(count, columns):
    n = (count + columns - 1) // columns
    return n * CHIP[1] + (n - 1) * CHIP_GAP[1]


def catalogue(scene):
    p = "/Canvas/popupAppGames"
    content = p + "/popupAppGamesContent"
    places = {
        p + "/popupAppGamesHeader": landscape(rect={"sizeDelta": (0, HEADER)}),
        content: landscape(rect={"anchoredPosition": (0, (FOOT - HEADER) / 2), "sizeDelta": (0, -HEADER - FOOT)}),
        content + "/ZonaLista": landscape(rect={"anchoredPosition": ((LIST_LEFT - 12) / 2, 0),
                                                "sizeDelta": (-LIST_LEFT - 12, 0)}),
    }
    y = -6
    # Categories and orders in two columns; the three views, with their longer names, in one.
    for rail, columns in (("Categorias", 2), ("Ordenes", 2), ("Vistas", 1)):
        path = content + "/" + rail
        chips = find(scene["objects"], path).get("children", [])
        height = rows(len(chips), columns)
        cell = CHIP if columns == 2 else (RAIL_W, CHIP[1])
        places[path] = landscape(rect=at(TOP_LEFT, (RAIL_X, y), (RAIL_W, height)),
                                 GridLayoutGroup=grid(cell, CHIP_GAP, columns))
        for chip in chips:
            places[path + "/" + chip["name"] + "/Label"] = landscape(Text=text(BODY, BODY, BODY))
        y -= height + 8
    header = p + "/popupAppGamesHeader"
    places[header + "/SearchButton"] = landscape(rect={"sizeDelta": (SEARCH_W, 56)})
    places[header + "/SearchButton/Label"] = landscape(Text=text(BODY, BODY, BODY))
    places[header + "/SearchBar"] = landscape(rect={"anchoredPosition": (-10 - (SEARCH_W - 100) / 2, 0),
                                                    "sizeDelta": (-228 - (SEARCH_W - 100), 60)})
    for title in ("popupAppGamesTitle", "DiscoverTitles"):
        places[header + "/" + title] = landscape(rect={"sizeDelta": (-2 * (SEARCH_W + 40), 0)})
    keys = p + "/SearchKeyboard/Panel"
    places[keys] = landscape(rect={"anchoredPosition": (0, FOOT)})
    places[keys + "/Keys"] = landscape(GridLayoutGroup={"cellSize": [100, 52]})
    places[keys + "/Specials"] = landscape(GridLayoutGroup={"cellSize": [200, 56]})
    return places


def catalogue_list():
    """The list template: two columns of cards; its filter labels at body size."""
    places = {"/ListaCatalogo/Vista/Juegos": landscape(GridLayoutGroup=grid(CARD, CARD_GAP, 2, "UpperCenter"))}
    for i, name in enumerate(("FiltroTodos", "FiltroGratis", "FiltroPago")):
        places["/ListaCatalogo/Filtros/" + name] = landscape(rect={"anchoredPosition": (16 + i * (FILTER_W + 14), 0),
                                                                   "sizeDelta": (FILTER_W, 48)})
        places["/ListaCatalogo/Filtros/" + name + "/Label"] = landscape(Text=text(BODY, BODY, BODY))
    places["/ListaCatalogo/Filtros/Contador"] = landscape(rect={"anchoredPosition": (-16, 13)})
    places["/ListaCatalogo/Filtros/ContadorTexto"] = landscape(rect={"anchoredPosition": (-16, -16),
                                                                     "sizeDelta": (220, 28)}, Text=text(BODY))
    return places


def catalogue_entry():
    """The card, narrower than the portrait entry: the name and the age badge across the top, the
    category and the kind below them, then rating, price and star in one row; the VR badge on the icon's
    corner. Every text at body size at least."""
    c = "/EntradaCatalogo/Contenido"
    top_right = {"anchorMin": (1, 1), "anchorMax": (1, 1), "pivot": (1, 1)}
    bottom_right = {"anchorMin": (1, 0), "anchorMax": (1, 0), "pivot": (1, 0)}
    return {
        c + "/Icono": landscape(rect={"anchoredPosition": (14, 0), "sizeDelta": (ICON, ICON)}),
        c + "/Cargando": landscape(rect={"anchoredPosition": (14 + ICON / 2 - 20, 0)}),
        c + "/Nombre": landscape(rect={"anchoredPosition": (TEXT_X, -10), "sizeDelta": (-TEXT_X - 62, 34)},
                                 Text=text(24, BODY, 24)),
        c + "/Categoria": landscape(rect={"anchoredPosition": (TEXT_X, -44),
                                          "sizeDelta": (-TEXT_X - 14 - KIND_W - 6, 30)},
                                    Text=text(BODY, BODY, BODY)),
        c + "/Tipo": landscape(rect=at(top_right, (-14, -44), (KIND_W, 30)),
                               Text=text(BODY, BODY, BODY, "MiddleRight")),
        c + "/Estrellas": landscape(rect={"anchoredPosition": (TEXT_X, 12), "sizeDelta": (RATING_W, 30)}),
        c + "/Estrellas/Valor": landscape(Text=text(BODY)),
        c + "/Precio": landscape(rect={"anchoredPosition": (TEXT_X + RATING_W + 4, 12),
                                       "sizeDelta": (CARD[0] - TEXT_X - RATING_W - 4 - 58, 30)},
                                 Text=text(BODY, BODY, BODY)),
        c + "/Star": landscape(rect=at(bottom_right, (-14, 8), (36, 36))),
        c + "/Pegi": landscape(rect=at(top_right, (-14, -8), (34, 34))),
        c + "/VR": landscape(rect={"anchorMin": (0, 0), "anchorMax": (0, 0), "pivot": (0, 0),
                                   "anchoredPosition": (10, 10), "sizeDelta": (52, 28)}),
    }


def ad_overlay():
    """The rewarded video's hint on one line."""
    return {"/AdOverlay/Rewarded/RewardedHint": landscape(rect={"sizeDelta": (900, 40)})}


def share_toast():
    """The share notice in the middle of the menu's bottom row, clear of the tiles and the small buttons,
    with two lines for a long cache folder's path."""
    panel = "/ShareToast/Panel"
    return {panel: landscape(rect={"anchoredPosition": (0, FOOT + 4), "sizeDelta": TOAST}),
            panel + "/PictureLine": landscape(rect={"anchoredPosition": (0, -10)}),
            panel + "/PathLine": landscape(rect={"anchoredPosition": (0, -38), "sizeDelta": (-32, 40)}),
            panel + "/ClipboardLine": landscape(rect={"anchoredPosition": (0, -80)}),
            panel + "/NoClipboardLine": landscape(rect={"anchoredPosition": (0, -80)})}


# ---- the video tutorials: two columns of wider entries ----

VIDEO = (610, 140)
OFFLINE_W = 240  # "Λίστα εκτός σύνδεσης" at body size


def list_popups():
    """The video and more-games pop-ups: a lower header, the content above the help bar."""
    places = {}
    for p in ("/Canvas/popupListaVideos/popupListaVideos", "/Canvas/popupMoreGames/popupMoreGames"):
        places[p + "Header"] = landscape(rect={"sizeDelta": (0, HEADER)})
        places[p + "Content"] = landscape(rect={"anchoredPosition": (0, (FOOT - HEADER) / 2),
                                                "sizeDelta": (0, -HEADER - FOOT)})
    # The two kinds of video, wide enough for "Videoclipuri despre gamepaduri" at body size.
    kinds = "/Canvas/popupListaVideos/popupListaVideosContent/Tipos/"
    for x, name in ((-190, "VideosGamepad"), (190, "VideosEmulator")):
        places[kinds + name] = landscape(rect={"anchoredPosition": (x, 0), "sizeDelta": (360, 52)})
        places[kinds + name + "/Label"] = landscape(rect={"sizeDelta": (-16, 0)}, Text=text(BODY, BODY, BODY))
    # The more-games strip's offline list buttons, and the count left of them, moved along.
    strip = "/Canvas/popupMoreGames/popupMoreGamesContent/Tira/"
    for name in ("BotonOffline", "BotonOfflineVer"):
        places[strip + name] = landscape(rect={"sizeDelta": (OFFLINE_W, 36)})
        places[strip + name + "/Label"] = landscape(rect={"sizeDelta": (-12, 0)}, Text=text(BODY, BODY, BODY))
    places[strip + "Titulo"] = landscape(rect={"sizeDelta": (-164 - OFFLINE_W, 36)})
    places[strip + "Contador"] = landscape(rect={"anchoredPosition": (-106 - OFFLINE_W, 0)})
    places[strip + "ContadorTexto"] = landscape(rect={"anchoredPosition": (-16 - OFFLINE_W, 0)})
    return places


def video_list():
    places = {"/ListaVideos/Vista/Videos": landscape(GridLayoutGroup=grid(VIDEO, CARD_GAP, 2, "UpperCenter"))}
    for i, name in enumerate(("FiltroOrden", "FiltroBaraja")):
        places["/ListaVideos/Filtros/" + name] = landscape(rect={"anchoredPosition": (16 + i * 216, 0),
                                                                 "sizeDelta": (200, 48)})
        places["/ListaVideos/Filtros/" + name + "/Label"] = landscape(Text=text(BODY, BODY, BODY))
    return places


def video_entry():
    c = "/EntradaVideo/Contenido"
    return {
        c + "/Titulo": landscape(Text=text(22, BODY, 22)),
        c + "/Descripcion": landscape(rect={"sizeDelta": (-196, 58)}, Text=text(BODY)),
        c + "/Tipo": landscape(rect={"sizeDelta": (-196, 28)}, Text=text(BODY)),
    }


# ---- screens and pop-ups that are taller than a landscape screen ----

def two_columns(panel, size, left, right, x=220, y=0):
    """A pop-up panel made wider and lower: `left` and `right` are (name, top) of its children."""
    places = {panel: landscape(rect={"anchoredPosition": (0, y), "sizeDelta": size})}
    for names, side in ((left, -x), (right, x)):
        for name, top in names:
            places[panel + "/" + name] = landscape(rect={"anchoredPosition": (side, top)})
    return places


def popups():
    places = {}
    places.update(two_columns(
        "/Canvas/popupSettingsMenu/SettingsPanel", (880, 540),
        [("SettingsMusic", -104), ("SettingsLanguage", -192), ("SettingsPolicy", -280), ("SettingsLeave", -368)],
        [("SettingsSound", -104), ("SettingsPrivacy", -192), ("SettingsReset", -280)]))
    places["/Canvas/popupSettingsMenu/SettingsPanel/SettingsPadTester"] = landscape(
        rect={"anchoredPosition": (220, -368), "sizeDelta": (420, 76)})
    places.update(two_columns(
        "/Canvas/popupShop/ShopPanel", (1000, 440),
        [("ShopIcon", -30), ("ShopTitle", -116), ("ShopVideo", -186), ("ShopInfo", -306)],
        [("JokerTime", -88), ("JokerRemove", -200), ("JokerShow", -312)], x=250, y=12))  # above a share toast
    # The shop's texts at body size at least, the jokers' names on two lines where they need them.
    shop = "/Canvas/popupShop/ShopPanel/"
    for name, size in (("ShopVideo", (440, 96)), ("ShopInfo", (440, 36)), ("JokerTime", (480, 96)),
                       ("JokerRemove", (480, 96)), ("JokerShow", (480, 96))):
        places[shop + name]["rect"]["sizeDelta"] = list(size)
    # Inside the button's edges when three lines are needed ("Vizionează un videoclip…").
    places[shop + "ShopVideo/Label"] = landscape(rect={"sizeDelta": (-208, -10)}, Text=text(24, BODY, 24))
    for name in ("ShopInfoCoins", "ShopInfoNoCoins"):
        places[shop + "ShopInfo/" + name] = landscape(Text=text(BODY, BODY, BODY))
    for joker in ("JokerTime", "JokerRemove", "JokerShow"):
        places[shop + joker + "/" + joker + "Label"] = landscape(Text=text(22, BODY, 22))
    # The amount clear of the badge on the button's corner.
    places[shop + "ShopVideo/ShopVideoAmount"] = landscape(rect={"anchoredPosition": (-36, 0)}, Text=text(30, BODY, 30))
    # The reward prompt lower and wider, its two buttons side by side, clear of a share toast.
    reward = "/Canvas/popupReward/popupRewardPanel"
    places[reward] = landscape(rect={"sizeDelta": (760, 420)})
    places[reward + "/popupRewardIcon"] = landscape(rect={"anchoredPosition": (0, -28)})
    places[reward + "/popupRewardTitle"] = landscape(rect={"anchoredPosition": (0, -122), "sizeDelta": (680, 48)})
    places[reward + "/popupRewardBody"] = landscape(rect={"anchoredPosition": (0, -178), "sizeDelta": (680, 96)})
    for x, name in ((-180, "RewardWatch"), (180, "RewardLater")):
        places[reward + "/" + name] = landscape(rect={"anchoredPosition": (x, 32), "sizeDelta": (330, 84)})
    places["/Canvas/popupIdiomas/IdiomasPanel"] = landscape(rect={"sizeDelta": (960, 480)})
    # Two lines of "Bahasa Indonesia" fit the cell's height, inside its button's edges.
    places["/Canvas/popupIdiomas/IdiomasPanel/IdiomasGrid"] = landscape(
        GridLayoutGroup=grid((222, 62), (10, 8), 4, "UpperCenter"))
    for screen, icon, title, body, buttons in (
            ("pantallaPolitica", "PolicyIcon", "PolicyTitle", "PolicyBody", ("PolicyLink", "PolicyAccept")),
            ("PantallaUpdate", "UpdateIcon", "UpdateTitle", "UpdateBody", ("UpdateLater", "UpdateNow"))):
        s = "/Canvas/" + screen + "/"
        places[s + icon] = landscape(rect={"anchoredPosition": (0, -36), "sizeDelta": (96, 96)})
        places[s + title] = landscape(rect={"anchoredPosition": (0, -144), "sizeDelta": (900, 52)})
        places[s + body] = landscape(rect={"anchoredPosition": (0, -206), "sizeDelta": (900, 170)})
        for x, name in zip((-240, 240), buttons):
            places[s + name] = landscape(rect={"anchoredPosition": (x, FOOT + 40)})
    return places


# ---- the pad tester: the pad on the left, what is measured and done on the right ----

def pad_tester():
    t = "/Canvas/popupPadTester/"
    p = t + "PadView/"
    left, right = -320, 320
    places = {
        p + "PadLine": landscape(rect=at(TOP, (right, -84), (560, 64)), Text=text(BODY)),
        p + "Drawing": landscape(rect=at(TOP, (left, -84), (500, 180))),
        p + "LeftStick": landscape(rect=at(TOP, (left - 130, -284), (120, 120))),
        p + "RightStick": landscape(rect=at(TOP, (left + 130, -284), (120, 120))),
        p + "Rumble": landscape(rect=at(TOP, (left, -322), (110, 44))),
        p + "LeftValues": landscape(rect=at(TOP, (left - 130, -410), (200, 28)), Text=text(BODY)),
        p + "RightValues": landscape(rect=at(TOP, (left + 130, -410), (200, 28)), Text=text(BODY)),
        p + "LeftTrigger": landscape(rect=at(TOP, (left - 130, -450), (180, 18))),
        p + "RightTrigger": landscape(rect=at(TOP, (left + 130, -450), (180, 18))),
        p + "DriftLine": landscape(rect=at(TOP, (right, -160), (560, 64)), Text=text(BODY)),
        p + "DeadZoneDown": landscape(rect=at(TOP, (right - 250, -236), (48, 48))),
        p + "DeadZoneLine": landscape(rect=at(TOP, (right, -236), (420, 48)), Text=text(BODY)),
        p + "DeadZoneUp": landscape(rect=at(TOP, (right + 250, -236), (48, 48))),
        p + "UseSuggested": landscape(rect=at(TOP, (right, -296), (400, 46))),
        t + "PadMessage": landscape(rect=at(TOP, (right, -356), (560, 96)), Text=text(BODY)),
    }
    for x, name in ((right - 190, "NextPad"), (right, "MapPad"), (right, "SkipStep"), (right + 190, "RemoveMapping")):
        places[p + name] = landscape(rect={"anchoredPosition": (x, FOOT + 16)})
    return places


def strip(objects):
    """Removes the landscape blocks written before, so that a place taken out of the table goes."""
    for o in objects:
        o.pop("landscape", None)
        strip(o.get("children", []))


def place_in_text(path, places):
    """Places blocks in a hand-formatted file without writing it again: each block goes on one line after
    its object's "rect" line (the object's name is used once in the file); blocks written before are
    removed first."""
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f.read().split("\n") if not line.lstrip().startswith('"landscape": ')]
    data = json.loads("\n".join(lines))
    for object_path, block in places.items():
        find(data["root"], object_path)  # the object must exist
        name = '"name": "' + object_path.rsplit("/", 1)[1] + '",'
        named = [i for i, line in enumerate(lines) if line.strip() == name]
        assert len(named) == 1, "place_in_text needs a name used once in " + path + ": " + name
        at = named[0]
        at = next(i for i in range(at, len(lines)) if lines[i].lstrip().startswith('"rect": '))
        indent = lines[at][:len(lines[at]) - len(lines[at].lstrip())]
        lines.insert(at + 1, indent + '"landscape": ' + json.dumps(block, ensure_ascii=False) + ",")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def place(tree, places):
    for path, block in places.items():
        o = find(tree, path)
        # The block sits before the children, where a reader looks for the object's own values.
        children = o.pop("children", None)
        o["landscape"] = block
        if children is not None:
            o["children"] = children


def main():
    scene_path = os.path.join(ROOT, "assets", "scenes", "main.json")
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    scene = {"assets": scene["assets"], "landscapeReference": REFERENCE,
             **{k: v for k, v in scene.items() if k not in ("assets", "landscapeReference")}}
    strip(scene["objects"])
    for part in (menu(), catalogue(scene), list_popups(), popups(), pad_tester()):
        place(scene["objects"], part)
    write(scene_path, scene)
    alone_path = os.path.join(ROOT, "assets", "scenes", "pad_tester.json")
    with open(alone_path, encoding="utf-8") as f:
        alone = json.load(f)
    alone["landscapeReference"] = REFERENCE
    strip(alone["objects"])
    place(alone["objects"], pad_tester())
    write(alone_path, alone)
    for name, places in (("ListaCatalogo", catalogue_list()), ("EntradaCatalogo", catalogue_entry()),
                         ("ListaVideos", video_list()), ("EntradaVideo", video_entry()),
                         ("ShareToast", share_toast())):
        path = os.path.join(ROOT, "assets", "prefabs", name + ".json")
        with open(path, encoding="utf-8") as f:
            prefab = json.load(f)
        strip([prefab["root"]])
        place(prefab["root"], places)
        write(path, prefab)
    place_in_text(os.path.join(ROOT, "assets", "prefabs", "AdOverlay.json"), ad_overlay())
    print("wrote the landscape layout")


if __name__ == "__main__":
    main()
