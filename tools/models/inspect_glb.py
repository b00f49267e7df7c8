#!/usr/bin/env python3
# Lists what a .glb holds, as a loader sees it: meshes and their vertex counts, materials,
# skins (joints, inverse bind matrices), animations and their channels. Fails on a file that
# is not a well-formed binary glTF or whose skins and animations do not line up.
# With --pose it also skins every mesh as a loader would (numpy) at the start, middle and end
# of each animation and prints the bounds, in the file's axes (+Y up, front +Z).
#   python3 tools/models/inspect_glb.py [--pose] content/models/*.glb
import json
import struct
import sys


def load(path):
    data = open(path, "rb").read()
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2 or length != len(data):
        raise ValueError("not a glTF 2.0 binary")
    jlen, jtype = struct.unpack_from("<II", data, 12)
    if jtype != 0x4E4F534A:
        raise ValueError("first chunk is not JSON")
    gltf = json.loads(data[20:20 + jlen])
    return gltf, data


SIZES = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


def check_ranges(gltf, data):
    """Every buffer view inside the binary chunk, every accessor inside its view."""
    jlen = struct.unpack_from("<I", data, 12)[0]
    start = 20 + jlen
    if start + 8 > len(data):
        raise ValueError("no binary chunk")
    blen, btype = struct.unpack_from("<II", data, start)
    if btype != 0x004E4942 or start + 8 + blen > len(data):
        raise ValueError("binary chunk truncated")
    views = gltf.get("bufferViews", [])
    for i, v in enumerate(views):
        if v.get("byteOffset", 0) + v["byteLength"] > blen:
            raise ValueError(f"buffer view {i} runs past the binary chunk")
    for i, a in enumerate(gltf.get("accessors", [])):
        v = views[a["bufferView"]]
        size = SIZES[a["componentType"]] * COMPONENTS[a["type"]]
        stride = v.get("byteStride", size)
        end = a.get("byteOffset", 0) + stride * (a["count"] - 1) + size
        if end > v["byteLength"]:
            raise ValueError(f"accessor {i} runs past its buffer view")


