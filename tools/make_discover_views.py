#!/usr/bin/env python3
"""Writes the discover views' parts: in assets/scenes/main.json the catalogue pop-up's row of view
buttons (Favourites, Recently opened, New) with the list area below it, the order buttons' calls that
keep a view's list when an order is chosen inside it, the chosen chip of each row (ChoiceMarks,
CatalogueChoice) and the empty list's reasons (CatalogueEmptyReasons), the views' titles over the
pop-up's title (hidden while the search bar, from tools/make_search_ui.py, takes their place), the CatalogueViews component on the pop-up and the CatalogueMarks object; in
assets/prefabs/EntradaCatalogo.json the entry's star button and NEW badge (hidden until an entry
gets its marks). Everything else stays as it is; running it again gives the same files. Run
tools/apply_translations.py afterwards for the labels' twenty translations
(assets/i18n/discover_labels.json).

Usage: tools/make_discover_views.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import FILL, button, call, comp, label, obj, rect, write  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
POPUP = "/Canvas/popupAppGames"
HEADER_COLOUR = "#13204A"
BADGE_COLOUR = "#E8455F"
STAR_OFF = "#A9B4D08C"
CHOSEN_SPRITE = "button_primary"

# The row of view buttons sits below the order buttons (which sit below four rows of category buttons);
# the list area starts below it.
ROW_TOP, ROW_HEIGHT, ROW_GAP = -287, 40, 10
LIST_TOP = -(-ROW_TOP + ROW_HEIGHT + ROW_GAP)  # the list area's top edge, from the content's top
VIEWS = (("ShowFavourites", "VistaFavoritos", "Favourites", "Favourites"),
         ("ShowRecentlyOpened", "VistaRecientes", "Recently opened", "Recent"),
         ("ShowNew", "VistaNuevos", "New", "New"))


def view_row():
    """The view buttons look as the pop-up's category and order buttons do; the chosen one takes the
    primary sprite (ChoiceMarks, chosen by CatalogueChoice)."""
    path = f"{POPUP}/popupAppGamesContent/Vistas"
    buttons = [button(f"{path}/{name}", name, None, [call(POPUP, "CatalogueViews", operation)],
                      children=[label("Label", text, rect((0, 0), (1, 1), size=(-8, 0)), size=15, bold=True)])
               for operation, name, text, _ in VIEWS]
    grid = comp("GridLayoutGroup", cellSize=[168, ROW_HEIGHT], spacing=[5, 6], childAlignment="UpperCenter",
                constraint="FixedColumnCount", constraintCount=3)
    return obj("Vistas", rect((0, 1), (1, 1), (0, ROW_TOP), (-26, ROW_HEIGHT), (0.5, 1)), [grid, choice_marks()],
               buttons)


def choice_marks():
    return comp("ChoiceMarks", chosenSprite=CHOSEN_SPRITE)


def choice_components():
    """The chosen category, order and view shown on the pop-up's rows, and the empty list's reasons."""
    content = f"{POPUP}/popupAppGamesContent"
    return [comp("CatalogueChoice", commands={"path": POPUP, "type": "AppManager"},
                 views={"path": POPUP, "type": "CatalogueViews"},
                 categories={"path": f"{content}/Categorias", "type": "ChoiceMarks"},
                 orders={"path": f"{content}/Ordenes", "type": "ChoiceMarks"},
                 viewRow={"path": f"{content}/Vistas", "type": "ChoiceMarks"}, chosenSprite=CHOSEN_SPRITE),
            comp("CatalogueEmptyReasons", commands={"path": POPUP, "type": "AppManager"},
                 views={"path": POPUP, "type": "CatalogueViews"},
                 search={"path": f"{content}/Search", "type": "CatalogueSearch"})]


def mark_choices(row):
    row["components"] = [c for c in row["components"] if c["type"] != "ChoiceMarks"] + [choice_marks()]


def titles():
    """One title per view, over the pop-up's own title (which the commands write in English)."""
    children = [obj(key, FILL, [comp("Image", sprite="solid", color=HEADER_COLOUR)],
                    [label("Label", text, FILL, size=28, bold=True)], active=False)
                for _, _, text, key in VIEWS]
    # Between the back and search buttons, clear of both.
    return obj("DiscoverTitles", rect((0, 0), (1, 1), (-10, 0), (-228, 0)), children=children)


