# Shared helpers for the model scripts. Each script builds one model in an empty scene and
# exports it as a binary glTF into content/models/. Everything here is deterministic: no
# random numbers without a fixed seed, no operators whose result depends on the view.
#
# Blender works in +Z up with a model's front facing -Y; the glTF exporter (Y-up) turns that
# into +Y up with the front facing +Z. Bone names ending in .L sit on the model's own left
# (+X in Blender and in the file).
import math
import os
import sys

import bmesh
import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

FPS = 30
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def reset():
    """Empty scene at our frame rate, metres."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.unit_settings.system = 'METRIC'
    scene.unit_settings.scale_length = 1.0
    return scene


# --- materials ---------------------------------------------------------------------------

def material(name, color, roughness=0.8, metallic=0.0, emission=None, strength=1.0):
    """A base colour + roughness material; emission gives glowing eyes, bulbs and signals."""
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*color, 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if emission is not None:
        bsdf.inputs["Emission"].default_value = (*emission, 1.0)
        bsdf.inputs["Emission Strength"].default_value = strength
    mat.diffuse_color = (*color, 1.0)
    return mat


# --- meshes ------------------------------------------------------------------------------

def _finish(obj, mat=None, smooth=True, angle=40):
    if mat is not None:
        obj.data.materials.append(mat)
    for p in obj.data.polygons:
        p.use_smooth = smooth
    obj.data.use_auto_smooth = True
    obj.data.auto_smooth_angle = math.radians(angle)
    return obj


def _link(name, mesh):
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def box(name, size, loc=(0, 0, 0), mat=None, bevel=0.0, segments=2, rot=(0, 0, 0)):
    """An axis-aligned box of full size (x, y, z) centred on loc, optionally bevelled."""
    bm = bmesh.new()
    bm.loops.layers.uv.new("UVMap")
    bmesh.ops.create_cube(bm, size=1.0, calc_uvs=True)
    bmesh.ops.scale(bm, vec=Vector(size), verts=bm.verts)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = _link(name, mesh)
    obj.location = loc
    obj.rotation_euler = [math.radians(a) for a in rot]
    if bevel > 0:
        bevel_mod(obj, bevel, segments)
    return _finish(obj, mat)


def cylinder(name, radius, depth, loc=(0, 0, 0), mat=None, verts=16, rot=(0, 0, 0), bevel=0.0,
             radius2=None, cap=True):
    """A cylinder (or cone with radius2) along Z, centred on loc before rotation."""
    bm = bmesh.new()
    bm.loops.layers.uv.new("UVMap")
    bmesh.ops.create_cone(bm, cap_ends=cap, cap_tris=False, segments=verts, radius1=radius,
                          radius2=radius if radius2 is None else radius2, depth=depth,
                          calc_uvs=True)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = _link(name, mesh)
    obj.location = loc
    obj.rotation_euler = [math.radians(a) for a in rot]
    if bevel > 0:
        bevel_mod(obj, bevel, 2)
    return _finish(obj, mat, angle=50)


def sphere(name, radius, loc=(0, 0, 0), mat=None, segments=16, rings=8, scale=(1, 1, 1)):
    bm = bmesh.new()
    bm.loops.layers.uv.new("UVMap")
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=radius,
                              calc_uvs=True)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = _link(name, mesh)
    obj.location = loc
    obj.scale = scale
    return _finish(obj, mat, angle=80)


def torus(name, major, minor, loc=(0, 0, 0), mat=None, rot=(0, 0, 0), seg=24, ring=8):
    verts = []
    faces = []
    for i in range(seg):
        a = 2 * math.pi * i / seg
        for j in range(ring):
            b = 2 * math.pi * j / ring
            r = major + minor * math.cos(b)
            verts.append((r * math.cos(a), r * math.sin(a), minor * math.sin(b)))
    for i in range(seg):
        for j in range(ring):
            i2, j2 = (i + 1) % seg, (j + 1) % ring
            faces.append((i * ring + j, i2 * ring + j, i2 * ring + j2, i * ring + j2))
    obj = from_data(name, verts, faces, mat)
    obj.location = loc
    obj.rotation_euler = [math.radians(a) for a in rot]
    return obj


def from_data(name, verts, faces, mat=None, smooth=True, angle=40):
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    mesh.update()
    return _finish(_link(name, mesh), mat, smooth, angle)


def bevel_mod(obj, width, segments=2):
    m = obj.modifiers.new("bevel", 'BEVEL')
    m.width = width
    m.segments = segments
    m.limit_method = 'ANGLE'
    return m


def subdivide(obj, levels=1):
    m = obj.modifiers.new("subdivision", 'SUBSURF')
    m.levels = levels
    m.render_levels = levels
    return m


def solidify(obj, thickness):
    m = obj.modifiers.new("solidify", 'SOLIDIFY')
    m.thickness = thickness
    return m


def mirror_x(obj):
    m = obj.modifiers.new("mirror", 'MIRROR')
    m.use_axis = (True, False, False)
    m.use_clip = True
    return m


def displace(obj, strength, size=0.3, seed_name="displace"):
    """Bumpy organic surface from a procedural (hence repeatable) texture."""
    tex = bpy.data.textures.new(seed_name, 'CLOUDS')
    tex.noise_scale = size
    tex.noise_depth = 1
    m = obj.modifiers.new("displace", 'DISPLACE')
    m.texture = tex
    m.texture_coords = 'GLOBAL'
    m.strength = strength
    m.mid_level = 0.5
    return m


def apply_all(obj):
    """Bake the modifier stack into the mesh (needed before weights are painted by code)."""
    bpy.context.view_layer.objects.active = obj
    for o in bpy.context.scene.objects:
        o.select_set(o == obj)
    for m in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=m.name)
    return obj


def join(objs, name):
    """One mesh object from several; transforms are applied first so the result sits at 0."""
    for o in bpy.context.scene.objects:
        o.select_set(False)
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objs[0]
    for o in objs:
        bpy.context.view_layer.objects.active = o
        for m in list(o.modifiers):
            bpy.ops.object.modifier_apply(modifier=m.name)
    bpy.context.view_layer.objects.active = objs[0]
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    if len(objs) > 1:
        bpy.ops.object.join()
    obj = bpy.context.view_layer.objects.active
    obj.name = name
    obj.data.name = name
    return obj


def uv_cube(obj, size=1.0):
    """Box-projected UVs in metres/size, so tiling materials keep their scale across props."""
    bpy.context.view_layer.objects.active = obj
    for o in bpy.context.scene.objects:
        o.select_set(o == obj)
    bpy.ops.object.mode_set(mode='EDIT')
    bpy.ops.mesh.select_all(action='SELECT')
    bpy.ops.uv.cube_project(cube_size=size, correct_aspect=False)
    bpy.ops.object.mode_set(mode='OBJECT')


def skin_body(name, points, edges, radii, mat, subdiv=1):
    """An organic body from a stick figure: each point gets a radius (x, y) and the skin
    modifier wraps it; subdivision rounds it off."""
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(points, edges, [])
    mesh.update()
    obj = _link(name, mesh)
    obj.modifiers.new("skin", 'SKIN')
    for i, r in enumerate(radii):
        sv = obj.data.skin_vertices[0].data[i]
        sv.radius = r if isinstance(r, (tuple, list)) else (r, r)
    obj.data.skin_vertices[0].data[0].use_root = True
    if subdiv:
        subdivide(obj, subdiv)
    apply_all(obj)
    return _finish(obj, mat, True, 180)


# --- armatures ---------------------------------------------------------------------------

def armature(name, bones):
    """bones: list of (name, head, tail, parent or None). Rolls are zero so poses are
    given in model axes (see pose_rotation)."""
    data = bpy.data.armatures.new(name)
    arm = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    for o in bpy.context.scene.objects:
        o.select_set(o == arm)
    bpy.ops.object.mode_set(mode='EDIT')
    for bname, head, tail, parent in bones:
        eb = data.edit_bones.new(bname)
        eb.head = head
        eb.tail = tail
        eb.roll = 0
        if parent:
            eb.parent = data.edit_bones[parent]
            eb.use_connect = (Vector(data.edit_bones[parent].tail) - Vector(head)).length < 1e-5
    bpy.ops.object.mode_set(mode='OBJECT')
    for pb in arm.pose.bones:
        pb.rotation_mode = 'QUATERNION'
    return arm


def chain(prefix, points, parent=None):
    """A bone chain through points: prefix1, prefix2, ... (or names given as a list)."""
    bones = []
    names = prefix if isinstance(prefix, list) else [f"{prefix}{i + 1}" for i in range(len(points) - 1)]
    for i in range(len(points) - 1):
        bones.append((names[i], points[i], points[i + 1], parent if i == 0 else names[i - 1]))
    return bones


def _seg_dist(p, a, b):
    ab = b - a
    t = max(0.0, min(1.0, (p - a).dot(ab) / max(ab.length_squared, 1e-12)))
    return (p - (a + ab * t)).length


def bind(mesh_obj, arm, blend=0.06, only=None, rigid=None):
    """Skins mesh_obj to arm by distance to each bone segment: the nearest bone wins, bones
    within `blend` metres of it share the vertex, at most four, weights summing to 1.
    only: bone names allowed; rigid: every vertex to this single bone."""
    segs = []
    for b in arm.data.bones:
        if only and b.name not in only:
            continue
        if b.name == "root" and rigid != "root":
            continue
        segs.append((b.name, Vector(b.head_local), Vector(b.tail_local)))
    groups = {n: mesh_obj.vertex_groups.new(name=n) for n, _, _ in segs}
    for v in mesh_obj.data.vertices:
        if rigid:
            groups[rigid].add([v.index], 1.0, 'REPLACE')
            continue
        p = mesh_obj.matrix_world @ v.co
        ds = sorted((_seg_dist(p, a, b), n) for n, a, b in segs)
        d0 = ds[0][0]
        ws = []
        for d, n in ds[:4]:
            w = max(0.0, 1.0 - (d - d0) / blend) ** 2
            if w > 1e-3:
                ws.append((n, w))
        total = sum(w for _, w in ws)
        for n, w in ws:
            groups[n].add([v.index], w / total, 'REPLACE')
    mesh_obj.parent = arm
    mod = mesh_obj.modifiers.new("armature", 'ARMATURE')
    mod.object = arm
    return mesh_obj


def pose_rotation(arm, bone, euler_deg):
    """A rotation given in the model's rest axes (Blender X right-to-left, Y back, Z up),
    about the bone's head, as the bone's local quaternion."""
    b = arm.data.bones[bone]
    rest = b.matrix_local.to_3x3().to_4x4()
    r = Euler([math.radians(a) for a in euler_deg], 'XYZ').to_matrix().to_4x4()
    return (rest.inverted() @ r @ rest).to_quaternion()


def action(arm, name, keys, loop=False, moves=None, steady=()):
    """An action from keyframes. keys: {frame: {bone: (rx, ry, rz) degrees}}; moves:
    {frame: {bone: (x, y, z) offset in model axes}}. Bones not named at a frame are not
    keyed there; a looping action should repeat its first frame at the end. Bones in steady
    move at an even rate between keys (root motion), the rest ease in and out."""
    # Clips start at time 0 in the file whatever frame the script counts from.
    first = min(keys)
    keys = {f - first: v for f, v in keys.items()}
    moves = {f - first: v for f, v in (moves or {}).items()}
    # Every action keys the body's placement, so a clip never inherits another's offset.
    for bone in ("root", "hips"):
        if bone in arm.pose.bones and not any(bone in m for m in moves.values()):
            moves.setdefault(0, {})[bone] = (0, 0, 0)
    act = bpy.data.actions.new(name)
    arm.animation_data_create()
    arm.animation_data.action = act
    for pb in arm.pose.bones:
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)
    for frame in sorted(keys):
        for bone, rot in keys[frame].items():
            pb = arm.pose.bones[bone]
            pb.rotation_quaternion = pose_rotation(arm, bone, rot)
            pb.keyframe_insert("rotation_quaternion", frame=frame, group=bone)
    for frame in sorted(moves or {}):
        for bone, off in moves[frame].items():
            pb = arm.pose.bones[bone]
            rest = arm.data.bones[bone].matrix_local.to_3x3()
            pb.location = rest.inverted() @ Vector(off)
            pb.keyframe_insert("location", frame=frame, group=bone)
    for fc in act.fcurves:
        even = any(f'"{b}"' in fc.data_path for b in steady)
        for kp in fc.keyframe_points:
            kp.interpolation = 'LINEAR' if even else 'BEZIER'
            kp.handle_left_type = kp.handle_right_type = 'AUTO_CLAMPED'
        if loop and not even:
            # Cyclic handles make the seam as smooth as the rest of the cycle.
            fc.modifiers.new('CYCLES')
        fc.update()
    track = arm.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, act)
    arm.animation_data.action = None
    for pb in arm.pose.bones:
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)
    return act


def cycle(frames, poses):
    """A looping key table: poses spaced evenly over frames, the first repeated at the end."""
    n = len(poses)
    keys = {}
    for i, p in enumerate(poses + [poses[0]]):
        keys[round(1 + frames * i / n)] = dict(p)
    return keys


def mirror_pose(pose):
    """The same pose on the other side: .L and .R swap, Y and Z rotations flip sign."""
    out = {}
    for bone, (rx, ry, rz) in pose.items():
        if bone.endswith(".L"):
            bone = bone[:-2] + ".R"
        elif bone.endswith(".R"):
            bone = bone[:-2] + ".L"
        out[bone] = (rx, -ry, -rz)
    return out


# --- export ------------------------------------------------------------------------------

def stable_normals(mesh):
    """Corner normals computed in a fixed order. Blender's own normals differ in the last bit
    from run to run, and the exporter merges vertices by exact value, so its output would
    change every time. Faces are weighted by corner angle and area, which keeps large flat
    faces flat next to bevels; faces further apart than the smoothing angle stay separate."""
    import numpy as np
    nv, nl, npoly = len(mesh.vertices), len(mesh.loops), len(mesh.polygons)
    co = np.empty(nv * 3, np.float32)
    mesh.vertices.foreach_get("co", co)
    co = co.reshape(-1, 3).astype(np.float64)
    lv = np.empty(nl, np.int32)
    mesh.loops.foreach_get("vertex_index", lv)
    start = np.empty(npoly, np.int32)
    total = np.empty(npoly, np.int32)
    smooth = np.empty(npoly, bool)
    mesh.polygons.foreach_get("loop_start", start)
    mesh.polygons.foreach_get("loop_total", total)
    mesh.polygons.foreach_get("use_smooth", smooth)
    face = np.repeat(np.arange(npoly), total)
    pos_in = np.arange(nl) - np.repeat(start, total)
    nxt = np.repeat(start, total) + (pos_in + 1) % np.repeat(total, total)
    prv = np.repeat(start, total) + (pos_in - 1) % np.repeat(total, total)
    p, pn, pp = co[lv], co[lv[nxt]], co[lv[prv]]
    fn = np.zeros((npoly, 3))
    for i in range(nl):  # Newell's sum, in loop order
        fn[face[i]] += np.cross(p[i], pn[i])
    area = np.linalg.norm(fn, axis=1) * 0.5
    fn /= np.maximum(area * 2, 1e-20)[:, None]
    a, b = pn - p, pp - p
    cosang = (a * b).sum(1) / np.maximum(np.linalg.norm(a, axis=1) * np.linalg.norm(b, axis=1), 1e-20)
    w = np.arccos(np.clip(cosang, -1, 1)) * area[face]
    limit = math.cos(mesh.auto_smooth_angle) if mesh.use_auto_smooth else -2.0
    by_vert = {}
    for i in range(nl):
        by_vert.setdefault(int(lv[i]), []).append(i)
    out = np.empty((nl, 3))
    for i in range(nl):
        f = face[i]
        if not smooth[f]:
            out[i] = fn[f]
            continue
        acc = np.zeros(3)
        for j in by_vert[int(lv[i])]:
            g = face[j]
            if smooth[g] and fn[f].dot(fn[g]) >= limit:
                acc += fn[g] * w[j]
        ln = np.linalg.norm(acc)
        out[i] = acc / ln if ln > 1e-20 else fn[f]
    # Rounded, and -0 made +0, so last-bit differences in summing do not reach the file.
    return (np.round(out, 6) + 0.0).astype(np.float32)


def _patch_exporter():
    """Makes the exporter take its corner normals from stable_normals (models here have no
    shape keys, so the exporter's morph path is not needed)."""
    import numpy as np
    from io_scene_gltf2.blender.exp import gltf2_blender_gather_primitives_extract as ex
    cls = ex.PrimitiveCreator

    def get_normals(self):
        self.normals = stable_normals(self.blender_mesh)
        self.morph_normals = []
        if self.armature and self.blender_object:
            m = (self.armature.matrix_world.inverted_safe() @ self.blender_object.matrix_world)
            m = self.armature.matrix_world.to_3x3() @ m.to_3x3().inverted_safe().transposed()
            self.normals[:] = cls.apply_mat_to_all(m, self.normals)
            cls.normalize_vecs(self.normals)
        self.normals[~self.normals.any(axis=1), 2] = 1
        if self.export_settings['gltf_yup']:
            cls.zup2yup(self.normals)

    cls._PrimitiveCreator__get_normals = get_normals


def _canonical_triangles(path):
    """The exporter's triangle order changes between runs; each triangle is rotated to start
    at its lowest index (keeping its winding) and the list sorted, so the file is the same
    every time. Drawing order does not matter for opaque meshes."""
    import json
    import struct

    import numpy as np
    data = bytearray(open(path, "rb").read())
    jlen = struct.unpack_from("<I", data, 12)[0]
    gltf = json.loads(bytes(data[20:20 + jlen]))
    bin_start = 20 + jlen + 8
    types = {5121: np.uint8, 5123: np.uint16, 5125: np.uint32}
    for mesh in gltf.get("meshes", []):
        for prim in mesh["primitives"]:
            if "indices" not in prim or prim.get("mode", 4) != 4:
                continue
            acc = gltf["accessors"][prim["indices"]]
            view = gltf["bufferViews"][acc["bufferView"]]
            dt = types[acc["componentType"]]
            off = bin_start + view.get("byteOffset", 0) + acc.get("byteOffset", 0)
            n = acc["count"]
            tris = np.frombuffer(bytes(data[off:off + n * np.dtype(dt).itemsize]), dt).reshape(-1, 3)
            shift = np.argmin(tris, axis=1)
            rows = np.arange(len(tris))[:, None]
            rot = tris[rows, (shift[:, None] + np.arange(3)) % 3]
            order = np.lexsort((rot[:, 2], rot[:, 1], rot[:, 0]))
            data[off:off + n * np.dtype(dt).itemsize] = rot[order].astype(dt).tobytes()
    open(path, "wb").write(bytes(data))


def _merge_skinned():
    """All meshes skinned to an armature become one mesh named "body": one draw per material
    instead of one per piece of clothing. The join keeps the first piece's armature binding
    and merges the weights by bone name."""
    for arm in [o for o in bpy.context.scene.objects if o.type == 'ARMATURE']:
        parts = sorted((o for o in bpy.context.scene.objects if o.type == 'MESH' and o.parent == arm),
                       key=lambda o: o.name)
        if not parts:
            continue
        # Bake each piece's own shaping first; joined, only the first piece's stack would
        # survive and it would be applied to every piece.
        for p in parts:
            bpy.context.view_layer.objects.active = p
            for o in bpy.context.scene.objects:
                o.select_set(o == p)
            for m in [m for m in p.modifiers if m.type != 'ARMATURE']:
                bpy.ops.object.modifier_apply(modifier=m.name)
        for o in bpy.context.scene.objects:
            o.select_set(o in parts)
        bpy.context.view_layer.objects.active = parts[0]
        if len(parts) > 1:
            bpy.ops.object.join()
            # The join takes the first piece's smoothing angle; skin and cloth want it wide,
            # box-cut pieces (an apron, a cap) still keep their right-angled edges.
            bpy.context.view_layer.objects.active.data.auto_smooth_angle = math.radians(80)
        body = bpy.context.view_layer.objects.active
        body.name = "body"
        body.data.name = "body"


def export(name, animated=True):
    _patch_exporter()
    _merge_skinned()
    # Muted tracks leave every node in its rest placement for the file's default pose; the
    # exporter still samples each track's strip as its own animation.
    for o in bpy.context.scene.objects:
        if o.animation_data:
            for t in o.animation_data.nla_tracks:
                t.mute = True
    path = os.path.join(ROOT, "content", "models", name + ".glb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.context.scene.frame_set(1)
    for o in bpy.context.scene.objects:
        o.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format='GLB', export_yup=True, export_apply=True,
        export_texcoords=True, export_normals=True, export_tangents=False,
        export_colors=False, export_materials='EXPORT', export_cameras=False,
        export_lights=False, export_extras=False, export_animations=animated,
        export_frame_range=False, export_force_sampling=True, export_nla_strips=True,
        export_def_bones=False, export_optimize_animation_size=True,
        export_reset_pose_bones=True, export_current_frame=False, export_skins=animated,
        export_all_influences=False, export_morph=False)
    _canonical_triangles(path)
    print(f"model: wrote {path} ({os.path.getsize(path)} bytes)")
    return path


# --- poses -------------------------------------------------------------------------------

def posed(base, *changes):
    """base with each {bone: (dx, dy, dz)} of changes added on top."""
    out = dict(base)
    for ch in changes:
        for b, d in ch.items():
            v = out.get(b, (0, 0, 0))
            out[b] = (v[0] + d[0], v[1] + d[1], v[2] + d[2])
    return out


def sym(ch):
    """A change for .L bones, applied mirrored to the .R bones as well."""
    out = dict(ch)
    out.update(mirror_pose({k: v for k, v in ch.items() if k.endswith(".L")}))
    return out


def skin_figure(name, torso, limb, mat):
    """skin_body from tables of (name, point, radius, parent): torso on the centre line,
    limb for the left side (mirrored to the right)."""
    names, points, radii, edges = [], [], [], []
    for n, p, r, parent in torso:
        names.append(n), points.append(p), radii.append(r)
        if parent:
            edges.append((names.index(parent), len(names) - 1))
    centre = [t[0] for t in torso]
    for s, tag in ((1, "L"), (-1, "R")):
        for n, p, r, parent in limb:
            names.append(f"{n}.{tag}"), points.append((p[0] * s, p[1], p[2])), radii.append(r)
            pn = parent if parent in centre else f"{parent}.{tag}"
            edges.append((names.index(pn), len(names) - 1))
    return skin_body(name, points, edges, radii, mat)


def side_bones(bones_left):
    """Left-side bone table (name without side, head, tail, parent) mirrored into .L and .R;
    a parent that is not itself a side bone is kept as is."""
    lefts = {b[0] for b in bones_left}
    out = []
    for s, tag in ((1, "L"), (-1, "R")):
        for n, h, t, parent in bones_left:
            out.append((f"{n}.{tag}", (h[0] * s, h[1], h[2]), (t[0] * s, t[1], t[2]),
                        f"{parent}.{tag}" if parent in lefts else parent))
    return out


def rigid_parts(arm, groups, name):
    """One skinned mesh from parts that each move with a single bone: groups maps a bone name
    to its part objects. Fewer draws than one object per part."""
    objs = []
    for bone, parts in groups.items():
        for p in parts:
            bpy.context.view_layer.objects.active = p
            for o in bpy.context.scene.objects:
                o.select_set(o == p)
            for m in list(p.modifiers):
                bpy.ops.object.modifier_apply(modifier=m.name)
            vg = p.vertex_groups.new(name=bone)
            vg.add([v.index for v in p.data.vertices], 1.0, 'REPLACE')
            objs.append(p)
    obj = join(objs, name)
    obj.parent = arm
    mod = obj.modifiers.new("armature", 'ARMATURE')
    mod.object = arm
    return obj


def node(name, parts, pivot=(0, 0, 0), parent=None, uv=1.0):
    """One mesh object from parts, its origin moved to pivot (a hinge, a lid's edge) so the
    engine can turn it there; parented to another node when given."""
    if uv:
        for p in parts:
            uv_cube(p, uv)
    obj = join(parts, name)
    off = Vector(pivot)
    obj.data.transform(Matrix.Translation(-off))
    obj.location = off
    if parent is not None:
        obj.parent = parent
        obj.matrix_parent_inverse = parent.matrix_world.inverted()
    return obj


def obj_action(obj, name, keys):
    """An object-level action (a door swinging, a lid rising): keys {frame: {"rot": degrees,
    "loc": offset, "scale": factors}} relative to the object's rest placement."""
    first = min(keys)
    rest_loc, rest_rot = Vector(obj.location), Euler(obj.rotation_euler)
    obj.animation_data_create()
    act = bpy.data.actions.new(name)
    obj.animation_data.action = act
    for frame in sorted(keys):
        k = keys[frame]
        obj.rotation_euler = [rest_rot[i] + math.radians(a) for i, a in enumerate(k.get("rot", (0, 0, 0)))]
        obj.location = rest_loc + Vector(k.get("loc", (0, 0, 0)))
        obj.scale = k.get("scale", (1, 1, 1))
        obj.keyframe_insert("rotation_euler", frame=frame - first)
        obj.keyframe_insert("location", frame=frame - first)
        obj.keyframe_insert("scale", frame=frame - first)
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = 'BEZIER'
    track = obj.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, act)
    obj.animation_data.action = None
    obj.location, obj.rotation_euler, obj.scale = rest_loc, rest_rot, (1, 1, 1)
    return act
