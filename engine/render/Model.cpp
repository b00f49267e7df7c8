/*
 * Loads a glTF 2.0 file into a Model and draws it as a skinned figure. Model::loadGltf runs a
 * Reader's nodes, meshes and animations in that order: meshes need the node numbers and bind
 * matrices, and clips need the node paths. Data is mirrored from the file's right-handed space
 * into ours as it is read. ModelRenderer gives the model's nodes child objects, and its pose()
 * turns their transforms into the skinning rows and bounding box that drawing uses.
 * JointAttachment parents an object to such a joint, and ClipCycle plays a player's clips in turn.
 */
#include "engine/render/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace tx {

// Declared by hand instead of in a header, so the parameter types must stay the same as the
// definition's or the program will not link.
bool readGltfFile(const std::string& fullPath, tinygltf::Model& model, std::string& error);  // Mesh.cpp

namespace {

// ---- reading accessors ----------------------------------------------------------------------
// glTF's space is right-handed; ours is left-handed. Mirroring X turns one into the other and
// keeps a model's front (+Z in the file, as tools/models authors them) our forward: points and
// directions negate x, rotations negate y and z, matrices M become S M S. A reflection keeps
// counter-clockwise front faces counter-clockwise on screen, as the mesh reader's does.
Vector3 mirrored(Vector3 v) {
    return {-v.x, v.y, v.z};
}
// Mirroring flips the axis's x and also reverses the sense of the turn. Together that leaves x and
// w alone and negates y and z: a quarter turn about up, (0, 0.707, 0, 0.707), becomes (0, -0.707,
// 0, 0.707).
Quaternion mirrored(Quaternion q) {
    return {q.x, -q.y, -q.z, q.w};
}
Matrix4 mirrored(const Matrix4& m) {
    Matrix4 r = m;
    // S is the identity with -1 in its first place, so S M S changes the sign where exactly one of
    // row and column is 0. Entry (0, 0) is negated twice and stays, while the x translation at (0,
    // 3) flips.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row == 0) != (col == 0))
                r.at(row, col) = -m.at(row, col);
    return r;
}

/// One of a vertex's four weights by number (the members are not an array).
float weightAt(const Vector4& w, int k) {
    return k == 0 ? w.x : k == 1 ? w.y : k == 2 ? w.z : w.w;
}

/// Reads accessor `index` as `components` numbers an element into `out`; integers are
/// scaled to [0, 1] when the accessor says they are normalized. False for a broken or
/// mismatched accessor (wrong shape, out of its buffer).
bool readNumbers(const tinygltf::Model& model, int index, int components, std::vector<float>& out) {
    // tinygltf uses -1 for an accessor that is not given, so a missing reference also ends here.
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        return false;
    const tinygltf::Accessor& a = model.accessors[index];
    // Compares how many numbers an element has, not the type's name. Accessors without a buffer
    // view and sparse ones are legal in glTF but are refused here.
    if (tinygltf::GetNumComponentsInType(a.type) != components || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(model.bufferViews.size()) || a.sparse.isSparse)
        return false;
    // This turns away doubles (8 bytes) and unknown component types, for which tinygltf returns
    // -1.
    const int size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (size != 1 && size != 2 && size != 4)
        return false;
    const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        return false;
    const auto& data = model.buffers[view.buffer].data;
    const size_t element = static_cast<size_t>(size) * components;
    // A stride of 0 means the elements are packed without gaps. Float positions interleaved with
    // float normals have an element of 12 bytes and a stride of 24.
    const size_t stride = view.byteStride ? view.byteStride : element;
    const size_t start = view.byteOffset + a.byteOffset;
    // Each element takes at least a byte: a larger count cannot fit and would overflow below.
    if (a.count > data.size() || stride > data.size() || start > data.size())
        return false;
    // The last element needs its own bytes but not a full stride after it: with start 12, stride
    // 24, element 12 and 3 elements, 12 + 48 + 12 = 72 bytes are enough. A count of 0 is kept out
    // because count - 1 would wrap.
    if (a.count > 0 && start + (a.count - 1) * stride + element > data.size())
        return false;
    // From here on a false return leaves `out` partly filled, so callers must go by the result and
    // not by the contents.
    out.resize(a.count * components);
    for (size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < components; ++c) {
            const unsigned char* p = &data[start + i * stride + static_cast<size_t>(c) * size];
            float v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied by memcpy because the bytes need not be aligned for a float.
                    std::memcpy(&v, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = a.normalized ? p[0] / 255.0f : p[0];
                    break;
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    // Signed bytes reach down to -128, and -128 / 127 is a little below -1, hence
                    // the clamp. The signed short case does the same.
                    v = a.normalized ? std::max(int8_t(p[0]) / 127.0f, -1.0f) : float(int8_t(p[0]));
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    // The file stores the low byte first: the bytes 0x34, 0x12 give 0x1234.
                    uint16_t u = uint16_t(p[0] | p[1] << 8);
                    v = a.normalized ? u / 65535.0f : u;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t u = int16_t(p[0] | p[1] << 8);
                    v = a.normalized ? std::max(u / 32767.0f, -1.0f) : u;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    // The top byte is widened before the shift, as a value of 128 or more shifted
                    // by 24 would not fit a signed int. Above 2^24 the float rounds the result.
                    v = float(uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24));
                    break;
                default:
                    return false;
            }
            // A NaN compares false with everything and would slip through range checks such as the
            // one on joint numbers in primitive(), so one bad number fails the whole accessor.
            if (!std::isfinite(v))
                return false;
            out[i * components + c] = v;
        }
    return true;
}

// The file lists a matrix column by column, so f[12], f[13] and f[14] land in the last column, the
// translation.
Matrix4 fromColumns(const float* f) {
    Matrix4 m;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            m.at(row, col) = f[col * 4 + row];
    return m;
}

