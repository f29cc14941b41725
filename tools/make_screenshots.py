#!/usr/bin/env python3
"""Takes the README's pictures of the catalogue pop-up (docs/images/) with the runner's `screenshot`
command: the search with the on-screen keyboard, the large letter after a jump, and the discover
views (a first start on the sample catalogue that stars two entries, then a start on a copy of it
with two more games), headless; and the catalogue in three scripts (German, Russian, Japanese) in a
540 x 960 window and the landscape menu and catalogue in a 1920 x 1080 one, which need a display
(`Xvfb :1 &` and DISPLAY=:1 give one). Each run has a fresh data folder of its own.

Usage: tools/make_screenshots.py [--binary build/desktop/padshelf] [--no-window]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "docs", "images")
SAMPLE = os.path.join(ROOT, "assets", "sample")
POPUP = "/Canvas/popupAppGames"
ENTRIES = POPUP + "/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Vista/Juegos/EntradaCatalogo"

TO_CATALOGUE = """
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
"""

# The two games the later start brings (pictures borrowed from the sample's own).
ARRIVALS = [
    "G901,Amber Quest,com.padshelfsample.amberquest,"
    "https://play.google.com/store/apps/details?id=com.padshelfsample.amberquest,"
    "icons/lanterns_of_vel.png,Aventura,PEGI_7,4.7,PAY,JUEGO,FALSE",
    "G902,Aurora Drift,com.padshelfsample.auroradrift,"
    "https://play.google.com/store/apps/details?id=com.padshelfsample.auroradrift,"
    "icons/pixel_blaster_x.png,Acción,PEGI_7,4.8,FREE,JUEGO,FALSE",
]


def image(name):
    return os.path.join(IMAGES, name)


# The catalogue in a Latin, a Cyrillic and a CJK script, as a user sees it in the window.
SCRIPTS = [("German", "catalogue-german.png"), ("Russian", "catalogue-russian.png"),
           ("Japanese", "catalogue-japanese.png")]


def run(binary, work, data, script, config=None, language="English", window=False, size="540x960"):
    path = os.path.join(work, "script.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    shown = ["--size", size] if window else ["--headless"]
    command = [binary, *shown, "--online", "--language", language, "--data-dir", data, "--script", path]
    if config:
        command += ["--config-url", "file://" + config]
    env = dict(os.environ)
    if window:
        env.setdefault("SDL_AUDIODRIVER", "dummy")
    done = subprocess.run(command, cwd=ROOT, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit(f"make_screenshots: the run failed:\n{script}\n{done.stdout[-2000:]}{done.stderr[-2000:]}")


def grown_sample(work):
    """A copy of the sample document with the two arrivals, beside a link to its pictures."""
    with open(os.path.join(SAMPLE, "config.json"), encoding="utf-8") as f:
        document = json.load(f)
    entries = document["entries"]
    entries["listaAppsNew"] = entries["listaAppsNew"].rstrip("\n") + "\n" + "\n".join(ARRIVALS)
    folder = os.path.join(work, "grown")
    os.makedirs(folder)
    os.symlink(os.path.join(SAMPLE, "icons"), os.path.join(folder, "icons"))
    path = os.path.join(folder, "config.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, ensure_ascii=False, indent=2)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "desktop", "padshelf"))
    parser.add_argument("--no-window", action="store_true",
                        help="leave out the pictures taken in a window")
    args = parser.parse_args()
    if not args.no_window and not os.environ.get("DISPLAY"):
        sys.exit("make_screenshots: the pictures in three scripts are taken in a window, and DISPLAY is not "
                 "set; start an X server (Xvfb :1 &, DISPLAY=:1) or pass --no-window")
    binary = os.path.abspath(args.binary)
    with tempfile.TemporaryDirectory(prefix="padshelf-shots-") as work:
        def data(name):
            return os.path.join(work, name)

        run(binary, work, data("search"), TO_CATALOGUE + f"""
press {POPUP}/popupAppGamesHeader/SearchButton
frames 2
type "ra"
frames 2
expect text {POPUP}/popupAppGamesHeader/SearchBar/Count "3 / 45"
screenshot {image("search-keyboard.png")}
""")
        run(binary, work, data("jump"), TO_CATALOGUE + f"""
key rb
key rb
expect text {POPUP}/popupAppGamesContent/Search/LetterBadge/Letter "C"
screenshot {image("jump-to-letter.png")}
""")
        # Beat Drummer and Bubble Garden, second and fourth in A-Z, starred on the first start.
        run(binary, work, data("discover"), TO_CATALOGUE + f"""
press {ENTRIES}[1]/Contenido/Star
press {ENTRIES}[3]/Contenido/Star
frames 2
""")
        run(binary, work, data("discover"), f"""
until shown /Canvas/pantallaMenu 20
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
expect shown {ENTRIES}[1]/Contenido/NewBadge
screenshot {image("discover_new.png")}
press {POPUP}/popupAppGamesContent/Vistas/VistaFavoritos
wait 2
expect count AppGame 2
screenshot {image("discover_favourites.png")}
""", config=grown_sample(work))
        if not args.no_window:
            for language, name in SCRIPTS:
                run(binary, work, data("script-" + language), TO_CATALOGUE + f"""
until shown {ENTRIES}[3] 10
wait 1
screenshot {image(name)}
""", language=language, window=True)
            # The landscape layout on a television's screen, in a window of its size.
            run(binary, work, data("landscape"), f"""
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
wait 1
# A touch of the pad shows its focus and the help bar; down and back up stays on the catalogue.
key down
key up
wait 0.5
screenshot {image("landscape-menu.png")}
key a
until shown {ENTRIES}[7] 10
wait 4
screenshot {image("landscape-catalogue.png")}
""", window=True, size="1920x1080")
    print("wrote " + ", ".join(sorted(n for n in os.listdir(IMAGES) if n.endswith(".png"))))


if __name__ == "__main__":
    main()
