/*
 * Holds the geometry of a mesh, generates the basic shapes and imports glTF models. The setters
 * replace one array each and raise the version, which tells users of the mesh that its data
 * changed. Shapes are assembled in a `Builder`, which fixes the winding of each triangle, and are
 * cached after the first request. A glTF file is parsed with restricted file callbacks, then its
 * node tree is walked and the triangle primitives found there are flattened into one mesh in the
 * engine's left-handed space. Vertices must be set before triangles, and triangles before normals
 * are recalculated.
 */
#include "engine/render/Mesh.h"

#include <tiny_gltf.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/core/Assets.h"
#include "engine/core/Files.h"
#include "engine/math/Scalar.h"

namespace tx {

namespace {
std::atomic<uint32_t> g_nextMeshId{1};
}

// The box around the transformed box, still aligned to the axes. Absolute matrix entries add up
// the furthest reach of the extents on each axis, whatever the signs of the rotation. Extents (1,
// 2, 3) turned 90 degrees about Y become (3, 2, 1); a unit square turned 45 degrees grows by about
// 1.41 on both its axes.
Bounds Bounds::transformed(const Matrix4& m) const {
    Vector3 c = m.applyToPointAffine(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m.at(row, 0)) * extents.x + std::fabs(m.at(row, 1)) * extents.y +
                 std::fabs(m.at(row, 2)) * extents.z;
    return {c, e};
}

Mesh::Mesh() : m_id(g_nextMeshId++) {}

// The bounds follow the vertices here, so callers need not refresh them. Existing triangles are
// not checked again; set them after the vertices they refer to.
void Mesh::setVertices(std::vector<Vector3> v) {
    m_vertices = std::move(v);
    recalculateBounds();
    ++m_version;
}
void Mesh::setNormals(std::vector<Vector3> n) {
    m_normals = std::move(n);
    ++m_version;
}
void Mesh::setUV(std::vector<Vector2> uv) {
    m_uv = std::move(uv);
    ++m_version;
}
// Joints and weights are parallel arrays, one entry of each per vertex. If their lengths differ,
// both are dropped and the mesh ends up without a skin.
void Mesh::setSkin(std::vector<std::array<uint16_t, 4>> joints, std::vector<Vector4> weights) {
    if (joints.size() != weights.size())
        joints.clear(), weights.clear();
    m_joints = std::move(joints);
    m_weights = std::move(weights);
    ++m_version;
}
void Mesh::setTriangles(std::vector<uint32_t> t) {
    // An index past the vertices would read outside the GPU buffer: drop the broken triangles.
    std::vector<uint32_t> kept;
    kept.reserve(t.size());
    // Written as `i + 2 < size` because `size - 2` would wrap around for an empty list. One or two
    // indices left over at the end are ignored: 7 indices give at most 2 triangles.
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        if (t[i] < m_vertices.size() && t[i + 1] < m_vertices.size() && t[i + 2] < m_vertices.size())
            kept.insert(kept.end(), {t[i], t[i + 1], t[i + 2]});
    m_triangles = std::move(kept);
    ++m_version;
}
void Mesh::recalculateBounds() {
    // Without vertices there is no first element to start `lo` and `hi` from.
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    Vector3 lo = m_vertices[0], hi = m_vertices[0];
    for (Vector3 v : m_vertices) {
        lo = Vector3::min(lo, v);
        hi = Vector3::max(hi, v);
    }
    m_bounds = Bounds::fromMinMax(lo, hi);
}
// Sums the face normals at each vertex and normalises the result, so triangles that share a vertex
// are smoothed together. For a hard edge the vertices must be duplicated, as `box` does.
void Mesh::recalculateNormals() {
    std::vector<Vector3> n(m_vertices.size());
    for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
        Vector3 a = m_vertices[m_triangles[i]], b = m_vertices[m_triangles[i + 1]], c = m_vertices[m_triangles[i + 2]];
        // Counter-clockwise on screen in a left-handed space: the normal is -(b-a)x(c-a).
        Vector3 f = -Vector3::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k)
            n[m_triangles[i + k]] += f;
    }
    for (Vector3& v : n)
        v = v.normalized();
    setNormals(std::move(n));
}

