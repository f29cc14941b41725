#!/usr/bin/env python3
"""Writes the video pop-up and the more-games pop-up's own parts: the video list template
(assets/prefabs/ListaVideos.json), the video entry (EntradaVideo.json), the more-games entry
(EntradaMoreGames.json), and in assets/scenes/main.json the video pop-up's content, the more-games
strip with its offline list, and the video player bridge's object. Everything else in the scene stays
as it is. Run tools/apply_translations.py afterwards for the labels' twenty translations.

Usage: tools/make_list_popups.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_more_games_art import OFFLINE_GAMES, file_name  # noqa: E402
from scene_parts import FILL, WHITE, button, call, comp, label, obj, rect, write  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GREY, ORANGE = "#A9B4D0", "#FFB23E"
PLACEHOLDER_KEY = "PadshelfDesktopPlayerKey000000000000000"
STORE = "https://play.google.com/store/apps/details?id=com.padshelf."


def vertical_list(top, content_path, name, cell, spacing, builder):
    """A masked vertical scroll view ("Vista") whose content is one column of a grid with its builder."""
    return obj("Vista", rect((0, 0), (1, 1), (0, -top // 2), (0, -top)), [
        comp("RectMask2D"),
        comp("ScrollRect", content=content_path, horizontal=False, vertical=True, movementType="Clamped",
             scrollSensitivity=40),
    ], [obj(name, rect((0.5, 1), (0.5, 1), size=(cell[0], 0), pivot=(0.5, 1)), [
        comp("GridLayoutGroup", cellSize=list(cell), spacing=[0, spacing], childAlignment="UpperCenter",
             constraint="FixedColumnCount", constraintCount=1),
        builder,
    ])])


def shell(operation, arg=None):
    return call("/App", "IniciandoApp", operation, arg)


# ---- the video entry ----

def video_entry():
    p = "/EntradaVideo"
    c = p + "/Contenido"
    return obj("EntradaVideo", rect((0.5, 1), (0.5, 1), size=(500, 120), pivot=(0.5, 1)), [
        comp("Image", sprite="card", type="Sliced"),
        comp("Button", targetGraphic={"path": p, "type": "Image"},
             onClick=[call(p, "JPT_AbrirYoutube", "AbrirYoutube")]),
        comp("JPT_AbrirYoutube", esVideoDirectoId=True, muestraAnuncioAntes=False, objetosOcultar=[c],
             objetoLoading=c + "/Cargando", iconImage={"path": c + "/Miniatura", "type": "RawImage"},
             nameText={"path": c + "/Titulo", "type": "Text"},
             infoVideoText={"path": c + "/Descripcion", "type": "Text"},
             tipoText={"path": c + "/Tipo", "type": "Text"}),
    ], [obj("Contenido", FILL, children=[
        obj("Miniatura", rect((0, 0.5), (0, 0.5), (12, 0), (160, 90), (0, 0.5)),
            [comp("RawImage", texture="catalogue_icon_placeholder", raycastTarget=False)]),
        obj("Cargando", rect((0, 0.5), (0, 0.5), (72, 0), (40, 40), (0, 0.5)),
            [comp("Image", sprite="catalogue_spinner", raycastTarget=False, preserveAspect=True)]),
        label("Titulo", "", rect((0, 1), (1, 1), (184, -10), (-196, 32), (0, 1)), 20, WHITE, "MiddleLeft", True,
              translated=False),
        label("Descripcion", "", rect((0, 1), (1, 1), (184, -44), (-196, 44), (0, 1)), 15, GREY, "UpperLeft",
              translated=False, best=False),
        label("Tipo", "", rect((0, 0), (1, 0), (184, 8), (-196, 22), (0, 0)), 13, ORANGE, "MiddleLeft",
              translated=False, best=False),
    ], active=False)])


# ---- the video list template ----

def video_list():
    p = "/ListaVideos"
    builder = p + "/Vista/Videos"

    def reward_filter(name, x, text, kind, action, video_icon):
        path = f"{p}/Filtros/{name}"
        children = []
        reward = {"tipoReward": kind, "iconoReward": None,
                  "AccionBotonDesbloqueado": [call(builder, "VideoBuilder", action)]}
        if video_icon:
            reward["iconoReward"] = path + "/Video"
            children.append(obj("Video", rect((1, 1), (1, 1), (6, 6), (26, 26), (1, 1)),
                                [comp("Image", sprite="icon_video_reward", raycastTarget=False,
                                      preserveAspect=True)]))
        # The text keeps off the chip's edges and clear of the video badge in the top right corner.
        text_rect = rect((0, 0), (1, 1), (-9, 0), (-34, 0))
        if not video_icon:
            text_rect = rect((0, 0), (1, 1), size=(-16, 0))
        children.append(label("Label", text, text_rect, 18, bold=True))
        return button(path, name, rect((0, 0.5), (0, 0.5), (x, 0), (150, 48), (0, 0.5)),
                      [call(path, "BotonReward", "CompruebaBoton")], extra=[comp("BotonReward", **reward)],
                      children=children)

    return obj("ListaVideos", FILL, children=[
        obj("Filtros", rect((0, 1), (1, 1), size=(0, 64), pivot=(0.5, 1)), children=[
            reward_filter("FiltroOrden", 16, "Sort A-Z", "UNA_VEZ", "OrdenarPorNombreAZ", False),
            reward_filter("FiltroBaraja", 176, "Shuffle", "MUCHAS", "BarajaBotones", True),
            obj("Contador", rect((1, 0.5), (1, 0.5), (-16, 8), (100, 32), (1, 0.5)),
                [comp("Text", text="0", color=ORANGE, font="Noto Sans", fontSize=22, alignment="MiddleRight",
                      fontStyle="Bold")]),
            # What the number counts, under it.
            label("ContadorTexto", "in total", rect((1, 0.5), (1, 0.5), (-16, -18), (120, 20), (1, 0.5)), 14, GREY,
                  align="MiddleRight", best=False),
        ]),
        vertical_list(72, builder, "Videos", (500, 120), 12,
            comp("VideoBuilder", filtroVideo="GAMEPAD_VIDEO", ordenTipo="NOMBRE_AZ",
                 buttonPlantilla={"prefab": "EntradaVideo"},
                 botonesFiltro=[{"path": f"{p}/Filtros/FiltroOrden", "type": "Button"},
                                {"path": f"{p}/Filtros/FiltroBaraja", "type": "Button"}],
                 contentMoreGames={"path": builder, "type": "VideoBuilder"}, scrollRectPadre=p + "/Vista",
                 panelLoading=p + "/PanelCargando", tiempoLoading=1.5, desactivarLista=False,
                 textNumeroMoreGames={"path": p + "/Filtros/Contador", "type": "Text"})),
        obj("PanelCargando", rect((0, 0), (1, 1), (0, -36), (0, -72)), [comp("Image", sprite="solid", color="#0B1430")],
            [obj("Rueda", rect((0.5, 0.5), (0.5, 0.5), (0, 40), (72, 72)),
                 [comp("Image", sprite="catalogue_spinner", raycastTarget=False, preserveAspect=True)]),
             label("Texto", "Loading...", rect((0.5, 0.5), (0.5, 0.5), (0, -30), (420, 40)), 22, GREY, best=False)]),
        # Shown once the build made no entry (the pop-up's VideoEmptyPanel): why, and what to do.
        obj("PanelVacio", rect((0, 0), (1, 1), (0, -36), (0, -72)), active=False, children=[
             obj("Icono", rect((0.5, 0.5), (0.5, 0.5), (0, 70), (96, 96)),
                 [comp("Image", sprite="icon_videos", color=GREY, raycastTarget=False, preserveAspect=True)]),
             label("Texto", "No videos to show", rect((0.5, 0.5), (0.5, 0.5), (0, -10), (440, 40)), 22, WHITE,
                   bold=True),
             label("Reason", "Check your connection, then open the list again.",
                   rect((0.5, 0.5), (0.5, 0.5), (0, -64), (440, 60)), 18, GREY)]),
    ])


# ---- the more-games entry (strip and offline list) ----

def more_games_entry():
    p = "/EntradaMoreGames"
    t = p + "/Tarjeta"
    return obj("EntradaMoreGames", rect((0, 1), (0, 1), size=(120, 150), pivot=(0.5, 0.5)), [
        comp("MoreGames", objetosOcultar=[t + "/Nombre"], objetoLoading=t + "/Cargando",
             IconImage={"path": t + "/Icono", "type": "RawImage"}, nameText={"path": t + "/Nombre", "type": "Text"}),
        comp("ScrollActivateElement", objetosOcultar=[t], verPosition=False),
    ], [obj("Tarjeta", rect((0, 0), (1, 1), size=(-8, -8)), [
        comp("Image", sprite="card", type="Sliced"),
        comp("Button", targetGraphic={"path": t, "type": "Image"}, onClick=[call(p, "MoreGames", "AbrirUrl")]),
    ], [
        obj("Icono", rect((0.5, 1), (0.5, 1), (0, -8), (80, 80), (0.5, 1)),
            [comp("RawImage", texture="catalogue_icon_placeholder", raycastTarget=False)]),
        obj("Cargando", rect((0.5, 1), (0.5, 1), (0, -28), (40, 40), (0.5, 1)),
            [comp("Image", sprite="catalogue_spinner", raycastTarget=False, preserveAspect=True)]),
        label("Nombre", "", rect((0, 0), (1, 0), (0, 6), (-12, 44), (0.5, 0)), 15, WHITE, bold=True, translated=False),
    ])])


# ---- the scene ----

def video_popup(old):
    p = "/Canvas/popupListaVideos"
    header = old["children"][0]
    back = header["children"][0]
    back["components"][1]["fields"]["onClick"] = [call(p, "VideoManager", "Reinicia"), shell("SuenaSonidoBoton"),
                                                  shell("PopupCierra", {"object": p})]
    content = p + "/popupListaVideosContent"

    def kind_button(name, x, text, command):
        return button(f"{content}/Tipos/{name}", name, rect((0.5, 0.5), (0.5, 0.5), (x, 0), (240, 52)),
                      [call(p, "VideoManager", "Reinicia"), call(p, "VideoManager", command),
                       call(p, "VideoManager", "InstanciaPlantilla")], children=[label("Label", text, FILL, 20, bold=True)])

    old["components"] = [old["components"][0], comp(
        "VideoManager", plantillaListVideos={"prefab": "ListaVideos"}, posPlantilla=content + "/ZonaLista/PosLista",
        tituloPop={"path": p + "/popupListaVideosHeader/popupListaVideosTitle", "type": "Text"}, pararMusica=False,
        musicaMenu=True, plantillaContenidoVideo={"prefab": "ContenidoVideos"}, filtroVideo="GAMEPAD_VIDEO",
        ordenTipo="NOMBRE_AZ"), comp("VideoEmptyPanel", commands={"path": p, "type": "VideoManager"},
                                      panel="PanelVacio")]
    old["children"] = [header, obj("popupListaVideosContent", rect((0, 0), (1, 1), (0, -55), (0, -110)), children=[
        obj("Tipos", rect((0, 1), (1, 1), (0, -10), (0, 60), (0.5, 1)), children=[
            kind_button("VideosGamepad", -126, "Gamepad videos", "CategoriaVideoGamepads"),
            kind_button("VideosEmulator", 126, "Emulator videos", "CategoriaVideoEmulators"),
        ]),
        obj("ZonaLista", rect((0, 0), (1, 1), (0, -40), (0, -80)), children=[obj("PosLista", FILL)]),
    ])]
    return old


def more_games_popup(old):
    p = "/Canvas/popupMoreGames"
    content = p + "/popupMoreGamesContent"
    tira = content + "/Tira"
    offline = content + "/PanelOffline"
    offline_builder = offline + "/Vista/Juegos"
    header, content_obj = old["children"][0], old["children"][1]
    zona = next(c for c in content_obj["children"] if c["name"] == "ZonaLista")
    zona["rect"] = rect((0, 0), (1, 1), (0, -110), (0, -220))

    strip = obj("Tira", rect((0, 1), (1, 1), (0, -6), (0, 208), (0.5, 1)), [
        comp("ScrollActivateManager", orientacion="HORIZONTAL", contenedorBotones=tira + "/Vista/Juegos"),
    ], [
        label("Titulo", "From the same maker", rect((0, 1), (1, 1), (16, 0), (-324, 36), (0, 1)), 20, WHITE,
              "MiddleLeft", True),
        button(tira + "/BotonOffline", "BotonOffline", rect((1, 1), (1, 1), (-12, 0), (160, 36), (1, 1)),
               [shell("PopupAbre", {"object": offline}),
                call(offline_builder, "MoreGamesBuilder", "CompruebaJuegosLocales"),
                shell("PopupCierra", {"object": tira + "/BotonOffline"}),
                shell("PopupAbre", {"object": tira + "/BotonOfflineVer"})],
               children=[label("Label", "Offline list", FILL, 16, bold=True)]),
        obj("BotonOfflineVer", rect((1, 1), (1, 1), (-12, 0), (160, 36), (1, 1)), [
            comp("Image", sprite="button_secondary", type="Sliced"),
            comp("Button", targetGraphic={"path": tira + "/BotonOfflineVer", "type": "Image"},
                 onClick=[shell("SuenaSonidoBoton"), shell("PopupAbre", {"object": offline})]),
        ], [label("Label", "Offline list", FILL, 16, bold=True)], active=False),
        obj("Vista", rect((0, 0), (1, 1), (0, -20), (-16, -40)), [
            comp("RectMask2D"),
            comp("ScrollRect", content=tira + "/Vista/Juegos", horizontal=True, vertical=False,
                 movementType="Clamped", scrollSensitivity=40),
        ], [obj("Juegos", rect((0, 0.5), (0, 0.5), size=(0, 160), pivot=(0, 0.5)), [
            comp("GridLayoutGroup", cellSize=[128, 160], spacing=[10, 0], childAlignment="MiddleLeft",
                 startAxis="Horizontal", constraint="FixedRowCount", constraintCount=1),
            comp("MoreGamesBuilder", contentMoreGames={"path": tira + "/Vista/Juegos", "type": "MoreGamesBuilder"},
                 textNumeroMoreGames={"path": tira + "/Contador", "type": "Text"}, scrollRectPadre=tira + "/Vista",
                 buttonPlantilla={"prefab": "EntradaMoreGames"}),
        ])]),
        obj("Contador", rect((1, 1), (1, 1), (-266, 0), (40, 36), (1, 1)),
            [comp("Text", text="0", color=ORANGE, font="Noto Sans", fontSize=20, alignment="MiddleRight",
                  fontStyle="Bold")]),
        # What the number counts, after it.
        label("ContadorTexto", "in total", rect((1, 1), (1, 1), (-176, 0), (84, 36), (1, 1)), 14, GREY,
              "MiddleLeft", best=False),
    ])

    games = [{"name": name, "url": STORE + "".join(c for c in name.lower() if c.isalnum()),
              "image": file_name(name)[:-4]} for name in OFFLINE_GAMES]
    panel = obj("PanelOffline", FILL, [comp("Image", sprite="solid", color="#0B1430"),
                                        comp("ScrollActivateManager", orientacion="VERTICAL",
                                             contenedorBotones=offline_builder)], [
        label("Titulo", "Offline list", rect((0, 1), (1, 1), (0, -8), (-140, 44), (0.5, 1)), 24, WHITE, bold=True),
        button(offline + "/Cerrar", "Cerrar", rect((1, 1), (1, 1), (-12, -8), (44, 44), (1, 1)),
               [shell("SuenaSonidoBoton"), shell("PopupCierra", {"object": offline})], sprite="button_round",
               children=[obj("Icon", rect((0, 0), (1, 1), size=(-20, -20)),
                             [comp("Image", sprite="icon_close", color=WHITE, raycastTarget=False,
                                   preserveAspect=True)])]),
        vertical_list(60, offline_builder, "Juegos", (220, 150), 0,
                      comp("MoreGamesBuilder", contentMoreGames={"path": offline_builder, "type": "MoreGamesBuilder"},
                           scrollRectPadre=offline + "/Vista", buttonPlantilla={"prefab": "EntradaMoreGames"},
                           notInternet=games)),
    ], active=False)
    content_obj["children"] = [strip, zona, panel]
    old["children"] = [header, content_obj]
    return old


def bridge():
    return obj("YoutubePlugin", None, [
        comp("YoutubePluginManager", youtubeDeveloperKey=PLACEHOLDER_KEY),
        comp("YoutubePlayerDemo", demoVideoList=["pS1mBtPair0", "pS2mMapBtn1", "eM1mSetup06"]),
    ])


def main():
    prefabs = os.path.join(ROOT, "assets", "prefabs")
    write(os.path.join(prefabs, "EntradaVideo.json"), {"root": video_entry()})
    write(os.path.join(prefabs, "ListaVideos.json"), {"root": video_list()})
    write(os.path.join(prefabs, "EntradaMoreGames.json"), {"root": more_games_entry()})

    scene_path = os.path.join(ROOT, "assets", "scenes", "main.json")
    with open(scene_path, encoding="utf-8") as f:
        scene = json.load(f)
    canvas = scene["objects"][0]
    for i, child in enumerate(canvas["children"]):
        if child["name"] == "popupListaVideos":
            canvas["children"][i] = video_popup(child)
        elif child["name"] == "popupMoreGames":
            canvas["children"][i] = more_games_popup(child)
    # The bridge keeps its place among the scene's objects (a new scene gets it at the end).
    names = [o["name"] for o in scene["objects"]]
    if "YoutubePlugin" in names:
        scene["objects"][names.index("YoutubePlugin")] = bridge()
    else:
        scene["objects"].append(bridge())
    # The menu's video button opens the pop-up with a fresh list of the last chosen kind.
    menu = next(c for c in canvas["children"] if c["name"] == "pantallaMenu")
    videos = next(c for c in menu["children"] if c["name"] == "MenuVideos")
    reward = next(c for c in videos["components"] if c["type"] == "BotonReward")
    popup = "/Canvas/popupListaVideos"
    actions = [a for a in reward["fields"]["AccionBotonDesbloqueado"] if a.get("component") != "VideoManager"]
    reward["fields"]["AccionBotonDesbloqueado"] = actions + [call(popup, "VideoManager", "Reinicia"),
                                                             call(popup, "VideoManager", "InstanciaPlantilla")]
    write(scene_path, scene)
    print("wrote the video and more-games pop-ups")


if __name__ == "__main__":
    main()
