#!/usr/bin/env python3
"""Writes the front end's demo scene and its pictures: assets/scenes/demo.json with the card template
assets/prefabs/DemoCard.json, the sliced panels and bars under assets/images/demo/, and the card
icons under assets/demo/ (fetched by the HTTP service).

Run from anywhere: python3 tools/make_demo.py
"""

import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import FILL, MIN_LABEL_SIZE, call, comp, obj, rect, write  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "assets", "scenes", "demo.json")
CARD = os.path.join(ROOT, "assets", "prefabs", "DemoCard.json")
IMAGES = os.path.join(ROOT, "assets", "images", "demo")
ICONS = os.path.join(ROOT, "assets", "demo")

CARD_COUNT = 200
COLUMNS = 4
ICON_COUNT = 8

# One label a language, in the app's twenty languages.
LANGUAGES = [
    ("Spanish", "Español — Juega con tu mando"),
    ("English", "English — Play with your gamepad"),
    ("ChineseSimplified", "简体中文 — 用手柄玩游戏"),
    ("German", "Deutsch — Spiel mit Gamepad: Größe"),
    ("French", "Français — Joue à la manette"),
    ("Greek", "Ελληνικά — Παίξε με το χειριστήριο"),
    ("Indonesian", "Indonesia — Main dengan gamepad"),
    ("Italian", "Italiano — Gioca col controller, è"),
    ("Japanese", "日本語 — ゲームパッドで遊ぼう"),
    ("Korean", "한국어 — 게임패드로 플레이하세요"),
    ("Polish", "Polski — Graj padem: ł ą ę ż ś"),
    ("Dutch", "Nederlands — Speel met gamepad"),
    ("Portuguese", "Português — Jogue com o comando"),
    ("Romanian", "Română — Joacă cu gamepad-ul: ș ț ă î â"),
    ("Russian", "Русский — Играй с геймпадом"),
    ("Swedish", "Svenska — Spela med handkontroll: åäö"),
    ("Thai", "ไทย — เล่นด้วยเกมแพด"),
    ("Turkish", "Türkçe — Kumandayla oyna: ş ğ ı İ"),
    ("ChineseTraditional", "繁體中文 — 用手把玩遊戲"),
    ("Ukrainian", "Українська — Грай: ї є ґ"),
]


# ---- pictures ----

def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, rows from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def coverage(inside, x, y, samples=4):
    """Share of the pixel (x, y) for which inside(px, py) holds, by supersampling."""
    hits = 0
    for j in range(samples):
        for i in range(samples):
            if inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def rounded_rect(w, h, radius):
    def inside(px, py):
        cx = min(max(px, radius), w - radius)
        cy = min(max(py, radius), h - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2
    return inside


def white_shape(path, w, h, inside):
    write_png(path, w, h, lambda x, y: (255, 255, 255, round(255 * coverage(inside, x, y))))


def polygon(points):
    def inside(px, py):
        hit = False
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 > py) != (y1 > py) and px < (x1 - x0) * (py - y0) / (y1 - y0) + x0:
                hit = not hit
        return hit
    return inside


def star(cx, cy, outer, inner):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


ICON_COLOURS = [(231, 76, 60), (52, 152, 219), (46, 204, 113), (241, 196, 15),
                (155, 89, 182), (230, 126, 34), (26, 188, 156), (236, 72, 153)]


def icon_symbol(k):
    c = 32
    if k == 0:
        return lambda px, py: (px - c) ** 2 + (py - c) ** 2 <= 14 ** 2
    if k == 1:
        return polygon([(c, 16), (49, 46), (15, 46)])
    if k == 2:
        return lambda px, py: abs(abs(px - c) - abs(py - c)) <= 4 and abs(px - c) <= 15
    if k == 3:
        return lambda px, py: abs(px - c) <= 13 and abs(py - c) <= 13 and not (abs(px - c) <= 7 and abs(py - c) <= 7)
    if k == 4:
        return lambda px, py: (abs(px - c) <= 4 and abs(py - c) <= 16) or (abs(py - c) <= 4 and abs(px - c) <= 16)
    if k == 5:
        return lambda px, py: abs(px - c) + abs(py - c) <= 17
    if k == 6:
        return lambda px, py: 9 ** 2 <= (px - c) ** 2 + (py - c) ** 2 <= 16 ** 2
    return star(c, c + 1, 18, 8)