// ---- primitives -----------------------------------------------------------------------------
namespace {

// Collects one shape. `v`, `n` and `uv` grow together in `vertex`, so one index addresses all
// three, and the shape functions can append to the same builder one after another.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;

    uint32_t vertex(Vector3 p, Vector3 normal, Vector2 texcoord) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(texcoord);
        return static_cast<uint32_t>(v.size() - 1);
    }
    /// Adds a triangle facing along its corners' normals, whatever order they come in.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        // The front face lies opposite the cross product, the same convention as in
        // `recalculateNormals`. A positive dot product therefore means the triangle faces away
        // from its normals, and swapping two corners turns it over. The vertices must already have
        // their normals. A triangle without area gives 0 and keeps its order.
        Vector3 face = Vector3::cross(v[b] - v[a], v[c] - v[a]);
        if (Vector3::dot(face, n[a] + n[b] + n[c]) > 0)
            std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // Split along the a-c diagonal, so the corners must be given in order around the edge.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // Moves the arrays out, so the builder is spent afterwards. The triangles come after the
    // vertices because `setTriangles` drops every index that has no vertex yet.
    std::shared_ptr<Mesh> build() {
        auto m = std::make_shared<Mesh>();
        m->setVertices(std::move(v));
        m->setNormals(std::move(n));
        m->setUV(std::move(uv));
        m->setTriangles(std::move(t));
        return m;
    }
};

// Each face has four vertices of its own, 24 in all, so normals stay flat and every face shows the
// whole texture.
void box(Builder& b, Vector3 half) {
    const Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            // For X (a = 0) the face spans Y and Z; the remainder wraps the axes round for the
            // others. Both signs use the same `u` and `w`, which reverses the corner order on one
            // of the two faces; `Builder::triangle` puts that right.
            Vector3 n = axes[a] * sign, u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            Vector3 c = Vector3::scale(n, half);
            Vector3 du = Vector3::scale(u, half), dw = Vector3::scale(w, half);
            uint32_t i0 = b.vertex(c - du - dw, n, {0, 0});
            uint32_t i1 = b.vertex(c + du - dw, n, {1, 0});
            uint32_t i2 = b.vertex(c + du + dw, n, {1, 1});
            uint32_t i3 = b.vertex(c - du + dw, n, {0, 1});
            b.quad(i0, i1, i2, i3);
        }
}

/// A surface of revolution about Y: `profile(s)` gives (radius, height, normal in the XY
/// plane) for s in [0, 1] from bottom to top.
void lathe(Builder& b, int rings, int segments, const std::function<void(float, float&, float&, Vector2&)>& profile) {
    // Counts from the vertices already in the builder, so a lathe can follow other parts.
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int r = 0; r <= rings; ++r) {
        float s = static_cast<float>(r) / rings, radius, y;
        Vector2 pn;
        profile(s, radius, y, pn);
        // `<=` repeats the first column at the end, in the same place but with u = 1 instead of 0.
        // Sharing the column would squeeze the whole texture backwards into the last segment. A
        // sphere of 16 rings and 24 segments thus has 17 x 25 = 425 vertices.
        for (int k = 0; k <= segments; ++k) {
            float a = math::kPi * 2 * k / segments;
            Vector3 dir{std::cos(a), 0, std::sin(a)};
            // `pn.x` is the outward part of the normal and `pn.y` the vertical part; `dir` swings
            // the outward part round the axis.
            b.vertex(dir * radius + Vector3{0, y, 0}, (dir * pn.x + Vector3{0, pn.y, 0}).normalized(),
                     {static_cast<float>(k) / segments, s});
        }
    }
    uint32_t row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            // `i + 1` is the next column and `i + row` the same column one ring higher.
            uint32_t i = first + r * row + k;
            // Degenerate triangles at the poles are harmless and keep the loop simple.
            b.quad(i, i + 1, i + row + 1, i + row);
        }
}