/// The rotation of a 3x3 matrix whose columns are unit length and at right angles.
Quaternion rotationOf(const float r[3][3]) {  // r[row][col]
    // The trace is 4w² - 1. Each branch takes the root for a component that is large enough, so s
    // is not close to zero when the others are divided by it. The identity has trace 3, s = 4 and
    // w = 1; a half turn about x has trace -1, goes to the second branch with s = 4 and gives x =
    // 1.
    float trace = r[0][0] + r[1][1] + r[2][2];
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, 0.25f * s};
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2;
        q = {0.25f * s, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s};
    } else if (r[1][1] > r[2][2]) {
        float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2;
        q = {(r[0][1] + r[1][0]) / s, 0.25f * s, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s};
    } else {
        float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2;
        q = {(r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, 0.25f * s, (r[1][0] - r[0][1]) / s};
    }
    // Takes out the rounding left by a matrix whose columns are not quite unit length.
    return q.normalized();
}

/// A node's rest pose in glTF's axes: its matrix taken apart, or its own TRS.
void restPose(const tinygltf::Node& n, Vector3& t, Quaternion& q, Vector3& s) {
    // These defaults stand for whatever the node does not give, and for the rotation of a
    // flattened node.
    t = Vector3::zero, q = Quaternion::identity, s = Vector3::one;
    // When a matrix is present, the separate translation, rotation and scale are not looked at.
    if (n.matrix.size() == 16) {
        float m[16];
        for (int i = 0; i < 16; ++i)
            m[i] = static_cast<float>(n.matrix[i]);
        t = {m[12], m[13], m[14]};
        Vector3 cols[3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
        // The scale is the length of each column. A first column of (0, 2, 0) gives a scale of 2
        // on x and leaves the unit axis (0, 1, 0) for the rotation.
        s = {cols[0].length(), cols[1].length(), cols[2].length()};
        // Dividing by such a length would blow up. Translation and scale are already set at this
        // point, and the rotation stays the identity.
        if (s.x <= 1e-8f || s.y <= 1e-8f || s.z <= 1e-8f)
            return;  // a flattened node: no rotation to take apart
        float r[3][3];
        for (int c = 0; c < 3; ++c) {
            Vector3 u = cols[c] / (c == 0 ? s.x : c == 1 ? s.y : s.z);
            r[0][c] = u.x, r[1][c] = u.y, r[2][c] = u.z;
        }
        q = rotationOf(r);
        return;
    }
    if (n.translation.size() == 3)
        t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
    if (n.rotation.size() == 4)
        q = Quaternion{float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])}
                .normalized();
    if (n.scale.size() == 3)
        s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
}

// Colours in the file are linear; ours are as seen on screen.
float encoded(double linear) {
    // Clamped first, as a negative number raised to a fraction is NaN. A linear 0.5 becomes about
    // 0.73.
    return std::pow(static_cast<float>(std::clamp(linear, 0.0, 1.0)), 1.0f / 2.2f);
}

std::shared_ptr<Material> materialOf(const tinygltf::Model& file, int index) {
    // Primitives without a material arrive with index -1 and get this plain one, as do indices
    // past the list.
    auto m = std::make_shared<Material>("Lit");
    if (index < 0 || index >= static_cast<int>(file.materials.size()))
        return m;
    const tinygltf::Material& src = file.materials[index];
    // The fourth number is opacity, not a colour, so it is clamped but not encoded.
    const auto& f = src.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4)
        m->setColor({encoded(f[0]), encoded(f[1]), encoded(f[2]), static_cast<float>(std::clamp(f[3], 0.0, 1.0))});
    const auto& e = src.emissiveFactor;
    // Set only if some channel is above zero; otherwise the material keeps its own default for
    // emission.
    if (e.size() == 3 && (e[0] > 0 || e[1] > 0 || e[2] > 0))
        m->setColor("emission", {float(e[0]), float(e[1]), float(e[2]), 1});
    m->setFloat("roughness", static_cast<float>(std::clamp(src.pbrMetallicRoughness.roughnessFactor, 0.0, 1.0)));
    return m;
}

/// Whether a clip ends in the pose it starts in: walk cycles loop, a death or a door's
/// opening does not. The file has no loop flag of its own.
bool endsWhereItStarts(const AnimationClip& clip) {
    // front() and back() need at least one key, which animations() ensures by refusing channels
    // without key times.
    for (const Curve& c : clip.curves) {
        const Vector4 a = c.keys.front().value, b = c.keys.back().value;
        // The distance is the largest difference in one component. For the rotations (0, 0, 0, 1)
        // and (0, 0, 0, -1) it is 2 here and 0 in the second comparison with the sign turned, so
        // they count as the same pose.
        float d = std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z), std::fabs(a.w - b.w)});
        if (c.property == CurveProperty::Rotation)  // q and -q are one rotation
            d = std::min(
                d, std::max({std::fabs(a.x + b.x), std::fabs(a.y + b.y), std::fabs(a.z + b.z), std::fabs(a.w + b.w)}));
        if (d > 1e-3f)
            return false;
    }
    // A clip without curves has nothing to repeat and does not loop.
    return !clip.curves.empty();
}

// Holds references, so the file, the model and the error string must outlive it. The steps return
// false once fail() has written the reason, and the caller then drops the half-filled model.
struct Reader {
    const tinygltf::Model& file;
    Model& out;
    std::string& error;
    std::vector<int> ourNode;  // per file node: our index, -1 outside the scene

