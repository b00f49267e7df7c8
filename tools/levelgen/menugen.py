#!/usr/bin/env python3
"""Writes the game-flow content: the main menu scene, the storage annex ("Annex") and the level
flow prefab every level places (pause button, pause window, level unlocks), and a scene
showing the overlay picture menu ("PictureMenu"). Rerun
`python3 tools/levelgen/menugen.py` (also after a scene is added to the build list: the test
rooms window lists them); the outputs are committed.

Menu windows are laid out for an 800 x 480 screen and scaled to the real one. Level i of the
level-selection window is element i; "UnlockLevel" + i in the stored preferences opens it."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelgen import ROOT, block, bulb, canvas, light, room, ui, write  # noqa: E402

SKIN = "skins/default.json"
TITLE_SKIN = "skins/title.json"
CLICK = "audio/ui_click.wav"
# The campaign in the order it is played, with the titles of the level list. Buttons load by
# name: a level not in the build list yet is one log line and the menu stays.
CAMPAIGN = [("Level", "The descent"), ("duct", "The ducts"), ("chasis", "The chassis"),
            ("Daycare", "The daycare"), ("SampleScene", "The last room")]
MENU_SCENE = "MainMenu"


def build_list():
    with open(os.path.join(ROOT, "project.json")) as f:
        return [s["name"] for s in json.load(f)["scenes"]]


def test_rooms():
    """Every scene of the build list that is neither a campaign level nor the main menu."""
    skip = {name for name, _ in CAMPAIGN} | {MENU_SCENE}
    return [name for name in build_list() if name not in skip]


def element(type, caption, pos, size, param=0.0, text="", locked=False, align="none", **extra):
    e = {"type": type, "caption": caption, "position": list(pos), "size": list(size), "parameterFloat": param,
         "globalAligment": align}
    if text:
        e["parameter"] = text
    if locked:
        e["locked"] = True
        e["lockImage"] = "textures/ui/lock_badge.png"
    e.update(extra)
    return e


def window(id, name, caption, size, elements, slide="move_from_bottom", enabled=True, extra=()):
    """A menu window on an object of its own, with the click it makes on every action."""
    return {"id": id, "name": name, "components": [
        {"type": "AudioSource", "clip": CLICK, "playOnStart": False, "volume": 0.8},
        {"type": "MenuWindow", "enabled": enabled, "caption": caption, "size": list(size),
         "globalAligment": "center_center", "startAnimation": slide, "animationSpeed": 30, "skin": SKIN,
         "interactionSound": CLICK, "Elements": elements}] + list(extra)}


def main_menu():
    W = 300  # button width inside a 340-wide window
    button = (W, 44)
    new_game = element("button_LoadLevel", "New game", (20, 70), button, text=CAMPAIGN[0][0])
    main = window("mainWindow", "Main window", "", (340, 430), [
        # The title in its own large type; the next element goes back to the menu's skin.
        element("label", "TETHRIX", (20, 2), (W, 40), skin=TITLE_SKIN),
        # Empty until the campaign is finished (StoredKeyCaption below).
        element("label", "", (20, 40), (W, 26), skin=SKIN),
        new_game,
        element("button_CloseGoTo", "Select level", (20, 128), button, 1),
        element("button_LoadLevel", "Settings", (20, 186), button, text="Settings"),  # the settings screen
        element("button_CloseGoTo", "Test rooms", (20, 244), button, 4),
        element("button_CloseGoTo", "Credits", (20, 302), button, 3),
        element("button_ExitGame", "Quit", (20, 360), button),
    ], extra=[{"type": "StoredKeyCaption", "element": 1, "key": "UnlockLevel%d" % len(CAMPAIGN),
               "caption": "The campaign is finished. Play it again?"}])
    entries = [element("button_LoadLevel", "%d   %s" % (i + 1, title), (20, 58 + 54 * i), button, text=scene,
                       locked=i > 0) for i, (scene, title) in enumerate(CAMPAIGN)]
    back_y = 58 + 54 * len(CAMPAIGN) + 10
    levels = window("levelWindow", "Level window", "Select level", (340, back_y + 60),
                    entries + [element("button_CloseGoTo", "Back", (20, back_y), button, 0)],
                    slide="move_from_right", extra=[{"type": "LevelComplete"}])
    settings = window("settingsWindow", "Settings window", "Settings", (440, 330), [
        element("slider_MouseSens", "Look sensitivity", (20, 58), (400, 36), 18),
        element("toggle_InvertMouse", "Invert look", (20, 106), (400, 36)),
        element("slider_masterVolume", "Volume", (20, 154), (400, 36), 18),
        element("toggle_Fullscreen", "Full screen", (20, 202), (400, 36)),
        element("button_CloseGoTo", "Back", (70, 264), button, 0),
    ], slide="move_from_right")
    credits = window("creditsWindow", "Credits window", "Credits", (440, 300), [
        element("label", "Tethrix: a descent with a grabbing device.", (20, 58), (400, 30)),
        element("label", "Levels, sounds and pictures are made", (20, 96), (400, 30)),
        element("label", "by the tools in the game's own folder.", (20, 126), (400, 30)),
        element("label", "Bullet, Recast/Detour, SDL2, OpenAL Soft,", (20, 164), (400, 30)),
        element("label", "Dear ImGui and SQLite carry it.", (20, 194), (400, 30)),
        element("button_CloseGoTo", "Back", (70, 238), button, 0),
    ], slide="move_from_left")
    objs = room("Hall", -3, 3, -2, 30, 0, 3.2, "concrete", "Concrete")
    objs += [
        block("PipeL", (-2.7, 2.8, 14), (0.2, 0.2, 32), "rust"),
        block("PipeR", (2.75, 2.6, 14), (0.14, 0.14, 32), "rust"),
        block("CrateA", (2.0, 0.5, 9), (1, 1, 1), "wood"),
        block("CrateB", (-2.0, 0.4, 14), (0.8, 0.8, 0.8), "wood"),
    ]
    objs.append(bulb("BulbNear", (-2.3, 2.7, 5), intensity=1.5, rng=6))
    objs.append(bulb("BulbFar", (-1.0, 2.8, 19), intensity=0.9, rng=6))
    objs.append(light("Emergency", (1.5, 2.2, 26), (0.2, 1.0, 0.45), 1.6, 6))
    objs.append({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0],
                                                                           "euler": [4, 0, 0]},
                 "components": [{"type": "Camera", "clearWith": "Background",
                                 "backgroundColor": [0.015, 0.018, 0.024, 1], "fieldOfView": 62},
                                {"type": "AudioListener"}]})
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.45,
         "playOnStart": True}]})
    objs += [main, levels, settings, credits, test_rooms_window()]
    objs.append({"id": "menu", "name": "Menu", "components": [
        {"type": "MenuManager",
         "windows": ["#mainWindow", "#levelWindow", "#settingsWindow", "#creditsWindow", "#testRoomsWindow"],
         "activeWindow": 0},
        {"type": "MainMenuController", "newGameSceneName": CAMPAIGN[0][0], "quickSaveSlotID": 0}]})
    return {"settings": {"ambient": [0.05, 0.055, 0.075], "fogColor": [0.015, 0.018, 0.024],
                         "fogDensity": 0.11, "sky": [0.015, 0.018, 0.024]},
            "objects": objs}


def test_rooms_window():
    """The demo scenes in three columns, loaded by name; past seven rows the window scrolls and
    "Back" follows the last row."""
    names = test_rooms()
    cols, w, h, gap, top, visible_rows = 3, 190, 38, 8, 58, 7
    rows = max(1, math.ceil(len(names) / cols))
    entries = [element("button_LoadLevel", name, (20 + (w + 10) * (i % cols), top + (h + gap) * (i // cols)),
                       (w, h), text=name) for i, name in enumerate(names)]
    back_y = top + (h + gap) * rows + 8
    width = 40 + cols * w + (cols - 1) * 10
    content = back_y + 44 + 16
    height = min(content, top + (h + gap) * visible_rows + 8 + 44 + 16)
    entries.append(element("button_CloseGoTo", "Back", ((width - 300) / 2, back_y), (300, 44), 0))
    extra = {"scrollViewSize": [width - 18, content]} if content > height else {}
    win = window("testRoomsWindow", "Test rooms window", "Test rooms", (width, height), entries, slide="move_from_left")
    win["components"][1].update(extra)
    return win


def level_flow():
    """Placed once in every level: the pause button (top middle; Escape and the phone's back
    button too), the pause window, and the unlock store the level's exit calls."""
    pause_button = ui("pauseButton", "PauseButton", [0.5, 1], (0, -90), (110, 110), (1, 1, 1, 0.75), [
        {"type": "Toggle", "isOn": False,
         "onValueChanged": [{"target": "#pauseButton/PauseMenu", "op": "OnToggleChanged"}]},
        {"type": "PauseMenu"}], sprite="textures/ui/pause.png")
    button = (300, 44)
    # Taller than the other windows, its rows lowered by half the growth: each keeps the place on
    # screen it had before "Settings" came (recordings click them there).
    pause_window = window("pauseWindow", "Pause window", "Paused", (340, 440), [
        element("button_SendMessage", "Resume", (20, 92), button, text="Resume"),
        element("button_SendMessage", "Restart level", (20, 146), button, text="Restart"),
        element("slider_MouseSens", "Look", (20, 204), button, 18),
        element("toggle_InvertMouse", "Invert look", (20, 252), button),
        element("button_SendMessage", "Settings", (20, 306), button, text="OpenSettings"),
        element("button_SendMessage", "Main menu", (20, 368), button, text="QuitToMenu"),
    ], slide="none", enabled=False, extra=[
        {"type": "PauseControls", "menuToggle": "#pauseButton/Toggle", "pauseWindow": "#pauseWindow/MenuWindow",
         "loader": "#flow/SceneAndURLLoader", "menuScene": "MainMenu"},
        # The settings screen's panel over the paused level, in place of this window.
        {"type": "SettingsOverlay", "overlay": "#settingsOverlay", "pauseWindow": "#pauseWindow/MenuWindow",
         "pauseToggle": "#pauseButton/Toggle"}])
    settings = {"prefab": "prefabs/settings_panel.json", "id": "settingsOverlay", "active": False, "overrides": {
        "#play": {"active": False},
        # Save and Back close up where Play was.
        "#save/RectTransform": {"anchoredPosition": [-130, 70]},
        "#back/RectTransform": {"anchoredPosition": [130, 70]},
        "#back/Button": {"onClick": [{"target": "#pauseWindow/SettingsOverlay", "op": "CloseSettings"}]}}}
    # The manager only scales the window to the screen; PauseControls opens and closes it.
    return {"id": "flow", "name": "LevelFlow", "components": [
        {"type": "SceneAndURLLoader"}, {"type": "LevelComplete"},
        {"type": "MenuManager", "windows": ["#pauseWindow"], "activeWindow": -1}],
        "children": [canvas("pauseCanvas", "PauseCanvas", [pause_button], order=5), pause_window, settings]}