// A flat cap with its own vertices, so its edge does not blend with the side it closes. `facing`
// is 1 for up and -1 for down; the same corner order serves both, because `Builder::triangle`
// turns the triangles to match. The texture is a circle cut from the middle of the image.
void disc(Builder& b, float y, float radius, float facing, int segments) {
    Vector3 n{0, facing, 0};
    uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int k = 0; k <= segments; ++k) {
        float a = math::kPi * 2 * k / segments;
        b.vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n,
                 {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int k = 0; k < segments; ++k)
        b.triangle(centre, first + k, first + k + 1);
}

std::shared_ptr<Mesh> makePrimitive(BasicShape type) {
    Builder b;
    switch (type) {
        case BasicShape::Cube:
            box(b, {0.5f, 0.5f, 0.5f});
            break;
        case BasicShape::Sphere:
            lathe(b, 16, 24, [](float s, float& r, float& y, Vector2& n) {
                // `phi` is the latitude, from -90 degrees at s = 0 to 90 at s = 1. The position is
                // the unit normal times the radius 0.5.
                float phi = math::kPi * (s - 0.5f);
                r = 0.5f * std::cos(phi);
                y = 0.5f * std::sin(phi);
                n = {std::cos(phi), std::sin(phi)};
            });
            break;
        case BasicShape::Capsule:
            // Two hemispheres of radius 0.5 joined by a cylinder: 2 units tall in all.
            lathe(b, 24, 24, [](float s, float& r, float& y, Vector2& n) {
                // The latitude again runs from pole to pole, but each half is shifted by 0.5 away
                // from the middle. Ring 12 of 24 has s = 0.5 and lies at y = 0.5, while ring 11
                // lies at about -0.565, so the band between them forms the straight side.
                float phi = math::kPi * (s * 2 - 1) * 0.5f;
                r = 0.5f * std::cos(phi);
                y = 0.5f * std::sin(phi) + (s < 0.5f ? -0.5f : 0.5f);
                n = {std::cos(phi), std::sin(phi)};
            });
            break;
        case BasicShape::Cylinder:
            // One band from y = -1 to y = 1 is enough for a straight side. Its normals are
            // horizontal, and the discs below close the ends.
            lathe(b, 1, 24, [](float s, float& r, float& y, Vector2& n) {
                r = 0.5f;
                y = s * 2 - 1;
                n = {1, 0};
            });
            disc(b, 1, 0.5f, 1, 24);
            disc(b, -1, 0.5f, -1, 24);
            break;
        case BasicShape::Plane: {
            const int cells = 10;
            uint32_t first = static_cast<uint32_t>(b.v.size());
            // 11 x 11 vertices for 10 x 10 cells, covering -5 to 5 on X and Z with the texture
            // stretched once over the whole plane.
            for (int z = 0; z <= cells; ++z)
                for (int x = 0; x <= cells; ++x)
                    b.vertex({x - 5.0f, 0, z - 5.0f}, Vector3::up, {x / 10.0f, z / 10.0f});
            for (int z = 0; z < cells; ++z)
                for (int x = 0; x < cells; ++x) {
                    // A row holds `cells + 1` vertices, so `i + cells + 1` is the neighbour in the
                    // next row and `i + cells + 2` the corner diagonally across.
                    uint32_t i = first + z * (cells + 1) + x;
                    b.quad(i, i + 1, i + cells + 2, i + cells + 1);
                }
            break;
        }
        case BasicShape::Quad: {
            Vector3 n = Vector3::back;
            uint32_t i0 = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
            uint32_t i1 = b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
            uint32_t i2 = b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
            uint32_t i3 = b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
            b.quad(i0, i1, i2, i3);
            break;
        }
    }
    return b.build();
}

}  // namespace

