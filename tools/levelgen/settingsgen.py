#!/usr/bin/env python3
"""Writes the settings screen: content/prefabs/settings_panel.json, a panel of quality,
resolution, full screen and volume controls, the four quality presets, the touch layout editor,
Save, Play and Back (the pause window of every level shows the same prefab over the level), and
content/scenes/settings.json, the store room behind that panel. The room stays in view so each
choice shows at once (shadows, resolution, post-processing, anti-aliasing); its ambient hum
plays through the main mixer, so the volume slider is heard.
Rerun `python3 tools/levelgen/settingsgen.py` after changing it; the JSON it writes is committed.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
TEXT = "#e8e4dc"
ACCENT = "#dc7a2e"
FIELD = "#242933"


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "lowerAnchor": list(anchor), "upperAnchor": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "extraSize": list(size)}


def fill():
    return {"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "extraSize": [0, 0]}


def text(id, parent, words, size=30, align="Left", r=None):
    return {"id": id, "name": id, "parent": parent, "layer": "UI",
            "components": [r or fill(), {"type": "Text", "text": words, "fontSize": size, "alignment": align,
                                         "color": TEXT, "takesPointers": False}]}


def label(id, y, words):
    return text(id, "#panel", words, 30, "Left", rect((0, 1), (50, y), (260, 60), (0, 1)))


def dropdown(id, y, options, on_change):
    return [{"id": id, "name": id, "parent": "#panel", "layer": "UI",
             "components": [rect((0, 1), (310, y), (400, 60), (0, 1)), {"type": "Image", "color": FIELD},
                            {"type": "Dropdown", "options": options, "shownText": "#%sCaption/Text" % id,
                             "onValueChanged": [{"target": "#settings/Settings", "op": on_change}]}]},
            text(id + "Caption", "#" + id, options[0] if options else "", 28,
                 r={"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "pivot": [0.5, 0.5],
                    "anchoredPosition": [0, 0], "extraSize": [-40, 0]})]


def button(id, parent, anchor, pos, size, words, clicks, extra=()):
    return [{"id": id, "name": id, "parent": parent, "layer": "UI",
             "components": [rect(anchor, pos, size), {"type": "Image", "color": FIELD},
                            {"type": "Button", "onClick": clicks}] + list(extra)},
            text(id + "Label", "#" + id, words, 30, "Center")]


def ui(levels):
    objs = [{"id": "canvas", "name": "Canvas", "layer": "UI",
             "components": [{"type": "RectTransform"},
                            {"type": "Canvas", "drawOrder": 10, "referenceSize": [1920, 1080],
                             "matchHeight": 0.5}]},
            {"id": "panel", "name": "Settings panel", "parent": "#canvas", "layer": "UI",
             "components": [rect((0, 0.5), (40, 0), (760, 900), (0, 0.5)), {"type": "Image", "color": "#0f1116e6"}]},
            text("title", "#panel", "Settings", 44, "Center", rect((0.5, 1), (0, -24), (700, 70), (0.5, 1)))]
    objs.append(label("qualityLabel", -130, "Quality"))
    objs += dropdown("quality", -130, levels, "SetQuality")
    objs.append(label("resolutionLabel", -230, "Resolution"))
    objs += dropdown("resolution", -230, [], "SetResolution")
    objs.append(label("fullscreenLabel", -330, "Full screen"))
    objs += [{"id": "fullscreen", "name": "fullscreen", "parent": "#panel", "layer": "UI",
              "components": [rect((0, 1), (310, -330), (60, 60), (0, 1)), {"type": "Image", "color": FIELD},
                             {"type": "Toggle", "isOn": True, "graphic": "#check/Image",
                              "onValueChanged": [{"target": "#settings/Settings", "op": "SetFullscreen"}]}]},
             {"id": "check", "name": "check", "parent": "#fullscreen", "layer": "UI",
              "components": [rect((0.5, 0.5), (0, 0), (34, 34)), {"type": "Image", "color": ACCENT,
                                                                   "takesPointers": False}]}]
    objs.append(label("volumeLabel", -430, "Volume"))
    objs += [{"id": "volume", "name": "volume", "parent": "#panel", "layer": "UI",
              "components": [rect((0, 1), (310, -440), (400, 40), (0, 1)), {"type": "Image", "color": "#1b1f27"},
                             {"type": "Slider", "lowValue": -80, "highValue": 0, "value": 0,
                              "fillArea": "#volumeFill/RectTransform", "handleArea": "#volumeHandle/RectTransform",
                              "onValueChanged": [{"target": "#settings/Settings", "op": "SetVolume"}]}]},
             {"id": "volumeFill", "name": "volumeFill", "parent": "#volume", "layer": "UI",
              "components": [{"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "pivot": [0, 0.5],
                              "anchoredPosition": [0, 0], "extraSize": [0, 0]},
                             {"type": "Image", "color": ACCENT, "takesPointers": False}]},
             {"id": "volumeHandle", "name": "volumeHandle", "parent": "#volume", "layer": "UI",
              "components": [rect((1, 0.5), (0, 0), (44, 44)), {"type": "Image", "color": TEXT,
                                                                 "takesPointers": False}]}]
    objs.append(text("presetsLabel", "#panel", "Presets", 30, "Left",
                     rect((0, 1), (50, -530), (300, 50), (0, 1))))
    for i, (kind, words) in enumerate((("LOWEST", "Lowest"), ("Medium", "Medium"), ("HIGH", "High"),
                                       ("ULTRA", "Ultra"))):
        id = "preset" + kind.capitalize()
        objs += button(id, "#panel", (0, 1), (130 + i * 170, -630), (156, 80), words,
                       [{"target": "#%s/%s" % (id, kind), "op": "SetGraphicsToLow"},
                        # a preset also moves the quality list, so a save stores it
                        {"target": "#settings/Settings", "op": "ShowQuality"}],
                       [{"type": kind}])
    objs += button("touchLayout", "#panel", (0.5, 1), (0, -735), (660, 64), "Touch layout",
                   [{"target": "#settings/TouchLayoutEditor", "op": "Open"}])
    for i, (id, words, op) in enumerate((("save", "Save", "SaveSettings"), ("play", "Play", "PlayGame"),
                                         ("back", "Back", "BackToMenu"))):
        objs += button(id, "#panel", (0.5, 0), (-230 + i * 230, 70), (210, 90), words,
                       [{"target": "#settings/Settings", "op": op}])
    objs += toolbar()
    objs.append({"id": "settings", "name": "Settings", "components": [
        {"type": "Settings", "audioMixer": "audio/main.mixer.json", "resolutionDropdown": "#resolution/Dropdown",
         "qualityDropdown": "#quality/Dropdown", "volumeSlider": "#volume/Slider",
         "fullscreenToggle": "#fullscreen/Toggle", "menuScene": "MainMenu"}]})
    return objs


def toolbar():
    """What the touch layout editor shows above the rig's controls: a hint, Reset, the
    left-handed toggle and Done. Hidden until the editor opens."""
    objs = [{"id": "touchToolbar", "name": "Touch layout toolbar", "layer": "UI", "active": False,
             "components": [{"type": "RectTransform"},
                            {"type": "Canvas", "drawOrder": 40, "referenceSize": [1920, 1080],
                             "matchHeight": 0.5, "fitSafeArea": True}]},
            text("touchHint", "#touchToolbar", "Drag a control to move it; drag its corner or pinch to resize it",
                 28, "Center", rect((0.5, 1), (0, -20), (1500, 50), (0.5, 1)))]
    objs += button("touchReset", "#touchToolbar", (0.5, 1), (-430, -125), (260, 80), "Reset",
                   [{"target": "#settings/TouchLayoutEditor", "op": "Reset"}])
    objs += [{"id": "leftHanded", "name": "leftHanded", "parent": "#touchToolbar", "layer": "UI",
              "components": [rect((0.5, 1), (0, -125), (380, 80)), {"type": "Image", "color": FIELD},
                             {"type": "Toggle", "isOn": False, "graphic": "#leftHandedCheck/Image",
                              "onValueChanged": [{"target": "#settings/TouchLayoutEditor", "op": "SetLeftHanded"}]}]},
             {"id": "leftHandedBox", "name": "leftHandedBox", "parent": "#leftHanded", "layer": "UI",
              "components": [rect((0, 0.5), (50, 0), (50, 50)), {"type": "Image", "color": "#1b1f27",
                                                                  "takesPointers": False}]},
             {"id": "leftHandedCheck", "name": "leftHandedCheck", "parent": "#leftHandedBox", "layer": "UI",
              "components": [rect((0.5, 0.5), (0, 0), (30, 30)), {"type": "Image", "color": ACCENT,
                                                                   "takesPointers": False}]},
             text("leftHandedLabel", "#leftHanded", "Left-handed", 30, "Left",
                  rect((0, 0.5), (95, 0), (270, 60), (0, 0.5)))]
    objs += button("touchDone", "#touchToolbar", (0.5, 1), (430, -125), (260, 80), "Done",
                   [{"target": "#settings/TouchLayoutEditor", "op": "Close"}])
    return objs


def nest(objs):
    """The flat list (each naming its parent) as one tree under its first object."""
    by_id = {o["id"]: o for o in objs if "id" in o}
    roots = []
    for o in objs:
        parent = o.pop("parent", None)
        if parent:
            by_id[parent[1:]].setdefault("children", []).append(o)
        else:
            roots.append(o)
    return roots


def panel(levels):
    """The prefab: the Settings object holding both canvases."""
    objs = ui(levels)
    settings = next(o for o in objs if o.get("id") == "settings")
    objs.remove(settings)
    settings["components"].append(
        {"type": "TouchLayoutEditor", "rigPrefab": "prefabs/player.json", "canvasId": "touchCanvas",
         "hideWhileEditing": "#canvas", "toolbar": "#touchToolbar", "leftHandedToggle": "#leftHanded/Toggle",
         "drawOrder": 30})
    settings["children"] = nest(objs)
    return settings


def backdrop():
    """The store room of the Room scene, seen from its far corner."""
    with open(os.path.join(ROOT, "scenes", "room.json")) as f:
        room = json.load(f)
    keep = [o for o in room["objects"] if o.get("static") or any(
        c["type"] == "Light" for c in o.get("components", []))]
    keep.append({"id": "camera", "name": "Main Camera", "tag": "MainCamera",
                 "transform": {"position": [2.6, 1.7, -5.2], "euler": [8, -28, 0]},
                 "components": [{"type": "Camera", "fieldOfView": 60, "farPlane": 60},
                                {"type": "PostProcessing"}, {"type": "AudioListener"}]})
    keep.append({"id": "hum", "name": "Hum", "transform": {"position": [0, 2, 0]},
                 "components": [{"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True,
                                 "volume": 0.6}]})
    return keep, room.get("settings", {})


def write(rel, data):
    path = os.path.join(ROOT, rel)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", os.path.abspath(path))


def main():
    with open(os.path.join(ROOT, "project.json")) as f:
        levels = [l["name"] for l in json.load(f)["quality"]["levels"]]
    write("prefabs/settings_panel.json", panel(levels))
    objs, look = backdrop()
    write("scenes/settings.json", {"settings": look, "objects": objs + [{"prefab": "prefabs/settings_panel.json"}]})


if __name__ == "__main__":
    main()
