"""The pieces every scene generator builds its objects from (tools/make_*.py): rectangles, objects,
components, button calls, labels and buttons, and the JSON writer.
"""

import json
import os

WHITE = "#FFFFFF"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=None, full=False):
    """A RectTransform's fields. A (0, 0) position and no pivot are left out, unless full is set (then
    the pivot defaults to the centre)."""
    r = {"anchorMin": list(amin), "anchorMax": list(amax)}
    if full or pos != (0, 0):
        r["anchoredPosition"] = list(pos)
    r["sizeDelta"] = list(size)
    if full or pivot:
        r["pivot"] = list(pivot or (0.5, 0.5))
    return r


FILL = rect((0, 0), (1, 1))


def obj(name, r=None, components=None, children=(), active=True):
    """An object; components=None writes no components key, a list (even an empty one) writes it."""
    o = {"name": name}
    if not active:
        o["active"] = False
    if r:
        o["rect"] = r
    if components is not None:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, **fields):
    return {"type": kind, "fields": fields}


def call(target, component, operation, arg=None):
    c = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        c["arg"] = arg
    return c


# The smallest size of any label, in reference pixels: what stays readable on a phone at 540 x 960.
MIN_LABEL_SIZE = 14


def label(name, text, r, size=20, colour=WHITE, align="MiddleCenter", bold=False, translated=True, best=True):
    size = max(size, MIN_LABEL_SIZE)
    fields = {"text": text, "color": colour, "font": "Noto Sans", "fontSize": size, "alignment": align}
    if bold:
        fields["fontStyle"] = "Bold"
    if best:
        fields.update({"bestFit": True, "minSize": max(MIN_LABEL_SIZE, size - 8), "maxSize": size})
    components = [comp("Text", **fields)]
    if translated:
        components.append(comp("CambiaIdioma", textEng=text))
    return obj(name, r, components)


def button(path, name, r, calls, sprite="button_secondary", extra=(), children=()):
    return obj(name, r, [comp("Image", sprite=sprite, type="Sliced"),
                         comp("Button", targetGraphic={"path": path, "type": "Image"}, onClick=calls), *extra],
               children)


def write(path, data, indent=2):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=indent)
        f.write("\n")


def landscape(rect=None, **fields):
    """An object's landscape block: rect values (anchorMin, anchorMax, anchoredPosition, sizeDelta,
    pivot) and, by component type, placement fields: landscape(rect={...}, Text={"fontSize": 20})."""
    block = {}
    if rect:
        block["rect"] = {k: list(v) for k, v in rect.items()}
    if fields:
        block["fields"] = {kind: dict(values) for kind, values in fields.items()}
    return block


def find(tree, path):
    """The object at a slash-separated path of names from the roots of `tree` (a scene's "objects"
    list or a prefab's root object)."""
    level = tree if isinstance(tree, list) else [tree]
    found = None
    for name in path.strip("/").split("/"):
        found = next((o for o in level if o["name"] == name), None)
        if found is None:
            raise KeyError("no object " + repr(name) + " on the path " + repr(path))
        level = found.get("children", [])
    return found