std::shared_ptr<Mesh> Mesh::primitive(BasicShape type) {
    // Indexed by the enum's value, so the array needs a slot for every shape: a new `BasicShape`
    // must enlarge it. Callers share the cached mesh, and editing it changes that shape for all of
    // them.
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    auto& m = cache[static_cast<size_t>(type)];
    if (!m)
        m = makePrimitive(type);
    return m;
}

// ---- glTF -----------------------------------------------------------------------------------
namespace {

using Mat = std::array<double, 16>;  // column-major, glTF's own right-handed space

// Element (row, c) is stored at `c * 4 + row`. The product applies `b` first and then `a`, which
// is why the parent's matrix goes on the left.
Mat multiply(const Mat& a, const Mat& b) {
    Mat r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
    return r;
}

// The node's own transform relative to its parent. A full matrix takes precedence; otherwise
// missing parts keep their identity values.
Mat nodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Mat m;
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    double t[3] = {0, 0, 0}, s[3] = {1, 1, 1}, q[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < node.translation.size() && i < 3; ++i)
        t[i] = node.translation[i];
    for (size_t i = 0; i < node.scale.size() && i < 3; ++i)
        s[i] = node.scale[i];
    for (size_t i = 0; i < node.rotation.size() && i < 4; ++i)
        q[i] = node.rotation[i];
    double x = q[0], y = q[1], z = q[2], w = q[3];
    // Translation x rotation x scale, written out column by column. The quaternion is (x, y, z, w)
    // and is taken to be of unit length. Each scale factor multiplies a whole column, so it acts
    // along the node's own axes before the rotation; the translation fills elements 12 to 14.
    Mat m = {(1 - 2 * (y * y + z * z)) * s[0],
             (2 * (x * y + z * w)) * s[0],
             (2 * (x * z - y * w)) * s[0],
             0,
             (2 * (x * y - z * w)) * s[1],
             (1 - 2 * (x * x + z * z)) * s[1],
             (2 * (y * z + x * w)) * s[1],
             0,
             (2 * (x * z + y * w)) * s[2],
             (2 * (y * z - x * w)) * s[2],
             (1 - 2 * (x * x + y * y)) * s[2],
             0,
             t[0],
             t[1],
             t[2],
             1};
    return m;
}

/// Reads accessor `index` as floats, `components` per element; false if it is not that shape.
bool readFloats(const tinygltf::Model& model, int index, int components, std::vector<float>& out) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        return false;
    const tinygltf::Accessor& a = model.accessors[index];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(a.type) != components ||
        a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return false;
    const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        return false;
    const auto& data = model.buffers[view.buffer].data;
    // A stride of 0 means tightly packed elements: 12 bytes for three floats. Otherwise the view
    // interleaves several attributes, and the stride steps over the others.
    size_t stride = view.byteStride ? view.byteStride : components * sizeof(float);
    size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride. The test for a count above 0
    // comes first because `count - 1` would wrap around; an empty accessor succeeds with an empty
    // result.
    if (a.count > 0 && start + (a.count - 1) * stride + components * sizeof(float) > data.size())
        return false;
    out.resize(a.count * components);
    // Copied as bytes, since the offset into the buffer need not be aligned for a float.
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * components], &data[start + i * stride], components * sizeof(float));
    return true;
}

// Widens indices of 1, 2 or 4 bytes to 32 bits, so the rest of the import deals with one type.
bool readIndices(const tinygltf::Model& model, int index, std::vector<uint32_t>& out) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        return false;
    const tinygltf::Accessor& a = model.accessors[index];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return false;
    const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        return false;
    const auto& data = model.buffers[view.buffer].data;
    int size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (size != 1 && size != 2 && size != 4)
        return false;
    size_t stride = view.byteStride ? view.byteStride : size;
    size_t start = view.byteOffset + a.byteOffset;
    if (a.count > 0 && start + (a.count - 1) * stride + size > data.size())
        return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = &data[start + i * stride];
        // glTF data is little-endian, and putting the bytes together by hand works on any host:
        // bytes 2, 1 give 2 + 256 = 258. The top byte is cast before the shift so that it cannot
        // run into the sign bit of an int.
        out[i] = size == 1   ? p[0]
                 : size == 2 ? uint32_t(p[0] | p[1] << 8)
                             : uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
    }
    return true;
}

}  // namespace

