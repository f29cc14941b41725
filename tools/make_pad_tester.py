#!/usr/bin/env python3
"""Writes the pad tester: its pop-up (popupPadTester) and the buttons that open it from the menu and
from Settings into assets/scenes/main.json, and the scene of the tester alone that `padshelf
--pad-tester` loads (assets/scenes/pad_tester.json). Portrait places only; tools/make_landscape.py
writes the landscape ones. Run tools/apply_translations.py and tools/make_landscape.py after it.

Usage: tools/make_pad_tester.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import FILL, button, call, comp, label, obj, rect, write  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "assets", "scenes", "main.json")
ALONE = os.path.join(ROOT, "assets", "scenes", "pad_tester.json")
P = "/Canvas/popupPadTester"
V = P + "/PadView"  # what shows only while a pad is connected
LIT, UNLIT = "#5BCB73", "#3A4257"
MESSAGE = "#FFD27A"
FOOT = 44

TOP = ((0.5, 1), (0.5, 1))
BOTTOM = ((0.5, 0), (0.5, 0))


def top(pos, size):
    return rect(*TOP, pos=pos, size=size, pivot=(0.5, 1))


def centred(pos, size):
    return rect(*TOP, pos=pos, size=size, full=True)


def plain(name, text, r, size=17, colour="#FFFFFF", align="MiddleCenter"):
    """A label that code writes, or whose text is a symbol: no translations."""
    return label(name, text, r, size=size, colour=colour, align=align, translated=False)


def text_button(path, name, r, english, calls, size=18, active=True, translated=True):
    b = button(path, name, r, calls, children=[label("Label", english, rect((0, 0), (1, 1), size=(-16, 0)),
                                                     size=size, bold=True, translated=translated)])
    if not active:
        b["active"] = False
    return b


def tester(path, name, calls, r, english, active=True):
    return text_button(V + "/" + name, name, r, english, [call(P, "PadTester", op) for op in calls],
                       active=active)


# The drawing: SDL's button names, their place from the drawing's top centre, size and printed label.
DRAWING = [
    ("leftshoulder", (-170, -22), (120, 30), "LB"), ("rightshoulder", (170, -22), (120, 30), "RB"),
    ("back", (-52, -70), (56, 28), "SEL"), ("guide", (0, -70), (36, 36), "◎"), ("start", (52, -70), (56, 28), "Start"),
    ("dpup", (-160, -74), (36, 36), "↑"), ("dpleft", (-200, -112), (36, 36), "←"),
    ("dpright", (-120, -112), (36, 36), "→"), ("dpdown", (-160, -150), (36, 36), "↓"),
    ("y", (160, -74), (40, 40), "Y"), ("x", (120, -112), (40, 40), "X"),
    ("b", (200, -112), (40, 40), "B"), ("a", (160, -150), (40, 40), "A"),
    ("leftstick", (-60, -150), (44, 44), "L3"), ("rightstick", (60, -150), (44, 44), "R3"),
]


def drawing():
    parts = []
    for name, pos, size, printed in DRAWING:
        sprite = "glyph_disc" if size[0] == size[1] else "glyph_key"
        fields = {"sprite": sprite, "color": UNLIT, "raycastTarget": False}
        if sprite == "glyph_key":
            fields["type"] = "Sliced"
        parts.append(obj(name, centred(pos, size), [comp("Image", **fields)],
                         [plain("Label", printed, FILL, size=14)]))
    return obj("Drawing", top((0, -156), (500, 180)),
               [comp("Image", sprite="panel", type="Sliced", color="#1A2238", raycastTarget=False)], parts)


def stick(name, x):
    return obj(name, top((x, -350), (120, 120)),
               [comp("Image", sprite="button_round", color=UNLIT, raycastTarget=False)],
               [obj("Dot", rect((0.5, 0.5), (0.5, 0.5), size=(26, 26), full=True),
                    [comp("Image", sprite="glyph_disc", color=LIT, raycastTarget=False)])])


def trigger(name, x):
    return obj(name, top((x, -516), (180, 18)),
               [comp("Image", sprite="bar_frame", type="Sliced", raycastTarget=False)],
               [obj("Fill", rect((0, 0), (0, 1)), [comp("Image", sprite="bar_fill", type="Sliced",
                                                         raycastTarget=False)])])


def popup(alone):
    close_calls = ([call(P, "PadTester", "Leave")] if alone else
                   [call("/App", "IniciandoApp", "SuenaSonidoBoton"),
                    call("/App", "IniciandoApp", "PopupCierra", {"object": P})])
    close_extra = [] if alone else [comp("AsignaSalirAtras")]
    close = button(P + "/PadTesterClose", "PadTesterClose",
                   rect((1, 1), (1, 1), pos=(-14, -14), size=(60, 60), pivot=(1, 1)), close_calls,
                   sprite="button_round", extra=close_extra,
                   children=[obj("Icon", rect((0, 0), (1, 1), size=(-36, -36)),
                                 [comp("Image", sprite="icon_close", color="#FFFFFF", raycastTarget=False,
                                       preserveAspect=True)])])
    close["components"][0]["fields"].pop("type", None)
    fields = {
        "padLine": {"path": V + "/PadLine", "type": "Text"},
        "drawing": V + "/Drawing",
        "leftStick": V + "/LeftStick", "rightStick": V + "/RightStick",
        "leftValues": {"path": V + "/LeftValues", "type": "Text"},
        "rightValues": {"path": V + "/RightValues", "type": "Text"},
        "leftTrigger": V + "/LeftTrigger", "rightTrigger": V + "/RightTrigger",
        "driftLine": {"path": V + "/DriftLine", "type": "Text"},
        "deadZoneLine": {"path": V + "/DeadZoneLine", "type": "Text"},
        "message": {"path": P + "/PadMessage", "type": "Text"},
        "noPad": P + "/NoPad", "padView": V,
        "rumbleButton": V + "/Rumble", "mapButton": V + "/MapPad", "skipButton": V + "/SkipStep",
        "removeButton": V + "/RemoveMapping",
        "closeButton": {"path": P + "/PadTesterClose", "type": "Button"},
        "lit": LIT, "unlit": UNLIT, "holdSeconds": 1, "silentSeconds": 10, "dotTravel": 47,
        "deadZoneStep": 5, "defaultDeadZone": 0.5, "restSeconds": 2, "stillTolerance": 0.02,
        "slightAt": 0.05, "driftingAt": 0.12, "deadZoneMargin": 0.03, "shownButtons": 32,
        "quitOnLeave": alone,
    }
    view = [
        plain("PadLine", "", top((0, -86), (500, 64)), size=18),
        drawing(),
        stick("LeftStick", -130), stick("RightStick", 130),
        tester(P, "Rumble", ["Rumble"], top((0, -388), (110, 44)), "Rumble", active=False),
        plain("LeftValues", "0, 0", top((-130, -476), (200, 28)), size=16),
        plain("RightValues", "0, 0", top((130, -476), (200, 28)), size=16),
        trigger("LeftTrigger", -130), trigger("RightTrigger", 130),
        plain("DriftLine", "", top((0, -546), (500, 60)), size=17),
        text_button(V + "/DeadZoneDown", "DeadZoneDown", top((-226, -616), (48, 48)), "−",
                    [call(P, "PadTester", "DeadZoneDown")], size=24, translated=False),
        plain("DeadZoneLine", "", top((0, -616), (380, 48)), size=17),
        text_button(V + "/DeadZoneUp", "DeadZoneUp", top((226, -616), (48, 48)), "+",
                    [call(P, "PadTester", "DeadZoneUp")], size=24, translated=False),
        tester(P, "UseSuggested", ["UseSuggested"], top((0, -674), (360, 46)), "Use the suggested dead zone"),
        tester(P, "NextPad", ["NextPad"], rect(*BOTTOM, pos=(-180, FOOT + 16), size=(168, 60), pivot=(0.5, 0)),
               "Next pad"),
        tester(P, "MapPad", ["BeginMapping"], rect(*BOTTOM, pos=(0, FOOT + 16), size=(168, 60), pivot=(0.5, 0)),
               "Map this pad"),
        tester(P, "SkipStep", ["SkipStep"], rect(*BOTTOM, pos=(0, FOOT + 16), size=(168, 60), pivot=(0.5, 0)),
               "Skip this step", active=False),
        tester(P, "RemoveMapping", ["RemoveMapping"],
               rect(*BOTTOM, pos=(180, FOOT + 16), size=(168, 60), pivot=(0.5, 0)), "Remove my mapping",
               active=False),
    ]
    children = [
        label("PadTesterTitle", "Pad tester", top((0, -24), (380, 48)), size=28, bold=True),
        close,
        obj("PadView", FILL, None, view, active=False),
        plain("PadMessage", "", top((0, -732), (500, 84)), size=17, colour=MESSAGE),
        label("NoPad", "No pad connected. Plug one in to test it.",
              rect((0.5, 0.5), (0.5, 0.5), size=(460, 120), full=True), size=24),
    ]
    return obj("popupPadTester", FILL, [comp("Image", sprite="solid", color="#0B1226"),
                                        comp("PadTester", **fields)], children, active=alone)


def menu_button():
    m = "/Canvas/pantallaMenu/MenuPadTester"
    calls = [call("/App", "IniciandoApp", "SuenaSonidoBoton"),
             call("/App", "IniciandoApp", "PopupAbre", {"object": P})]
    b = button(m + "/MenuPadTesterButton", "MenuPadTesterButton",
               rect((0.5, 1), (0.5, 1), size=(76, 76), pivot=(0.5, 1)), calls, sprite="button_round",
               children=[obj("Icon", rect((0, 0), (1, 1), size=(-36, -36)),
                             [comp("Image", sprite="icon_catalogue", color="#FFFFFF", raycastTarget=False,
                                   preserveAspect=True)])])
    b["components"][0]["fields"].pop("type", None)
    # The row's captions are one short word each.
    caption = label("MenuPadTesterCaption", "Gamepad", rect(*BOTTOM, size=(126, 32), pivot=(0.5, 0)),
                    size=18, colour="#A9B4D0")
    return obj("MenuPadTester", rect(*BOTTOM, pos=(65, 70), size=(120, 120), pivot=(0.5, 0)), None, [b, caption])


def settings_button():
    s = "/Canvas/popupSettingsMenu/SettingsPanel/SettingsPadTester"
    calls = [call("/App", "IniciandoApp", "SuenaSonidoBoton"),
             call("/App", "IniciandoApp", "PopupAbre", {"object": P})]
    # As the panel's other rows: an icon at the left and the label beside it.
    icon = obj("SettingsPadTesterIcon", rect((0, 0.5), (0, 0.5), pos=(24, 0), size=(44, 44), pivot=(0, 0.5)),
               [comp("Image", sprite="icon_catalogue", color="#FFFFFF", raycastTarget=False, preserveAspect=True)])
    text = label("SettingsPadTesterLabel", "Test a pad", rect((0, 0), (1, 1), pos=(30, 0), size=(-108, 0)),
                 size=24, align="MiddleLeft", bold=True, best=False)
    return button(s, "SettingsPadTester", top((0, -720), (420, 64)), calls, children=[icon, text])


def child(parent, name):
    return next(c for c in parent.get("children", []) if c.get("name") == name)


def put(parent, new, after=None):
    """Puts `new` in place of the child of its name, else after `after` (else last)."""
    kids = parent.setdefault("children", [])
    for i, c in enumerate(kids):
        if c.get("name") == new["name"]:
            kids[i] = new
            return
    names = [c.get("name") for c in kids]
    kids.insert(names.index(after) + 1 if after in names else len(kids), new)


def main():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    canvas = child({"children": scene["objects"]}, "Canvas")
    put(child(canvas, "pantallaMenu"), menu_button(), after="MenuShare")
    put(child(child(canvas, "popupSettingsMenu"), "SettingsPanel"), settings_button(), after="SettingsLeave")
    put(canvas, popup(False), after="popupSettingsMenu")
    write(SCENE, scene)
    alone = {"assets": scene["assets"], "landscapeReference": scene.get("landscapeReference", [1280, 720]),
             "objects": [obj("Canvas", FILL, None, [
                 obj("Background", FILL, [comp("Image", sprite="bg_app", raycastTarget=False)]),
                 popup(True)])]}
    write(ALONE, alone)


if __name__ == "__main__":
    main()
