#!/usr/bin/env python3
"""Writes the bundled sample catalogue, assets/sample/config.json: a remote-configuration document
{"entries": {...}} with every key the app reads, fictional games, VR apps, emulators and video
tutorials in the list text format, and a cross-promotion list. Icons are relative links
("icons/x.png"), resolved against the document's own address; tools/make_sample_icons.py draws them.

Usage: tools/make_sample_catalogue.py [output.json]
"""

import json
import os
import re
import sys

STORE = "https://play.google.com/store/apps/details?id="
PACKAGE_PREFIX = "com.padshelfsample."

# Games: (display name, category text, age code, star rating, price kind).
# Edge cases on purpose: "Simulation" next to "Simulación", an English "Action" and an unknown "Música"
# category, the ratings "10" and "9.5" (sorted as texts), an age code outside the five ("RP"), a price
# kind outside the two ("PROMO"), a VR flag in lower case and a record with a twelfth field.
GAMES = [
    ("Neon Rift Runner", "Acción", "PEGI_12", "4.6", "FREE"),
    ("Iron Fist Arena", "Acción", "PEGI_16", "4.3", "PAY"),
    ("Skyline Commando", "Acción", "PEGI_18", "4.1", "FREE"),
    ("Pixel Blaster X", "Acción", "PEGI_7", "4.8", "FREE"),
    ("Shadow Circuit", "Acción", "PEGI_16", "3.9", "PAY"),
    ("Lanterns of Vel", "Aventura", "PEGI_7", "4.7", "PAY"),
    ("Tidecaller", "Aventura", "PEGI_12", "4.4", "FREE"),
    ("The Hollow Compass", "Aventura", "PEGI_12", "4.2", "PAY"),
    ("Moss and Ember", "Aventura", "PEGI_3", "4.9", "FREE"),
    ("Comet Chaser", "Arcade", "PEGI_3", "4.5", "FREE"),
    ("Brick Storm", "Arcade", "PEGI_3", "4.0", "FREE"),
    ("Retro Rocket 84", "Arcade", "PEGI_7", "4.6", "PAY"),
    ("Gumball Galaxy", "Arcade", "PEGI_3", "3.7", "FREE"),
    ("Royal Flush Duel", "Cartas", "PEGI_12", "4.1", "FREE"),
    ("Deckbound Tactics", "Cartas", "PEGI_7", "4.7", "PAY"),
    ("Kitten Cafe Rush", "Casual", "PEGI_3", "4.4", "FREE"),
    ("Bubble Garden", "Casual", "PEGI_3", "4.2", "FREE"),
    ("Jelly Jump", "Casual", "PEGI_3", "3.8", "PROMO"),
    ("Cubeshift", "Puzles", "PEGI_3", "4.8", "PAY"),
    ("Mirror Maze", "Puzles", "PEGI_3", "4.3", "FREE"),
    ("Gearworks Puzzle", "Puzles", "PEGI_7", "4.5", "FREE"),
    ("Turbo Drift League", "Carreras", "PEGI_3", "4.6", "FREE"),
    ("Dust Track Rally", "Carreras", "PEGI_7", "4.2", "PAY"),
    ("Hyperlane GP", "Carreras", "PEGI_3", "10", "FREE"),
    ("Kart Kingdom", "Carreras", "PEGI_3", "9.5", "FREE"),
    ("Chronicles of Ashvale", "Juegos de rol", "PEGI_16", "4.7", "PAY"),
    ("Starforge Legends", "Juegos de rol", "PEGI_12", "4.4", "FREE"),
    ("Dungeon Pact", "Juegos de rol", "PEGI_18", "4.0", "PAY"),
    ("Harbor Tycoon", "Simulación", "PEGI_3", "4.3", "FREE"),
    ("Farmstead Seasons", "Simulación", "PEGI_3", "4.6", "PAY"),
    ("Sky Freight Pilot", "Simulation", "PEGI_3", "4.1", "FREE"),
    ("Goal Rush Football", "Deportes", "PEGI_3", "4.5", "FREE"),
    ("Slam Dunk Street", "Deportes", "PEGI_3", "4.2", "PAY"),
    ("Ace Court Tennis", "Deportes", "PEGI_3", "3.9", "FREE"),
    ("Frontier Command", "Estrategia", "PEGI_12", "4.6", "PAY"),
    ("Castle Siegecraft", "Estrategia", "PEGI_7", "4.3", "FREE"),
    ("Hex Empires", "Estrategia", "PEGI_7", "4.8", "PAY"),
    ("Letter Lagoon", "Palabras", "PEGI_3", "4.4", "FREE"),
    ("Math Ninja Academy", "Educativos", "PEGI_3", "4.7", "FREE"),
    ("Trivia Tower", "Preguntas y respuestas", "PEGI_3", "4.1", "FREE"),
    ("Pinball Palace", "Sala de juegos", "PEGI_3", "4.5", "PAY"),
    ("Karaoke Quest", "Entretenimiento", "RP", "3.6", "FREE"),
    ("Gamepad Tester Pro", "Herramientas", "PEGI_3", "4.9", "FREE"),
    ("Beat Drummer", "Música", "PEGI_3", "4.2", "FREE"),
    ("Rogue Lancer", "Action", "PEGI_16", "4.0", "PAY"),
]