namespace {
// 268,435,456 bytes, which also fits the `unsigned int` lengths `readGltfFile` hands to the
// parser.
constexpr size_t kMaxGltfFileBytes = 256u << 20;  // a model, its buffers or one of its images

// The glTF reader opens the files a model names (buffers, images) through these, so a URI
// with ".." or a link out of content/ is refused like any other asset path, and nothing is
// expanded or written.
// Found, so that reading it says why it is refused instead of "not found".
bool gltfFileExists(const std::string& path, void*) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}
std::string gltfExpandPath(const std::string& path, void*) {
    return path;
}
bool gltfReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void*) {
    std::string why, text;
    // The path check comes before the read, and whichever of the two fails leaves its reason in
    // `why`. The message is appended with a newline because `err` may already hold others;
    // `readGltfFile` joins them later.
    if (!Assets::isOpenableContentFile(path, why, kMaxGltfFileBytes) ||
        !readWholeFile(path, kMaxGltfFileBytes, text, why)) {
        if (err)
            *err += clipped(path) + " " + why + "\n";
        return false;
    }
    out->assign(text.begin(), text.end());
    return true;
}
bool gltfWriteFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err)
        *err += "models are never written\n";
    return false;
}
}  // namespace

bool readGltfFile(const std::string& fullPath, tinygltf::Model& model, std::string& error) {
    tinygltf::TinyGLTF loader;
    // Must be set before either load call, as buffers and images are fetched during parsing.
    loader.SetFsCallbacks({gltfFileExists, gltfExpandPath, gltfReadFile, gltfWriteFile, nullptr});
    std::string warn;
    std::string text;
    if (!readWholeFile(fullPath, kMaxGltfFileBytes, text, error))
        return false;
    // Relative URIs inside the model are resolved against the folder the model lies in.
    std::string folder = std::filesystem::path(fullPath).parent_path().string();
    // Only a name ending in lowercase ".glb" is parsed as binary; all others are taken as JSON
    // text.
    bool binary = fullPath.size() > 4 && fullPath.compare(fullPath.size() - 4, 4, ".glb") == 0;
    bool ok =
        binary ? loader.LoadBinaryFromMemory(&model, &error, &warn, reinterpret_cast<const unsigned char*>(text.data()),
                                             static_cast<unsigned int>(text.size()), folder)
               : loader.LoadASCIIFromString(&model, &error, &warn, text.data(), static_cast<unsigned int>(text.size()),
                                            folder);
    // Trailing breaks go first, so "a\nb\n" becomes "a; b" without a dangling separator.
    while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
        error.pop_back();
    // The reader may list several faults on lines of their own: one line says them all.
    for (size_t at; (at = error.find('\n')) != std::string::npos;)
        error.replace(at, 1, "; ");
    error = clipped(error, 300);
    // A failed load must always give the caller a reason to show.
    if (!ok && error.empty())
        error = "not a readable glTF file";
    return ok;
}