def annex():
    """A test room: a storage annex, dark between two lamps, with the way out to the menu at its end."""
    objs = room("Annex", -3, 3, -3, 24, 0, 3.2, "tile", "Concrete")
    objs += [
        block("ShelfA", (-2.4, 1.0, 5), (0.6, 2.0, 3), "wood"),
        block("ShelfB", (2.4, 1.0, 11), (0.6, 2.0, 4), "wood"),
        block("Crate1", (1.0, 0.5, 8), (1, 1, 1), "wood"),
        block("Crate2", (-0.8, 0.5, 15), (1, 1, 1), "wood"),
        block("Crate3", (-0.8, 1.5, 15.2), (1, 1, 1), "wood"),
        block("Barrier", (1.2, 0.6, 18), (3.6, 1.2, 0.3), "rust"),
        block("ExitSign", (0, 2.7, 23.85), (1.2, 0.3, 0.05), "emergency", collider=False),
    ]
    objs.append(bulb("LampStart", (0, 2.9, 0), intensity=2.0, rng=7))
    objs.append(bulb("LampMid", (0, 2.9, 12), intensity=1.3, rng=6))
    objs.append(light("ExitGreen", (0, 2.4, 22.5), (0.2, 1.0, 0.45), 2.0, 6))
    objs.append({"name": "WayOut", "transform": {"position": [0, 1.2, 22.5]}, "components": [
        {"type": "BoxCollider", "trigger": True, "size": [5.5, 2.4, 1.5]},
        {"type": "Changeecenedemo", "nombreDeEscenaDestino": "MainMenu"}]})
    objs.append({"prefab": "prefabs/player.json", "transform": {"position": [0, 0, -1.5]}})
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.5,
         "playOnStart": True}]})
    objs.append({"name": "Breathing", "transform": {"position": [-2.5, 1.4, 16]}, "components": [
        {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True, "volume": 1.0,
         "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 12, "playOnStart": True}]})
    objs.append({"prefab": "prefabs/level_flow.json"})
    return {"settings": {"ambient": [0.05, 0.055, 0.075], "fogColor": [0.02, 0.022, 0.03], "fogDensity": 0.09,
                         "sky": [0.02, 0.022, 0.03]},
            "objects": objs}


def picture_menu():
    """The overlay picture menu on its own: two pages of buttons framed by a titled box, an
    icon beside each button, a preview above them, fading in."""
    n = 6
    labels = ["Play the descent", "Graphics", "Quit", "Low quality", "High quality", "Back"]
    pages = [0, 0, 0, 1, 1, 1]
    actions = ["ChangeLevel", "ChangePage", "ExitApplication", "ChangeQuality", "ChangeQuality", "ChangePage"]
    # Pictures belong to no page: only page one's buttons get one.
    icons = ["textures/ui/door.png", "textures/ui/bulb.png", "textures/ui/turn_left.png"]
    menu = {"type": "GUIThingsMenu", "guiSkin": SKIN, "ColorText": [0.95, 0.93, 0.88, 1], "Transparency": 1000,
            "UseStartAnimation": True, "speedAnimation": 25, "CurButtons": n, "labelsOfButtons": labels,
            "width": [320] * n, "height": [64] * n,
            # Page two's buttons sit in the same column below page one's; lift them into place.
            "PlusY": [0, 12, 12, -216, 12, 12], "UseCustomPlusPositions": [False, True, True, True, True, True],
            "opt": "Center", "btnDo": actions, "SceneNumbers": [build_list().index(CAMPAIGN[0][0]), 0, 0, 0, 0, 0],
            "changebtnpage": [0, 1, 0, 0, 0, 0], "qualitynum": [0, 0, 0, 2, 6, 0],
            "IsPlaySound": [True] * n, "PlaySound": [CLICK] * n, "startbtnpage": pages,
            "boxName": ["Tethrix", "Graphics"], "boxopt": "AboveTheAllComponents",
            "TextureCount": 3, "Textures": icons, "WidthTexture": [56] * 3, "HeightTexture": [56] * 3,
            "UseBoxBehind": [False] * 3, "NearButtonTextureNum": [1, 2, 3], "nearbtnplacement": ["Left"] * 3,
            "UsePreviewTexture": True, "previewtexture": "textures/concrete.png", "widthPreviewTexture": 160,
            "heightPreviewTexture": 90, "previewplacement": "AboveTheHighestButton"}
    objs = [{"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
             "components": [{"type": "Camera", "clearWith": "Background",
                             "backgroundColor": [0.015, 0.018, 0.024, 1]}, {"type": "AudioListener"}]},
            {"name": "Picture menu", "components": [menu]}]
    return {"settings": {"ambient": [0.05, 0.055, 0.075]}, "objects": objs}


if __name__ == "__main__":
    write("prefabs/level_flow.json", level_flow())
    write("scenes/main_menu.json", main_menu())
    write("scenes/annex.json", annex())
    write("scenes/picture_menu.json", picture_menu())