# VR apps: (display name, category text, age code, star rating, price kind). A VR app of "Acción" is
# listed among the VR apps only.
VR_APPS = [
    ("Orbit Station VR", "Simulación", "PEGI_3", "4.5", "PAY"),
    ("Deep Reef VR", "Entretenimiento", "PEGI_3", "4.7", "FREE"),
    ("Saber Beat VR", "Acción", "PEGI_7", "4.8", "PAY"),
    ("Haunted Manor VR", "Aventura", "PEGI_16", "4.1", "FREE"),
    ("Coaster Rush VR", "Entretenimiento", "PEGI_7", "3.9", "FREE"),
    ("Space Walk VR", "Educativos", "PEGI_3", "4.6", "FREE"),
    ("Zen Garden VR", "Casual", "PEGI_3", "4.4", "PAY"),
    ("Sniper Ridge VR", "Acción", "PEGI_18", "4.2", "PAY"),
    ("Cinema Dome VR", "Entretenimiento", "PEGI_12", "4.0", "FREE"),
]

# Emulators: (display name, category text, age code, star rating, price kind).
EMULATORS = [
    ("RetroBox 8-bit", "Herramientas", "PEGI_3", "4.6", "FREE"),
    ("Handheld Classic Emu", "Herramientas", "PEGI_3", "4.3", "FREE"),
    ("SuperPad 16", "Herramientas", "PEGI_3", "4.7", "PAY"),
    ("PocketArcade", "Sala de juegos", "PEGI_3", "4.1", "FREE"),
    ("DiscStation Emu", "Herramientas", "PEGI_3", "4.4", "PAY"),
    ("N-Cube Player", "Herramientas", "PEGI_3", "4.0", "FREE"),
    ("Vector Arcade", "Sala de juegos", "PEGI_3", "3.8", "FREE"),
    ("MultiCore Retro", "Herramientas", "PEGI_3", "4.8", "PAY"),
]

# Video tutorials: (title, fictional YouTube identifier, description without commas, search words[,
# kind]). The video link opens a YouTube search on the subject, so it leads somewhere real. Edge cases
# on purpose: a video without an identifier (the player is asked for the empty one) and a kind in
# lower case (listed nowhere).
GAMEPAD_VIDEOS = [
    ("Pair a Bluetooth gamepad", "pS1mBtPair0", "Put the pad in pairing mode and pick it in the Bluetooth list", "pair bluetooth gamepad android"),
    ("Map buttons in any game", "pS2mMapBtn1", "Use a key mapper to bind touch controls to pad buttons", "map gamepad buttons android"),
    ("Fix stick drift", "pS3mDrift02", "Calibrate the sticks and set a dead zone", "gamepad stick drift fix"),
    ("Wired pads over USB OTG", "pS4mOtgUsb3", "Connect a wired controller with an OTG adapter", "usb otg controller android"),
    ("Test every button", "pS5mTester4", "Check buttons and triggers before you play", "gamepad tester android"),
    ("Best phone clips", "pS6mClips05", "Mount the phone on the pad for long sessions", "phone clip gamepad review"),
    ("Clean your pad safely", "", "Wipe the sticks and buttons without opening the shell", "clean gamepad safely"),
    ("Charge pads overnight", "pS8mCharg07", "Why a slow charger keeps the battery healthy", "gamepad battery charging", "gamepad_video"),
]
EMULATOR_VIDEOS = [
    ("Set up a retro emulator", "eM1mSetup06", "Install the emulator and point it at your own game files", "retro emulator setup android"),
    ("Save states explained", "eM2mSaves07", "Save anywhere and load back in a second", "emulator save states tutorial"),
    ("Shaders for a CRT look", "eM3mCrtSh08", "Scanlines and curvature for the classic feel", "emulator crt shader android"),
    ("Controller profiles", "eM4mProfi09", "One button layout per system", "emulator controller profiles"),
    ("Speed up slow games", "eM5mSpeed10", "Frame skip and resolution settings that help", "emulator performance settings android"),
]