    // Returning false lets a step write `return fail(...)` in one statement.
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }

    bool nodes() {
        ourNode.assign(file.nodes.size(), -1);
        std::vector<int> roots;
        // A file that names no default scene has -1 here, and its first scene is used.
        int scene = file.defaultScene >= 0 ? file.defaultScene : 0;
        if (scene < static_cast<int>(file.scenes.size())) {
            roots = file.scenes[scene].nodes;
        } else {
            // No scene: every node no other node names as a child.
            std::vector<bool> isChild(file.nodes.size());
            for (const auto& n : file.nodes)
                for (int c : n.children)
                    if (c >= 0 && c < static_cast<int>(isChild.size()))
                        isChild[c] = true;
            for (size_t i = 0; i < file.nodes.size(); ++i)
                if (!isChild[i])
                    roots.push_back(static_cast<int>(i));
        }
        // Breadth first, so a parent always comes before its children.
        std::vector<std::pair<int, int>> queue;  // file node, our parent
        for (int r : roots)
            queue.push_back({r, -1});
        // The queue grows while it is walked, so it is walked by index; an iterator would be
        // invalidated by push_back.
        for (size_t q = 0; q < queue.size(); ++q) {
            // Copied, not bound by reference, because the push_back for the children may move the
            // queue's storage.
            auto [index, parent] = queue[q];
            if (index < 0 || index >= static_cast<int>(file.nodes.size()))
                return fail("a node names a node that is not in the file");
            // A node reached twice is refused, which also guarantees that a file whose nodes form
            // a ring cannot keep this loop going.
            if (ourNode[index] >= 0)
                return fail("node " + std::to_string(index) + " has two parents or is its own ancestor");
            if (static_cast<int>(out.nodes.size()) >= kMaxModelJoints)
                return fail("more than " + std::to_string(kMaxModelJoints) +
                            " nodes; a model may have at most that many");
            const tinygltf::Node& n = file.nodes[index];
            // Set before the children are queued, since they are given this number as their
            // parent.
            ourNode[index] = static_cast<int>(out.nodes.size());
            ModelNode node;
            node.name = n.name.empty() ? "node" + std::to_string(index) : n.name;
            // Names stand for child objects that clips find by path: a '/' would split one.
            std::replace(node.name.begin(), node.name.end(), '/', '_');
            // nodeNamed() and the child lookup in buildJoints() go by name and take the first
            // match, so a repeated name gets the file's index added: a second "arm" at node 7
            // becomes "arm_7".
            for (const ModelNode& other : out.nodes)
                if (other.name == node.name)
                    node.name += "_" + std::to_string(index);
            node.parent = parent;
            Vector3 t, s;
            Quaternion r;
            restPose(n, t, r, s);
            // Position and rotation change with the mirror; the scale does not, since the signs
            // cancel along the diagonal.
            node.position = mirrored(t);
            node.rotation = mirrored(r);
            node.scale = s;
            out.nodes.push_back(node);
            for (int c : n.children)
                queue.push_back({c, ourNode[index]});
        }
        if (out.nodes.empty())
            return fail("the file has no nodes");
        // Rest pose in the model's space; a node without a skin's matrix is bound there.
        std::vector<Matrix4> rest(out.nodes.size());
        out.inverseBind.resize(out.nodes.size());
        // One pass is enough because a parent's rest matrix is ready before its children ask for
        // it. With this default bind, the rest pose times the inverse is the identity, so the
        // unposed model is drawn as stored.
        for (size_t i = 0; i < out.nodes.size(); ++i) {
            const ModelNode& n = out.nodes[i];
            Matrix4 local = Matrix4::compose(n.position, n.rotation, n.scale);
            rest[i] = n.parent >= 0 ? rest[n.parent] * local : local;
            out.inverseBind[i] = rest[i].inverse();
        }
        // A skin's own inverse bind matrices win for its joints (the first skin naming one).
        std::vector<bool> bound(out.nodes.size());
        for (const tinygltf::Skin& skin : file.skins) {
            std::vector<float> ibm;
            bool hasIbm = skin.inverseBindMatrices >= 0;
            // A matrix is 16 numbers, and there must be at least one matrix for each joint of the
            // skin. More than needed is accepted.
            if (hasIbm &&
                (!readNumbers(file, skin.inverseBindMatrices, 16, ibm) || ibm.size() / 16 < skin.joints.size()))
                return fail("a skin's inverse bind matrices are broken or too few");
            for (size_t j = 0; j < skin.joints.size(); ++j) {
                int f = skin.joints[j];
                // Checked even if the skin has no matrices: primitive() later narrows ourNode of
                // these joints to 16 bits without checking it again, and a -1 would turn into
                // 65535.
                if (f < 0 || f >= static_cast<int>(ourNode.size()) || ourNode[f] < 0)
                    return fail("a skin's joint is not a node of the scene");
                int ours = ourNode[f];
                if (bound[ours] || !hasIbm)
                    continue;
                bound[ours] = true;
                // Matrix j belongs to the skin's j-th joint, not to node j, which is why the joint
                // list is read alongside.
                out.inverseBind[ours] = mirrored(fromColumns(&ibm[j * 16]));
            }
        }
        return true;
    }

    // What is gathered for one material from the primitives that use it. The five vertex lists
    // must stay equally long, and `tris` counts from the start of these merged lists, not from
    // each primitive's own.
    struct Building {
        std::vector<Vector3> v, n;
        std::vector<Vector2> uv;
        std::vector<std::array<uint16_t, 4>> joints;
        std::vector<Vector4> weights;
        std::vector<uint32_t> tris;
    };

    bool meshes() {
        // Primitives without a material use the key -1 and so come first.
        std::map<int, Building> byMaterial;  // ordered: parts come in the file's material order
        for (size_t f = 0; f < file.nodes.size(); ++f) {
            const tinygltf::Node& node = file.nodes[f];
            // Nodes outside the scene have no number of ours to hang vertices on. A mesh used by
            // two nodes is read twice, once for each node.
            if (ourNode[f] < 0 || node.mesh < 0)
                continue;
            if (node.mesh >= static_cast<int>(file.meshes.size()))
                return fail("a node names a mesh that is not in the file");
            const tinygltf::Skin* skin = nullptr;
            if (node.skin >= 0) {
                if (node.skin >= static_cast<int>(file.skins.size()))
                    return fail("a node names a skin that is not in the file");
                skin = &file.skins[node.skin];
            }
            // byMaterial[...] creates the entry even if the primitive then adds nothing, which is
            // why empty ones are skipped below.
            for (const tinygltf::Primitive& p : file.meshes[node.mesh].primitives)
                if (!primitive(p, ourNode[f], skin, byMaterial[p.material]))
                    return false;
        }
        for (auto& [material, b] : byMaterial) {
            if (b.tris.empty())
                continue;
            ModelPart part;
            part.mesh = std::make_shared<Mesh>();
            // The vertices go in first, since the skin must match them in length and the indices
            // must stay below their count.
            part.mesh->setVertices(std::move(b.v));
            part.mesh->setNormals(std::move(b.n));
            part.mesh->setUV(std::move(b.uv));
            part.mesh->setSkin(std::move(b.joints), std::move(b.weights));
            part.mesh->setTriangles(std::move(b.tris));
            part.material = materialOf(file, material);
            // Reads vertices, joints and weights back from the mesh, so it has to come after the
            // setters; the moved-from lists in `b` are no longer usable.
            boxes(part);
            out.parts.push_back(std::move(part));
        }
        if (out.parts.empty())
            return fail("the file has no triangle meshes");
        return true;
    }

    bool primitive(const tinygltf::Primitive& p, int node, const tinygltf::Skin* skin, Building& b) {
        // Mode -1 means the file gave none, which in glTF stands for triangles. Other modes are
        // passed over without an error; a file with nothing else fails at the end of meshes().
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            return true;  // points and lines are not drawn
        std::vector<float> P, N, T, J, W;
        // False both for a missing attribute and for an unreadable one. The callers decide which
        // they can do without.
        auto attr = [&](const char* name, int components, std::vector<float>& to) {
            auto it = p.attributes.find(name);
            return it != p.attributes.end() && readNumbers(file, it->second, components, to);
        };
        if (!attr("POSITION", 3, P))
            return fail("a mesh has no readable positions");
        const size_t count = P.size() / 3;
        // Bad or missing normals are rebuilt below and bad texture coordinates become zero, but a
        // skinned mesh without its joints and weights cannot be posed and fails.
        const bool hasN = attr("NORMAL", 3, N) && N.size() == P.size();
        const bool hasT = attr("TEXCOORD_0", 2, T) && T.size() / 2 == count;
        const bool hasSkin =
            skin && attr("JOINTS_0", 4, J) && attr("WEIGHTS_0", 4, W) && J.size() == count * 4 && W.size() == count * 4;
        if (skin && !hasSkin)
            return fail("a skinned mesh has no readable joints and weights");
        // The indices pass through floats, which hold whole numbers exactly up to 2^24 = 16777216,
        // so this limit also keeps them exact.
        if (b.v.size() + count > (1u << 24))
            return fail("a model may have at most 16777216 vertices");
        // Where this primitive starts in the merged lists: with 100 vertices already there, the
        // file's index 2 becomes 102.
        const uint32_t base = static_cast<uint32_t>(b.v.size());
        // A rigid mesh hangs on its node: its vertices are stored in the node's bind space
        // undone, so the node's skinning matrix puts them back where the node is.
        const Matrix4 toModel = out.inverseBind[node].inverse();
        for (size_t i = 0; i < count; ++i) {
            Vector3 pos = mirrored(Vector3{P[i * 3], P[i * 3 + 1], P[i * 3 + 2]});
            Vector3 nrm = hasN ? mirrored(Vector3{N[i * 3], N[i * 3 + 1], N[i * 3 + 2]}) : Vector3::up;
            // The default is a rigid vertex, held by its own node with full weight. Rigid and
            // skinned vertices can therefore share a part and one skinning path.
            std::array<uint16_t, 4> j{uint16_t(node), 0, 0, 0};
            Vector4 w{1, 0, 0, 0};
            if (hasSkin) {
                float wf[4], sum = 0;
                for (int k = 0; k < 4; ++k) {
                    // The joint number was read as a float, which is exact for the 16-bit values
                    // it can have in glTF.
                    float jf = J[i * 4 + k];
                    wf[k] = std::max(W[i * 4 + k], 0.0f);
                    // Tested for all four slots, including those whose weight is zero.
                    if (jf < 0 || jf >= static_cast<float>(skin->joints.size()))
                        return fail("a vertex names a joint its skin does not have");
                    // Two lookups: the vertex's number picks an entry in the skin's joint list,
                    // which is a file node, and ourNode turns that into our index.
                    j[k] = uint16_t(ourNode[skin->joints[static_cast<size_t>(jf)]]);
                    sum += wf[k];
                }
                // Weights are scaled to sum to 1: 0.6 and 0.2 become 0.75 and 0.25. Very large
                // weights can add up to infinity, which is treated like no weight.
                if (sum <= 1e-6f || !std::isfinite(sum))
                    w = {1, 0, 0, 0};  // no weight at all: held by its first joint
                else
                    w = {wf[0] / sum, wf[1] / sum, wf[2] / sum, wf[3] / sum};
            } else {
                // Rigid vertices alone are moved here. Skinned ones are already in the space their
                // bind matrices expect, and glTF ignores the transform of the node that carries
                // them.
                pos = toModel.applyToPointAffine(pos);
                nrm = toModel.applyToDirection(nrm).normalized();
            }
            b.v.push_back(pos);
            b.n.push_back(nrm.normalized());
            // glTF's texture origin is the top left; ours is the bottom left.
            b.uv.push_back(hasT ? Vector2{T[i * 2], 1 - T[i * 2 + 1]} : Vector2{});
            b.joints.push_back(j);
            b.weights.push_back(w);
        }
        std::vector<float> idx;
        if (p.indices >= 0) {
            if (!readNumbers(file, p.indices, 1, idx))
                return fail("a mesh's indices are broken");
        } else {
            // Without an index list the vertices are taken in order, three to a triangle.
            idx.resize(count);
            for (size_t i = 0; i < count; ++i)
                idx[i] = static_cast<float>(i);
        }
        // One or two indices left over at the end are dropped: 7 indices make two triangles.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= count || idx[i + 1] >= count || idx[i + 2] >= count)
                return fail("a mesh's index is past its vertices");
            for (int k = 0; k < 3; ++k)
                b.tris.push_back(base + static_cast<uint32_t>(idx[i + k]));
        }
        // The placeholder normals are cleared and summed up again. This runs after the index check
        // above, so the corners are known to exist, and it uses the stored positions.
        if (!hasN && count) {
            // Flat normals from the triangles, as the rigid loader does.
            for (size_t i = base; i < b.n.size(); ++i)
                b.n[i] = Vector3::zero;
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                uint32_t a = base + uint32_t(idx[i]), c = base + uint32_t(idx[i + 1]), d = base + uint32_t(idx[i + 2]);
                // The cross product is as long as twice the triangle's area, so at a shared corner
                // larger triangles pull the normal further their way.
                Vector3 f = Vector3::cross(b.v[c] - b.v[a], b.v[d] - b.v[a]);
                b.n[a] = b.n[a] + f, b.n[c] = b.n[c] + f, b.n[d] = b.n[d] + f;
            }
            // A vertex used by no triangle, or only by ones without area, has a zero sum that
            // cannot be normalized and gets the up vector.
            for (size_t i = base; i < b.n.size(); ++i)
                b.n[i] = b.n[i].lengthSquared() > 0 ? b.n[i].normalized() : Vector3::up;
        }
        return true;
    }

    void boxes(ModelPart& part) {
        // Finds for each joint a box, in the joint's own space, around the vertices it holds. Such
        // a box does not depend on the pose, so pose() can just move it with the joint instead of
        // visiting vertices.
        part.jointBoxes.assign(out.nodes.size(), {});
        std::vector<Vector3> lo(out.nodes.size()), hi(out.nodes.size());
        const Mesh& m = *part.mesh;
        for (size_t i = 0; i < m.vertices().size(); ++i)
            for (int k = 0; k < 4; ++k) {
                // Unused slots still name a joint, often 0; counting them would stretch that
                // joint's box over vertices it does not hold.
                if (weightAt(m.weights()[i], k) <= 0)
                    continue;
                int j = m.joints()[i][k];
                Vector3 p = out.inverseBind[j].applyToPointAffine(m.vertices()[i]);
                if (!part.jointBoxes[j].used) {
                    // The first point sets both corners, as starting from zero vectors would pull
                    // the box to the joint's origin.
                    lo[j] = hi[j] = p;
                    part.jointBoxes[j].used = true;
                } else {
                    lo[j] = Vector3::min(lo[j], p);
                    hi[j] = Vector3::max(hi[j], p);
                }
            }
        for (size_t j = 0; j < out.nodes.size(); ++j)
            if (part.jointBoxes[j].used)
                part.jointBoxes[j].box = Bounds::fromMinMax(lo[j], hi[j]);
    }

    /// A clip that carries the node named "root" across the floor (a figure's walk) moves the
    /// object instead: the root's travel over the ground and its turn about the up axis become
    /// the clip's root motion, and the root itself keeps its first place and heading (its
    /// height still moves). The controller then walks the object by it, as the crowd's clips do.
    void rootMotion(AnimationClip& clip) {
        int root = out.nodeNamed("root");
        if (root < 0)
            return;
        const std::string path = out.nodePath(root);
        // These point into clip.curves, so no curve may be added or removed while they are in use.
        Curve *position = nullptr, *rotation = nullptr;
        for (Curve& c : clip.curves)
            if (c.path == path && c.property == CurveProperty::Position)
                position = &c;
            else if (c.path == path && c.property == CurveProperty::Rotation)
                rotation = &c;
        auto yawOf = [](const Vector4& q) { return Quaternion{q.x, q.y, q.z, q.w}.eulerAngles().y; };
        const Vector4 p0 = position ? position->keys.front().value : Vector4{};
        const float y0 = rotation ? yawOf(rotation->keys.front().value) : 0;
        // Compares the first and last keys, and height is left out: a root that only bobs, or
        // comes back to its place, does not travel.
        const bool travels = position && (std::fabs(position->keys.back().value.x - p0.x) > 1e-3f ||
                                          std::fabs(position->keys.back().value.z - p0.z) > 1e-3f);
        const bool turns = rotation && std::fabs(math::angleDifference(y0, yawOf(rotation->keys.back().value))) > 0.5f;
        if (!travels && !turns)
            return;
        // One curve supplies the key times, the position's if the root travels, and the other is
        // sampled at those times.
        const Curve& timing = travels ? *position : *rotation;
        float yaw = 0, lastYaw = y0;
        for (const Keyframe& k : timing.keys) {
            // The sampling has to be finished before the loops below flatten the same curves.
            Vector4 p = position ? position->sample(k.time) : p0;
            float y = rotation ? yawOf(rotation->sample(k.time)) : y0;
            // Adding up the steps avoids the jump at 180: from 170 to -170 is a step of 20, not
            // 340.
            yaw += math::angleDifference(lastYaw, y);  // unwrapped: a turn past 180 keeps going
            lastYaw = y;
            // Measured from the first key, so the motion begins at zero wherever the root stood in
            // the file.
            clip.rootMotion.push_back({k.time, Vector3{p.x - p0.x, 0, p.z - p0.z}, yaw});
        }
        // The tangents in x and z are cleared too, or a cubic curve would still swing between keys
        // of equal value. The y part is left as it is.
        if (travels)
            for (Keyframe& k : position->keys)
                k.value.x = p0.x, k.value.z = p0.z, k.inTangent.x = k.inTangent.z = k.outTangent.x = k.outTangent.z = 0;
        if (turns)
            for (Keyframe& k : rotation->keys)
                k.value = rotation->keys.front().value, k.inTangent = k.outTangent = {};
    }

    bool animations() {
        // A clip whose channels are all skipped is still kept, with no curves.
        for (size_t a = 0; a < file.animations.size(); ++a) {
            const tinygltf::Animation& anim = file.animations[a];
            auto clip = std::make_shared<AnimationClip>();
            clip->name = anim.name.empty() ? "clip" + std::to_string(a) : anim.name;
            for (const tinygltf::AnimationChannel& ch : anim.channels) {
                if (ch.target_path == "weights")
                    continue;  // morph targets are not drawn
                // A channel without a target node has -1 here and fails, as does one that moves a
                // node outside the scene.
                if (ch.target_node < 0 || ch.target_node >= static_cast<int>(ourNode.size()) ||
                    ourNode[ch.target_node] < 0 || ch.sampler < 0 ||
                    ch.sampler >= static_cast<int>(anim.samplers.size()))
                    return fail("clip '" + clip->name + "' moves a node or uses a sampler that is not there");
                const tinygltf::AnimationSampler& s = anim.samplers[ch.sampler];
                Curve curve;
                // The path is made of the renamed nodes, the same names buildJoints() gives the
                // child objects, so the two must stay in step.
                curve.path = out.nodePath(ourNode[ch.target_node]);
                int components = 3;
                if (ch.target_path == "translation")
                    curve.property = CurveProperty::Position;
                else if (ch.target_path == "rotation")
                    curve.property = CurveProperty::Rotation, components = 4;
                else if (ch.target_path == "scale")
                    curve.property = CurveProperty::Scale;
                else
                    return fail("clip '" + clip->name + "' animates '" + ch.target_path + "', which a node has not");
                const bool cubic = s.interpolation == "CUBICSPLINE";
                // Any word other than CUBICSPLINE and STEP is taken as linear.
                curve.interpolation = cubic                       ? Interpolation::CubicSpline
                                      : s.interpolation == "STEP" ? Interpolation::Step
                                                                  : Interpolation::Linear;
                std::vector<float> times, values;
                if (!readNumbers(file, s.input, 1, times) || !readNumbers(file, s.output, components, values))
                    return fail("clip '" + clip->name + "' has broken keys");
                const size_t per = cubic ? 3 : 1;  // in tangent, value, out tangent
                // Ten cubic rotation keys need 10 * 4 * 3 = 120 numbers; ten linear positions need
                // 30.
                if (times.empty() || values.size() != times.size() * components * per)
                    return fail("clip '" + clip->name + "' has not one value for each key time");
                // For key 2 of a cubic position curve, `which` 1 starts at (2 * 3 + 1) * 3 = 21.
                // Tangents go through the same mirroring as values, since it only changes signs;
                // scales are passed on unchanged.
                auto value = [&](size_t key, size_t which) {
                    const float* v = &values[(key * per + which) * components];
                    if (curve.property == CurveProperty::Rotation) {
                        Quaternion q = mirrored(Quaternion{v[0], v[1], v[2], v[3]});
                        return Vector4{q.x, q.y, q.z, q.w};
                    }
                    Vector3 p{v[0], v[1], v[2]};
                    if (curve.property == CurveProperty::Position)
                        p = mirrored(p);
                    return Vector4{p, 0};
                };
                for (size_t k = 0; k < times.size(); ++k) {
                    // Two keys may share a time, but time may not run backwards.
                    if (times[k] < 0 || (k > 0 && times[k] < times[k - 1]))
                        return fail("clip '" + clip->name + "' has key times out of order");
                    Keyframe key{times[k], value(k, cubic ? 1 : 0), {}, {}};
                    if (cubic) {
                        key.inTangent = value(k, 0), key.outTangent = value(k, 2);
                    } else if (curve.property == CurveProperty::Rotation) {
                        Quaternion q = Quaternion{key.value.x, key.value.y, key.value.z, key.value.w}.normalized();
                        key.value = {q.x, q.y, q.z, q.w};
                    }
                    curve.keys.push_back(key);
                }
                // Channels may end at different times, so the clip lasts as long as its longest
                // curve.
                clip->length = std::max(clip->length, curve.keys.back().time);
                clip->curves.push_back(std::move(curve));
            }
            // Must come before the loop test: with the travel taken out of the root's curve, a
            // walk that ends ahead of where it began can still end in its first pose and loop.
            rootMotion(*clip);
            clip->loop = endsWhereItStarts(*clip);
            out.clips.push_back(std::move(clip));
        }
        return true;
    }
};

}  // namespace