def views_component():
    base = f"{POPUP}/popupAppGamesHeader/DiscoverTitles"
    return comp("CatalogueViews", commands={"path": POPUP, "type": "AppManager"},
                favouritesTitle=f"{base}/Favourites", recentTitle=f"{base}/Recent", newTitle=f"{base}/New",
                searchBar=f"{POPUP}/popupAppGamesHeader/SearchBar",
                entryStar="Contenido/Star", entryNewBadge="Contenido/NewBadge",
                entryNewBadgeLabel="Contenido/NewBadge/Label",
                newBadgeTexts={"path": f"{POPUP}/DiscoverTexts/NewBadge", "type": "CambiaIdioma"})


def badge_texts():
    """The NEW badge's twenty texts on one hidden label, which every entry's badge reads."""
    return obj("DiscoverTexts", None, children=[obj("NewBadge", None, [comp("CambiaIdioma", textEng="NEW")])],
               active=False)


def entry_marks():
    star_path = "/EntradaCatalogo/Contenido/Star"
    star = obj("Star", rect((1, 1), (1, 1), (-70, -14), (40, 40), (1, 1)),
               [comp("Image", sprite="icon_star", color=STAR_OFF, preserveAspect=True),
                comp("Button", targetGraphic={"path": star_path, "type": "Image"})], active=False)
    badge = obj("NewBadge", rect((0, 1), (0, 1), (6, -6), (84, 24), (0, 1)),
                [comp("Image", sprite="solid", color=BADGE_COLOUR, raycastTarget=False)],
                [label("Label", "NEW", rect((0, 0), (1, 1), size=(-8, 0)), size=14, bold=True, translated=False)],
                active=False)
    return [star, badge]


def keep_view_on_orders(orders):
    """An order chosen while a view's list is up sorts that view: each order button calls
    CatalogueViews.KeepViewForOrder first and EndKeepView last, around its own calls."""
    ours = ("KeepViewForOrder", "EndKeepView")
    for chip in orders["children"]:
        button = next(c for c in chip["components"] if c["type"] == "Button")
        calls = [c for c in button["fields"]["onClick"]
                 if not (c["component"] == "CatalogueViews" and c["operation"] in ours)]
        button["fields"]["onClick"] = ([call(POPUP, "CatalogueViews", ours[0])] + calls +
                                       [call(POPUP, "CatalogueViews", ours[1])])


def replace_child(parent, child, after=None):
    children = parent.setdefault("children", [])
    names = [c["name"] for c in children]
    if child["name"] in names:
        children[names.index(child["name"])] = child
    elif after in names:
        children.insert(names.index(after) + 1, child)
    else:
        children.append(child)


def named(objects, name):
    return next(o for o in objects if o["name"] == name)


def main():
    scene_path = os.path.join(ROOT, "assets", "scenes", "main.json")
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    popup = named(scene["objects"][0]["children"], "popupAppGames")
    ours = ("CatalogueViews", "CatalogueChoice", "CatalogueEmptyReasons")
    popup["components"] = ([c for c in popup["components"] if c["type"] not in ours] + [views_component()] +
                           choice_components())
    header = named(popup["children"], "popupAppGamesHeader")
    replace_child(header, titles(), after="popupAppGamesTitle")
    replace_child(popup, badge_texts())
    content = named(popup["children"], "popupAppGamesContent")
    replace_child(content, view_row(), after="Ordenes")
    keep_view_on_orders(named(content["children"], "Ordenes"))
    mark_choices(named(content["children"], "Categorias"))
    mark_choices(named(content["children"], "Ordenes"))
    zone = named(content["children"], "ZonaLista")
    zone["rect"]["anchoredPosition"] = [0, LIST_TOP / 2]
    zone["rect"]["sizeDelta"] = [0, LIST_TOP]
    marks = obj("Discover", None, [comp("CatalogueMarks", recentLimit=30, newDays=14, favouritesLimit=10000,
                                        newLimit=10000)])
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Discover"] + [marks]
    write(scene_path, scene)

    entry_path = os.path.join(ROOT, "assets", "prefabs", "EntradaCatalogo.json")
    with open(entry_path, encoding="utf-8") as f:
        entry = json.load(f)
    inner = named(entry["root"]["children"], "Contenido")
    for child in entry_marks():
        replace_child(inner, child)
    write(entry_path, entry)
    print("wrote the discover views and the entry's marks")


if __name__ == "__main__":
    main()