def check(path):
    gltf, data = load(path)
    check_ranges(gltf, data)
    acc = gltf.get("accessors", [])
    nodes = gltf.get("nodes", [])
    print(f"{path}: {len(data)} bytes, {len(nodes)} nodes")
    total = 0
    for m in gltf.get("meshes", []):
        verts = sum(acc[p["attributes"]["POSITION"]]["count"] for p in m["primitives"])
        tris = sum(acc[p["indices"]]["count"] // 3 for p in m["primitives"] if "indices" in p)
        attrs = sorted(set(a for p in m["primitives"] for a in p["attributes"]))
        total += verts
        print(f"  mesh {m['name']}: {verts} vertices, {tris} triangles, {len(m['primitives'])} "
              f"primitives, {' '.join(attrs)}")
    print(f"  vertices in all: {total}")
    mats = gltf.get("materials", [])
    print("  materials: " + ", ".join(
        m["name"] + (" (emissive)" if any(m.get("emissiveFactor", [0, 0, 0])) else "")
        for m in mats))
    for s in gltf.get("skins", []):
        joints = [nodes[j]["name"] for j in s["joints"]]
        ibm = acc[s["inverseBindMatrices"]]
        if ibm["count"] != len(joints) or ibm["type"] != "MAT4":
            raise ValueError("inverse bind matrices do not match the joints")
        for m in gltf.get("meshes", []):
            for prim in m["primitives"]:
                j = prim["attributes"].get("JOINTS_0")
                if j is not None and "max" in acc[j] and max(acc[j]["max"]) >= len(joints):
                    raise ValueError(f"mesh {m['name']} names a joint the skin does not have")
        print(f"  skin {s.get('name', '')}: {len(joints)} joints, {ibm['count']} inverse bind "
              f"matrices: {' '.join(joints)}")
    for a in gltf.get("animations", []):
        for s in a["samplers"]:
            per_key = 3 if s.get("interpolation") == "CUBICSPLINE" else 1
            if acc[s["output"]]["count"] != acc[s["input"]]["count"] * per_key:
                raise ValueError(f"animation {a['name']}: a sampler's times and values differ in count")
        paths = {}
        for ch in a["channels"]:
            paths.setdefault(ch["target"]["path"], set()).add(ch["target"]["node"])
        end = max(acc[s["input"]]["max"][0] for s in a["samplers"])
        interp = sorted(set(s.get("interpolation", "LINEAR") for s in a["samplers"]))
        print(f"  animation {a['name']}: {end:.2f} s, {len(a['channels'])} channels (" +
              ", ".join(f"{p} x{len(n)}" for p, n in sorted(paths.items())) +
              f"), {'/'.join(interp)}")


def accessor(gltf, binary, i):
    import numpy as np
    acc = gltf["accessors"][i]
    view = gltf["bufferViews"][acc["bufferView"]]
    dt = {5120: np.int8, 5121: np.uint8, 5122: np.int16, 5123: np.uint16, 5125: np.uint32,
          5126: np.float32}[acc["componentType"]]
    n = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[acc["type"]]
    off = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    a = np.frombuffer(binary, dt, acc["count"] * n, off).reshape(acc["count"], n)
    if acc.get("normalized"):
        a = a / float(np.iinfo(dt).max)
    return a.astype(np.float64)


def quat_matrix(q):
    import numpy as np
    x, y, z, w = q / np.linalg.norm(q)
    return np.array([[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
                     [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
                     [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]])


def sample(gltf, binary, sampler, t):
    import numpy as np
    times = accessor(gltf, binary, sampler["input"])[:, 0]
    vals = accessor(gltf, binary, sampler["output"])
    mode = sampler.get("interpolation", "LINEAR")
    if mode == "CUBICSPLINE":
        vals = vals[1::3]
    k = int(np.searchsorted(times, t, side="right")) - 1
    if k < 0:
        return vals[0]
    if k >= len(times) - 1:
        return vals[-1]
    if mode == "STEP":
        return vals[k]
    f = (t - times[k]) / (times[k + 1] - times[k])
    a, b = vals[k], vals[k + 1]
    if len(a) == 4 and np.dot(a, b) < 0:
        b = -b
    return a + (b - a) * f


def posed_bounds(gltf, binary, anim, t):
    """Skinned bounds of all meshes with `anim` (or the rest pose) applied at time t."""
    import numpy as np
    nodes = gltf["nodes"]
    trs = [[np.array(n.get("translation", [0, 0, 0]), float),
            np.array(n.get("rotation", [0, 0, 0, 1]), float),
            np.array(n.get("scale", [1, 1, 1]), float)] for n in nodes]
    if anim is not None:
        for ch in anim["channels"]:
            slot = {"translation": 0, "rotation": 1, "scale": 2}.get(ch["target"]["path"])
            if slot is not None:
                trs[ch["target"]["node"]][slot] = sample(gltf, binary,
                                                         anim["samplers"][ch["sampler"]], t)
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    world = {}

    def wm(i):
        if i not in world:
            if "matrix" in nodes[i]:
                local = np.array(nodes[i]["matrix"]).reshape(4, 4).T
            else:
                tr, q, sc = trs[i]
                local = np.eye(4)
                local[:3, :3] = quat_matrix(q) * sc
                local[:3, 3] = tr
            world[i] = (wm(parent[i]) @ local) if i in parent else local
        return world[i]

    lo, hi = np.full(3, 1e9), np.full(3, -1e9)
    for i, n in enumerate(nodes):
        if "mesh" not in n:
            continue
        for prim in gltf["meshes"][n["mesh"]]["primitives"]:
            pos = accessor(gltf, binary, prim["attributes"]["POSITION"])
            p4 = np.c_[pos, np.ones(len(pos))]
            if "skin" in n and "JOINTS_0" in prim["attributes"]:
                skin = gltf["skins"][n["skin"]]
                ibm = accessor(gltf, binary, skin["inverseBindMatrices"]).reshape(-1, 4, 4)
                mats = np.array([wm(j) @ ibm[k].T for k, j in enumerate(skin["joints"])])
                js = accessor(gltf, binary, prim["attributes"]["JOINTS_0"]).astype(int)
                ws = accessor(gltf, binary, prim["attributes"]["WEIGHTS_0"])
                out = np.zeros((len(pos), 4))
                for c in range(4):
                    out += ws[:, c:c + 1] * np.einsum("nij,nj->ni", mats[js[:, c]], p4)
            else:
                out = p4 @ wm(i).T
            lo = np.minimum(lo, out[:, :3].min(0))
            hi = np.maximum(hi, out[:, :3].max(0))
    return lo, hi


def poses(path):
    gltf, data = load(path)
    jlen = struct.unpack_from("<I", data, 12)[0]
    binary = data[20 + jlen + 8:]
    fmt = lambda lo, hi: " ".join(f"{a}[{l:.2f},{h:.2f}]" for a, l, h in zip("xyz", lo, hi))
    print(f"  rest: {fmt(*posed_bounds(gltf, binary, None, 0))}")
    for a in gltf.get("animations", []):
        end = max(accessor(gltf, binary, s["input"])[-1, 0] for s in a["samplers"])
        parts = [f"t={t:.2f} {fmt(*posed_bounds(gltf, binary, a, t))}" for t in (0, end / 2, end)]
        print(f"  {a['name']}: " + " | ".join(parts))


def main():
    ok = True
    want_pose = "--pose" in sys.argv
    for p in [a for a in sys.argv[1:] if a != "--pose"]:
        try:
            check(p)
            if want_pose:
                poses(p)
        except (ValueError, KeyError, OSError, json.JSONDecodeError) as e:
            print(f"{p}: {e}")
            ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