def write_icon(k):
    body = rounded_rect(64, 64, 14)
    symbol = icon_symbol(k)
    r, g, b = ICON_COLOURS[k]

    def pixel(x, y):
        a = coverage(body, x, y)
        s = coverage(symbol, x, y)
        mix = lambda base: round(base * (1 - s) + 255 * s)
        return (mix(r), mix(g), mix(b), round(255 * a))

    write_png(os.path.join(ICONS, "icon%d.png" % k), 64, 64, pixel)


def write_pictures():
    white_shape(os.path.join(IMAGES, "demo_panel.png"), 32, 32, rounded_rect(32, 32, 12))
    white_shape(os.path.join(IMAGES, "demo_button.png"), 24, 24, rounded_rect(24, 24, 9))
    white_shape(os.path.join(IMAGES, "demo_bar.png"), 24, 16, rounded_rect(24, 16, 7))
    ring = lambda px, py: 22 ** 2 <= (px - 32) ** 2 + (py - 32) ** 2 <= 31 ** 2
    white_shape(os.path.join(IMAGES, "demo_ring.png"), 64, 64, ring)
    white_shape(os.path.join(IMAGES, "demo_knob.png"), 32, 32, lambda px, py: (px - 16) ** 2 + (py - 16) ** 2 <= 15 ** 2)
    for k in range(ICON_COUNT):
        write_icon(k)


# ---- scene ----

def pivot_first(r):
    """demo.json keeps each rectangle's pivot before its position."""
    return {key: r[key] for key in ("anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta")}


def place(x, y, w, h):
    """A rectangle from the parent's top-left corner, in reference units (y down)."""
    return pivot_first(rect((0, 1), (0, 1), (x, -y), (w, h), (0, 1), full=True))


def image(colour, sprite=None, kind="Sliced", **fields):
    f = {"color": colour}
    if sprite:
        f["sprite"] = sprite
        f["type"] = kind
    f.update(fields)
    return comp("Image", **f)


def text(value, size, colour="#FFFFFF", alignment="MiddleCenter", **fields):
    return comp("Text", text=value, font="Noto Sans", fontSize=max(size, MIN_LABEL_SIZE), color=colour,
                alignment=alignment, **fields)


def button(path, operation=None):
    f = {"targetGraphic": {"path": path, "type": "Image"}}
    if operation:
        f["onClick"] = [call("/Canvas/Menu", "DemoMenu", operation)]
    return comp("Button", **f)


def menu():
    entries = [("Top", "ScrollToTop"), ("Bottom", "ScrollToBottom"), ("Restart bar", "RestartBar")]
    buttons = []
    for i, (label, operation) in enumerate(entries):
        name = "Button%d" % i
        path = "/Canvas/Menu/" + name
        buttons.append(obj(name, place(15 + i * 175, 4, 160, 52),
                           [image("#3A6FD8", "demo_button"), button(path, operation)],
                           [obj("Label", FILL, [text(label, 20)])]))
    demo = comp("DemoMenu", cards={"path": "/Canvas/Cards", "type": "ScrollRect"},
                loadingBar={"path": "/Canvas/Footer/Bar/Fill", "type": "Image"},
                spinner={"path": "/Canvas/Footer/Spinner", "type": "Image"})
    return obj("Menu", place(0, 70, 540, 60), [demo], buttons)


CELL_W, CELL_H, GAP, PAD = 120, 140, 8, 8