# Cross-promotion: display names. Edge cases on purpose: a game without "urlIcon" (its download fails
# and its loading indicator stays) and a member the format does not name (ignored).
CROSS_PROMOTION = ["Neon Rift Runner", "Moss and Ember", "Cubeshift", "Turbo Drift League", "Kart Kingdom"]
CROSS_WITHOUT_ICON = "Kart Kingdom"


def slug(name):
    return re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_")


def catalogue_list(rows, kind, id_prefix, vr_flag):
    lines = []
    for number, (name, category, age, rating, price) in enumerate(rows, start=1):
        package = PACKAGE_PREFIX + slug(name).replace("_", "")
        flag = vr_flag
        fields = [f"{id_prefix}{number:03d}", name, package, STORE + package, f"icons/{slug(name)}.png", category, age,
                  rating, price, kind, flag]
        if name == "Jelly Jump":
            fields[10] = "true"  # lower case: neither "TRUE" nor "FALSE"
        if name == "Gamepad Tester Pro":
            fields.append("featured")  # a twelfth field, ignored
        for field in fields:
            assert "," not in field and "\t" not in field and "\n" not in field, field
        lines.append(",".join(fields))
    return "\n".join(lines)


def video_list(rows, kind, id_prefix):
    lines = []
    for number, (title, youtube_id, description, search, *own_kind) in enumerate(rows, start=1):
        link = "https://www.youtube.com/results?search_query=" + search.replace(" ", "+")
        fields = [f"{id_prefix}{number:02d}", title, link, youtube_id, f"icons/video_{slug(title)}.png", description,
                  own_kind[0] if own_kind else kind]
        for field in fields:
            assert "," not in field and "\t" not in field and "\n" not in field, field
        lines.append(",".join(fields))
    return "\n".join(lines)


def cross_promotion():
    items = [{"game": name, "urlIcon": f"icons/{slug(name)}.png",
              "urlPlayStore": STORE + PACKAGE_PREFIX + slug(name).replace("_", "")} for name in CROSS_PROMOTION]
    for item in items:
        if item["game"] == CROSS_WITHOUT_ICON:
            del item["urlIcon"]
    items[0]["rating"] = "4.6"
    return json.dumps({"crossItems": items}, ensure_ascii=False)


def document():
    entries = {
        "videosSonId": "1",
        "activarTiempoGenerico": 0,
        "activarBotonShop": 1,
        "monedasRewardShop": 200,
        "frecuenciaNivelesPremio": 10,
        "tiempoExtraComodin": 20,
        "maximoPreguntas": 500,
        "test": "sample catalogue",
        "publicidad_test": 1,
        "minimoValorar": 3,
        "monedasRecompensaNivel": 100,
        "recompensaComodinQuitarUno": 3,
        "recompensaComodinVer": 3,
        "recompensaComodinTiempo": 3,
        "precioComodinQuitar": 80,
        "precioCompodinTiempo": 50,
        "precioCompodinVer": 50,
        "precioCorazones": 150,
        "order": "games vr emulators videos",
        "cambiarOrden": 0,
        "TextDisclaimerEng": "The games listed here belong to their makers. padshelf only links to their store pages.",
        "TextDisclaimerSpain": "Los juegos de esta lista pertenecen a sus creadores. padshelf solo enlaza a sus páginas de la tienda.",
        "urlUpdate": STORE + "com.padshelf.app",
        "version": "0.1.0",
        "cross_promotion": cross_promotion(),
        "listaAppsNew": catalogue_list(GAMES, "JUEGO", "G", "FALSE"),
        "listaVrNew": catalogue_list(VR_APPS, "VR", "V", "TRUE"),
        "listaEmulatorsNew": catalogue_list(EMULATORS, "EMULATOR", "E", "FALSE"),
        "listaVideosGamepad": video_list(GAMEPAD_VIDEOS, "GAMEPAD_VIDEO", "VG"),
        "listaVideosEmulators": video_list(EMULATOR_VIDEOS, "EMULATOR_VIDEO", "VE"),
        "preguntasTxT": "",
        "preguntasTxtVivo": "",
    }
    return {"entries": entries}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sample", "config.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(document(), f, ensure_ascii=False, indent=2)
        f.write("\n")
    total = len(GAMES) + len(VR_APPS) + len(EMULATORS)
    print(f"wrote {out}: {total} catalogue records, {len(GAMEPAD_VIDEOS) + len(EMULATOR_VIDEOS)} videos")


if __name__ == "__main__":
    main()
