# Renders a model for a look: a three-quarter view under a key and a rim light, the rest pose
# and a few frames of each action, put side by side in one contact sheet.
#   blender -b --factory-startup -P tools/models/render.py -- MODEL.glb OUT.png [SIZE]
import math
import os
import sys

import bpy
import numpy as np

# The bundled importer still uses an alias newer numpy removed.
if not hasattr(np, "bool"):
    np.bool = bool
from mathutils import Vector

args = sys.argv[sys.argv.index("--") + 1:]
src, out = args[0], args[1]
size = int(args[2]) if len(args) > 2 else 320

bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=src)
scene = bpy.context.scene
scene.render.engine = 'CYCLES'
scene.cycles.samples = 24
scene.cycles.use_denoising = False
scene.render.threads_mode = 'FIXED'
scene.render.threads = 4
scene.render.resolution_x = scene.render.resolution_y = size
scene.render.film_transparent = False
world = bpy.data.worlds.new("world")
world.use_nodes = True
world.node_tree.nodes["Background"].inputs[0].default_value = (0.05, 0.055, 0.07, 1)
scene.world = world

meshes = [o for o in scene.objects if o.type == 'MESH']
arm = next((o for o in scene.objects if o.type == 'ARMATURE'), None)


def file_nodes(path):
    import json
    import struct
    data = open(path, "rb").read()
    jlen = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + jlen]).get("nodes", [])


# The importer leaves animated props in their first clip's first pose; put every node back
# where the file places it (glTF Y-up to Blender Z-up).
prop_actions = {}
if arm is None:
    rest_nodes = {n.get("name"): n for n in file_nodes(src)}
    for o in scene.objects:
        if o.animation_data:
            for t in list(o.animation_data.nla_tracks):
                o.animation_data.nla_tracks.remove(t)
            o.animation_data.action = None
        n = rest_nodes.get(o.name)
        if n:
            t = n.get("translation", [0, 0, 0])
            q = n.get("rotation", [0, 0, 0, 1])
            o.location = (t[0], -t[2], t[1])
            o.rotation_mode = 'QUATERNION'
            o.rotation_quaternion = (q[3], q[0], -q[2], q[1])
            sc = n.get("scale", [1, 1, 1])
            o.scale = (sc[0], sc[2], sc[1])
    for a in bpy.data.actions:
        clip = a.name.rsplit("_", 1)[0]
        for o in scene.objects:
            if a.name == f"{clip}_{o.name}":
                prop_actions.setdefault(clip, []).append((o, a))


def bounds():
    lo = Vector((1e9, 1e9, 1e9))
    hi = -lo
    dg = bpy.context.evaluated_depsgraph_get()
    for o in meshes:
        ev = o.evaluated_get(dg)
        for v in ev.to_mesh().vertices:
            p = ev.matrix_world @ v.co
            lo = Vector(map(min, lo, p))
            hi = Vector(map(max, hi, p))
        ev.to_mesh_clear()
    return lo, hi


lo, hi = bounds()
centre = (lo + hi) / 2
radius = max((hi - lo).length / 2, 0.05)
cam_data = bpy.data.cameras.new("cam")
cam_data.lens = 50
cam = bpy.data.objects.new("cam", cam_data)
scene.collection.objects.link(cam)
scene.camera = cam
# Front is -Y in Blender after import; look from front-left, a little above.
d = Vector((0.75, -1.0, 0.45)).normalized() * radius * 2.6
cam.location = centre + d
cam.rotation_euler = (-d).to_track_quat('-Z', 'Y').to_euler()
cam_data.clip_end = radius * 20
for name, loc, energy in (("key", (1.0, -1.2, 1.5), 120), ("rim", (-1.2, 1.0, 1.0), 80)):
    ld = bpy.data.lights.new(name, 'AREA')
    ld.size = radius * 2
    ld.energy = energy * radius * radius
    lo_ = bpy.data.objects.new(name, ld)
    lo_.location = centre + Vector(loc) * radius * 2.5
    lo_.rotation_euler = (-Vector(loc)).to_track_quat('-Z', 'Y').to_euler()
    scene.collection.objects.link(lo_)
floor = bpy.data.meshes.new("floor")
floor.from_pydata([(-50, -50, lo.z), (50, -50, lo.z), (50, 50, lo.z), (-50, 50, lo.z)], [], [(0, 1, 2, 3)])
scene.collection.objects.link(bpy.data.objects.new("floor", floor))

# One row per action (four moments of it), the rest pose first.
cols = 4
shots = [("rest", None, 0)]
actions = sorted(bpy.data.actions, key=lambda a: a.name) if arm else []
if arm:
    arm.animation_data_create()
    for t in list(arm.animation_data.nla_tracks):
        arm.animation_data.nla_tracks.remove(t)
for act in actions:
    a, b = act.frame_range
    for k in range(cols):
        shots.append((act.name, act, int(round(a + (b - a) * (0.1 + 0.8 * k / (cols - 1))))))
print("render: rows: rest, " + ", ".join(a.name for a in actions))

# A prop's clips: the last moment of each (a door fully open).
for clip in sorted(prop_actions):
    end = max(a.frame_range[1] for _, a in prop_actions[clip])
    shots.append((clip, clip, int(end)))

tiles = []
for label, track, frame in shots:
    if arm is None:
        for o, a in (x for v in prop_actions.values() for x in v):
            o.animation_data_create()
            o.animation_data.action = a if track == label and (o, a) in prop_actions.get(label, []) else None

    if arm:
        for pb in arm.pose.bones:
            pb.matrix_basis.identity()
        arm.animation_data.action = track
    scene.frame_set(frame)
    scene.render.filepath = out + ".tile.png"
    bpy.ops.render.render(write_still=True)
    img = bpy.data.images.load(scene.render.filepath)
    px = np.array(img.pixels[:], dtype=np.float32).reshape(size, size, 4)
    tiles.append(px)
    bpy.data.images.remove(img)
    print(f"render: {label} frame {frame}")

if arm is None:
    cols = len(tiles)
rows = 1 + (len(tiles) - 1) // cols
sheet = np.zeros((rows * size, cols * size, 4), dtype=np.float32)
for i, t in enumerate(tiles):
    r, cidx = (0, i) if arm is None else ((0, 0) if i == 0 else divmod(i - 1 + cols, cols))
    sheet[(rows - 1 - r) * size:(rows - r) * size, cidx * size:(cidx + 1) * size] = t
os.remove(out + ".tile.png")
img = bpy.data.images.new("sheet", cols * size, rows * size, alpha=True)
img.pixels = sheet.ravel()
img.filepath_raw = out
img.file_format = 'PNG'
img.save()
print(f"render: wrote {out} ({len(tiles)} shots)")