// ---- Model ----------------------------------------------------------------------------------
std::string Model::nodePath(int node) const {
    // Walks from the node up to its root, putting each name in front, which gives a path such as
    // "hips/spine/head". A number outside the list gives an empty path.
    std::string path;
    for (int n = node; n >= 0 && n < static_cast<int>(nodes.size()); n = nodes[n].parent)
        path = path.empty() ? nodes[n].name : nodes[n].name + "/" + path;
    return path;
}

int Model::nodeNamed(const std::string& name) const {
    // A linear search with an exact match; the first node of that name wins.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Hands out the model's own clip, not a copy, so a change made through the result is seen by
// everyone who uses it.
std::shared_ptr<AnimationClip> Model::clipNamed(const std::string& name) const {
    for (const auto& c : clips)
        if (c->name == name)
            return c;
    return nullptr;
}

std::shared_ptr<Model> Model::loadGltf(const std::string& fullPath, std::string& error) {
    tinygltf::Model file;
    if (!readGltfFile(fullPath, file, error))
        return nullptr;
    auto model = std::make_shared<Model>();
    Reader r{file, *model, error, {}};
    // The steps run from left to right and stop at the first failure, whose reason is then in
    // `error`.
    if (!r.nodes() || !r.meshes() || !r.animations())
        return nullptr;
    // Text left in the caller's string from before must not look like a failure of this load.
    error.clear();
    return model;
}

namespace {
// Nothing reads this constant; it exists so that its initializer registers the loader at start-up.
const bool kModelLoader [[maybe_unused]] =
    Assets::registerLoader<Model>([](const std::string& fullPath, std::string& error) -> std::shared_ptr<Asset> {
        return Model::loadGltf(fullPath, error);
    });

// "models/skulk.glb#walk": the clip of that name in the model.
std::shared_ptr<AnimationClip> clipInModel(const std::string& file, const std::string& name, std::string& error) {
    // The model is read once and shared with the scenes that draw it.
    std::string content = Application::contentPath();
    // With the content path "/game/content", the file "/game/content/models/skulk.glb" becomes
    // "/models/skulk.glb", and the loop then removes the leading slash. A path that does not begin
    // with the content path is kept, apart from leading slashes.
    std::string relative = file.rfind(content, 0) == 0 ? file.substr(content.size()) : file;
    while (!relative.empty() && relative.front() == '/')
        relative.erase(0, 1);
    std::string why;
    // Null both when loading failed and when the asset is not a Model.
    auto model = std::dynamic_pointer_cast<Model>(Assets::load(relative, typeid(Model), &why));
    if (!model) {
        error = why;
        return nullptr;
    }
    if (auto clip = model->clipNamed(name))
        return clip;
    // Lists the clips the model does have, so that a misspelt name can be corrected from the
    // message alone.
    std::string names;
    for (const auto& c : model->clips)
        names += (names.empty() ? "" : ", ") + c->name;
    error = "the model has no clip '" + name + "'" + (names.empty() ? " (it has none)" : "; it has " + names);
    return nullptr;
}
// The comma runs the call and then yields true, so the constant has a value to take.
const bool kClipsInModels [[maybe_unused]] = (AnimationClip::setEmbeddedReader(clipInModel), true);
}  // namespace

// ---- ModelRenderer --------------------------------------------------------------------------
void ModelRenderer::describe(Schema<ModelRenderer>& s) {
    s.inherit<Renderer>();
    s.field("model", &ModelRenderer::model, "a .glb under content/models; its nodes become child objects").required();
    s.help(
        "Draws a model (glTF) with its materials; its nodes are child objects that clips and state graphs move, "
        "and its skin follows them. Clips are named \"models/NAME.glb#CLIP\".");
}

void ModelRenderer::created() {
    // Made here and not at the first draw, so that joint() can find them as soon as the component
    // has been created.
    buildJoints();
}

void ModelRenderer::buildJoints() {
    m_joints.clear();
    // Set before anything else can return or call pose(). That function comes back here while
    // model and m_built differ, so setting it late would recurse without end.
    m_built = model;
    if (!model)
        return;
    m_joints.resize(model->nodes.size());
    // A copy of an object that already has them (a spawned template) reuses its joints.
    for (size_t i = 0; i < model->nodes.size(); ++i) {
        const ModelNode& n = model->nodes[i];
        // Nodes are stored parents first, so the parent's entry in m_joints is already filled. Top
        // nodes hang on this object itself.
        Transform& parent = n.parent >= 0 ? *m_joints[n.parent] : transform();
        Transform* found = nullptr;
        for (int c = 0; c < parent.childCount() && !found; ++c)
            if (parent.child(c).sceneObject().name() == n.name)
                found = &parent.child(c);
        // Only new objects are put in the rest pose; a joint that was found keeps the pose it has.
        if (!found) {
            SceneObject& o = world().createObject(n.name, &parent);
            o.setLayer(sceneObject().layer());
            found = &o.transform();
            found->setLocalPosition(n.position);
            found->setLocalRotation(n.rotation);
            found->setLocalScale(n.scale);
        }
        m_joints[i] = *found;
    }
    m_jointModel.assign(model->nodes.size(), Matrix4::identity);
    // Twelve floats a joint: the top three rows of its matrix. The fourth row of an affine matrix
    // is the same for every joint and is left out.
    m_rows.assign(model->nodes.size() * 12, 0.0f);
    // Fills the rows and the bounds at once, so they are usable before the first prepare().
    pose();
}

void ModelRenderer::pose() {
    if (model != m_built)
        buildJoints();  // the model was changed by code
    if (!model)
        return;
    const size_t n = model->nodes.size();
    for (size_t i = 0; i < n; ++i) {
        const Transform* t = m_joints[i].get();
        const int parent = model->nodes[i].parent;
        // A removed joint holds its rest pose instead of pulling the skin to the origin.
        Matrix4 local = t ? Matrix4::compose(t->localPosition(), t->localRotation(), t->localScale())
                          : Matrix4::compose(model->nodes[i].position, model->nodes[i].rotation, model->nodes[i].scale);
        // The chain follows the model's parents, not the scene's, and stops at this object: the
        // results are in the renderer's own space and do not change when the whole object moves.
        m_jointModel[i] = parent >= 0 ? m_jointModel[parent] * local : local;
        // The inverse bind takes a stored vertex into the joint's space and the joint's current
        // matrix brings it back out, posed.
        Matrix4 skin = m_jointModel[i] * model->inverseBind[i];
        // Row by row: the x translation of joint 2 is at 2 * 12 + 3 = 27.
        float* row = &m_rows[i * 12];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                row[r * 4 + c] = skin.at(r, c);
    }
    // A skinned vertex is a weighted mean of points that lie in their joints' moved boxes, so a
    // box around those boxes holds it. The result may be larger than the figure but not smaller.
    bool any = false;
    Vector3 lo, hi;
    for (const ModelPart& part : model->parts)
        for (size_t j = 0; j < n; ++j) {
            if (!part.jointBoxes[j].used)
                continue;
            Bounds b = part.jointBoxes[j].box.transformed(m_jointModel[j]);
            lo = any ? Vector3::min(lo, b.min()) : b.min();
            hi = any ? Vector3::max(hi, b.max()) : b.max();
            any = true;
        }
    // Without a used joint the result is a default box.
    m_posedBounds = any ? Bounds::fromMinMax(lo, hi) : Bounds{};
}

// Works out on the CPU where a vertex ended up at the last pose(), in this object's own space. A
// part or index out of range gives a default vector.
Vector3 ModelRenderer::skinnedVertex(int part, size_t index) const {
    if (!model || part < 0 || part >= static_cast<int>(model->parts.size()))
        return {};
    const Mesh& m = *model->parts[part].mesh;
    if (index >= m.vertices().size())
        return {};
    Vector3 p = m.vertices()[index], sum;
    // The vertex is moved by each of its four joints and the results are averaged by weight; slots
    // with weight 0 add nothing.
    for (int k = 0; k < 4; ++k) {
        float w = weightAt(m.weights()[index], k);
        const float* r = &m_rows[m.joints()[index][k] * 12];
        sum = sum + Vector3{r[0] * p.x + r[1] * p.y + r[2] * p.z + r[3], r[4] * p.x + r[5] * p.y + r[6] * p.z + r[7],
                            r[8] * p.x + r[9] * p.y + r[10] * p.z + r[11]} *
                        w;
    }
    return sum;
}

Transform* ModelRenderer::joint(const std::string& name) const {
    if (!model)
        return nullptr;
    int i = model->nodeNamed(name);
    // The size check covers a model set by code whose joints are not built yet. The result is also
    // null if the joint's object has been removed.
    return i >= 0 && i < static_cast<int>(m_joints.size()) ? m_joints[i].get() : nullptr;
}

void ModelRenderer::prepare(Vector3) {
    // The viewpoint handed in plays no part; posing here makes the rows and bounds reflect what
    // clips and code did to the joints.
    pose();
}

Bounds ModelRenderer::bounds() const {
    // The object's own transform is applied on each call, so moving it needs no new pose; changes
    // to joints show after the next pose().
    return m_posedBounds.transformed(transform().toWorldMatrix());
}
Bounds ModelRenderer::localBounds(const Mesh&) const {
    // The parts share one skeleton and one box, so the mesh asked about makes no difference.
    return m_posedBounds;
}
const Mesh* ModelRenderer::drawMesh() const {
    return partMesh(0);
}
int ModelRenderer::partCount() const {
    // Zero while the model differs from the one the joints were built for, so a new model's parts
    // are not drawn with the old model's rows.
    return model && model == m_built ? static_cast<int>(model->parts.size()) : 0;
}
const Mesh* ModelRenderer::partMesh(int part) const {
    // The pointer stays the model's property and must not be kept after the model is let go.
    // partMaterial() is the same.
    return part >= 0 && part < partCount() ? model->parts[part].mesh.get() : nullptr;
}
const Material* ModelRenderer::partMaterial(int part) const {
    return part >= 0 && part < partCount() ? model->parts[part].material.get() : nullptr;
}
const float* ModelRenderer::jointRows(int& count) const {
    // `count` is the number of joints, with 12 floats for each. The pointer leads into m_rows and
    // may become invalid when the joints are rebuilt.
    count = partCount() > 0 ? static_cast<int>(model->nodes.size()) : 0;
    return count ? m_rows.data() : nullptr;
}

// ---- JointAttachment ------------------------------------------------------------------------
void JointAttachment::describe(Schema<JointAttachment>& s) {
    s.field("model", &JointAttachment::model, "the model whose joint holds this object").required();
    s.field("joint", &JointAttachment::joint, "the node's name in the model").required();
    s.help(
        "Holds this object to a joint of a model (a torch in a hand): its local pose is the offset from the "
        "joint.");
}

void JointAttachment::start() {
    // Null if no model is set, or if it has no such joint. The object then keeps its parent, and
    // the warning tells the two cases apart.
    Transform* j = model ? model->joint(joint) : nullptr;
    if (!j) {
        Log::warning("'" + sceneObject().name() + "': no joint '" + joint + "' in " +
                     (model && model->model ? "model '" + model->model->path() + "'" : "an empty model") +
                     "; it stays where it is");
        return;
    }
    // The local pose is kept as authored and from now on counts from the joint, which makes it the
    // offset the help text speaks of.
    transform().setParent(j, false);
}

// ---- ClipCycle ------------------------------------------------------------------------------
void ClipCycle::describe(Schema<ClipCycle>& s) {
    s.field("secondsEach", &ClipCycle::secondsEach);
    s.help("Plays the clips of the object's AnimationPlayer one after another, secondsEach seconds each.");
}

void ClipCycle::update() {
    m_elapsed += Time::delta();
    // The floor of 0.1 seconds keeps a zero or negative setting from switching clips every frame.
    if (m_elapsed < std::max(secondsEach, 0.1f))
        return;
    // Time beyond the interval is dropped, not carried over, so a slow frame makes one clip run a
    // little longer without shortening the next.
    m_elapsed = 0;
    AnimationPlayer* player = sceneObject().component<AnimationPlayer>();
    if (!player || player->clips.empty())
        return;
    // Tested just before use, so it also covers a clip list that has become shorter since the last
    // switch.
    if (m_next >= player->clips.size())
        m_next = 0;
    // The position moves on even if the entry is empty; the clip already playing then goes on for
    // another interval.
    if (const auto& clip = player->clips[m_next++])
        player->play(clip->name);
}

TX_REGISTER(ModelRenderer);
TX_REGISTER(ClipCycle);
TX_REGISTER(JointAttachment);

}  // namespace tx