std::shared_ptr<Mesh> Mesh::loadGltf(const std::string& fullPath, std::string& error) {
    tinygltf::Model model;
    if (!readGltfFile(fullPath, model, error))
        return nullptr;
    std::vector<Vector3> verts, norms;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> tris;
    // Stays true only while every primitive read so far brought its own normals.
    bool anyNormals = true;
    // A `std::function` rather than `auto`, because the lambda calls itself. `parent` is the
    // transform accumulated from the root, so vertices land directly in model space.
    std::function<void(int, const Mat&, int)> visit = [&](int nodeIndex, const Mat& parent, int depth) {
        if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model.nodes.size()) || depth > 64)
            return;  // a cycle or a dangling child in a broken file
        const tinygltf::Node& node = model.nodes[nodeIndex];
        Mat m = multiply(parent, nodeMatrix(node));
        if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size()))
            for (const tinygltf::Primitive& p : model.meshes[node.mesh].primitives) {
                // Strips, fans, lines and points are skipped; -1 stands for an unset mode and
                // counts as triangles.
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
                    continue;
                auto pos = p.attributes.find("POSITION");
                std::vector<float> P, N, T;
                if (pos == p.attributes.end() || !readFloats(model, pos->second, 3, P))
                    continue;
                auto nit = p.attributes.find("NORMAL");
                bool hasN = nit != p.attributes.end() && readFloats(model, nit->second, 3, N);
                auto tit = p.attributes.find("TEXCOORD_0");
                bool hasT = tit != p.attributes.end() && readFloats(model, tit->second, 2, T);
                anyNormals = anyNormals && hasN;
                // A primitive's indices count from its own first vertex. If 24 vertices are
                // already stored, its index 0 becomes 24 in the merged mesh.
                uint32_t base = static_cast<uint32_t>(verts.size());
                size_t count = P.size() / 3;
                for (size_t i = 0; i < count; ++i) {
                    double x = P[i * 3], y = P[i * 3 + 1], z = P[i * 3 + 2];
                    // Mirroring Z turns glTF's right-handed space into ours and keeps its
                    // counter-clockwise front faces counter-clockwise on screen.
                    verts.push_back({float(m[0] * x + m[4] * y + m[8] * z + m[12]),
                                     float(m[1] * x + m[5] * y + m[9] * z + m[13]),
                                     -float(m[2] * x + m[6] * y + m[10] * z + m[14])});
                    if (hasN) {
                        double a = N[i * 3], b = N[i * 3 + 1], c = N[i * 3 + 2];
                        Vector3 n{float(m[0] * a + m[4] * b + m[8] * c), float(m[1] * a + m[5] * b + m[9] * c),
                                  -float(m[2] * a + m[6] * b + m[10] * c)};
                        norms.push_back(n.normalized());
                    } else {
                        // A placeholder that keeps `norms` as long as `verts`. It never reaches
                        // the mesh, because `anyNormals` is false by now and the normals are
                        // recalculated.
                        norms.push_back(Vector3::up);
                    }
                    // glTF's texture origin is the top left; ours is the bottom left.
                    uvs.push_back(hasT ? Vector2{T[i * 2], 1 - T[i * 2 + 1]} : Vector2{});
                }
                std::vector<uint32_t> idx;
                if (p.indices >= 0) {
                    if (!readIndices(model, p.indices, idx))
                        continue;
                } else {
                    // Without indices the vertices themselves form the triangles, three after
                    // three.
                    for (uint32_t i = 0; i < count; ++i)
                        idx.push_back(i);
                }
                for (uint32_t i : idx)
                    tris.push_back(base + i);
            }
        for (int child : node.children)
            visit(child, m, depth + 1);
    };
    const Mat identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A file that names no default scene shows its first one.
    int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size()))
        for (int n : model.scenes[scene].nodes)
            visit(n, identity, 0);
    else
        for (size_t n = 0; n < model.nodes.size(); ++n)
            visit(static_cast<int>(n), identity, 0);
    if (verts.empty()) {
        error = "the file has no triangle meshes";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    // Vertices go first so that `setTriangles` can check the indices, and `recalculateNormals`
    // comes last because it reads both. One primitive without normals makes the whole mesh use
    // calculated ones.
    mesh->setVertices(std::move(verts));
    mesh->setUV(std::move(uvs));
    mesh->setTriangles(std::move(tris));
    if (anyNormals)
        mesh->setNormals(std::move(norms));
    else
        mesh->recalculateNormals();
    return mesh;
}

// The initialiser registers the loader as a side effect during static initialisation; the variable
// exists only to make it run.
static const bool kMeshLoader [[maybe_unused]] =
    Assets::registerLoader<Mesh>([](const std::string& fullPath, std::string& error) -> std::shared_ptr<Asset> {
        return Mesh::loadGltf(fullPath, error);
    });

}  // namespace tx