def card_template():
    icon = pivot_first(rect((0.5, 1), (0.5, 1), (0, -12), (84, 84), (0.5, 1)))
    caption = pivot_first(rect((0, 0), (1, 0), (0, 8), (-12, 30), (0.5, 0)))
    root = obj("DemoCard", place(0, 0, CELL_W, CELL_H),
               [image("#262B3A", "demo_panel"), button("/DemoCard")],
               [obj("Icon", icon, [comp("RawImage", color=[0.3, 0.32, 0.4, 1]), comp("DemoIcon", link="")]),
                obj("Caption", caption, [text("Game 1", 16, "#D8DCE8")])])
    return {"assets": sprite_assets(), "root": root}


def cards():
    rows = (CARD_COUNT + COLUMNS - 1) // COLUMNS
    height = PAD * 2 + rows * CELL_H + (rows - 1) * GAP
    grid = comp("GridLayoutGroup", padding={"left": PAD, "right": PAD, "top": PAD, "bottom": PAD},
                cellSize=[CELL_W, CELL_H], spacing=[GAP, GAP], constraint="FixedColumnCount",
                constraintCount=COLUMNS)
    spawner = comp("DemoGrid", card={"prefab": "DemoCard"}, count=CARD_COUNT,
                   iconLinks=["../demo/icon%d.png" % k for k in range(ICON_COUNT)])
    content = obj("Content", pivot_first(rect((0, 1), (1, 1), (0, 0), (0, height), (0.5, 1), full=True)),
                  [grid, spawner])
    scroll = comp("ScrollRect", content="/Canvas/Cards/Content", horizontal=False, vertical=True,
                  scrollSensitivity=40)
    return obj("Cards", place(10, 140, 520, 470), [image("#1C2030", "demo_panel"), {"type": "RectMask2D"}, scroll],
               [content])


def languages():
    labels = []
    for i, (language, value) in enumerate(LANGUAGES):
        column, row = i % 2, i // 2
        labels.append(obj(language, place(12 + column * 252, 10 + row * 26, 244, 26),
                          [text(value, 15, "#E8ECF4", "MiddleLeft", bestFit=True, minSize=MIN_LABEL_SIZE, maxSize=15)]))
    return obj("Languages", place(10, 620, 520, 280), [image("#1C2030", "demo_panel")], labels)


def footer():
    bar = obj("Bar", place(0, 10, 330, 26), [image("#2A2F40", "demo_bar")],
              [obj("Fill", FILL, [image("#4CC38A", type="Filled", fillMethod="Horizontal", fillOrigin=0,
                                           fillAmount=0.3)])])
    spinner = obj("Spinner", place(344, 2, 42, 42),
                  [image("#F5B841", "demo_ring", "Filled", fillMethod="Radial360", fillOrigin=2, fillAmount=0.6)])
    fill_rect = rect((0, 0), (0.6, 1))
    handle_rect = rect((0.6, 0), (0.6, 1), size=(22, 6))
    slider = obj("Slider", place(400, 12, 118, 22),
                 [image("#2A2F40", "demo_bar"),
                  comp("Slider", fillRect="/Canvas/Footer/Slider/Fill", handleRect="/Canvas/Footer/Slider/Handle",
                       value=0.6)],
                 [obj("Fill", fill_rect, [image("#3A6FD8", "demo_bar")]),
                  obj("Handle", handle_rect, [image("#FFFFFF", "demo_knob", "Simple")])])
    return obj("Footer", place(10, 905, 520, 48), [], [bar, spinner, slider])


def scene():
    canvas = obj("Canvas", FILL, [], [
        obj("Background", FILL, [image("#12141C")]),
        obj("Title", place(0, 14, 540, 48), [text("padshelf demo", 30, fontStyle="Bold")]),
        menu(),
        cards(),
        languages(),
        footer(),
    ])
    return {"assets": sprite_assets(), "objects": [canvas]}


def sprite_assets():
    border = lambda n: {"left": n, "right": n, "top": n, "bottom": n}
    return {"sprites": {
        "demo_panel": {"border": border(12)},
        "demo_button": {"border": border(9)},
        "demo_bar": {"border": border(7)},
    }}


def main():
    write_pictures()
    write(SCENE, scene(), indent=1)
    write(CARD, card_template(), indent=1)


if __name__ == "__main__":
    main()
