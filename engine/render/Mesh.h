#pragma once
// Triangle meshes: the built-in primitives and models read from glTF 2.0 files.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Matrix4.h"
#include "engine/render/GpuResource.h"

namespace tx {

/// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    static Bounds fromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    /// The box around this one moved by `m` (an affine matrix).
    Bounds transformed(const Matrix4& m) const;
};

enum class BasicShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

/// Positions, normals and texture coordinates of triangles; a triangle faces the viewer when
/// its corners run counter-clockwise on screen.
class Mesh : public Asset {
public:
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<Vector3>& normals() const { return m_normals; }
    const std::vector<Vector2>& uv() const { return m_uv; }
    const std::vector<uint32_t>& triangles() const { return m_triangles; }
    void setVertices(std::vector<Vector3> v);
    void setNormals(std::vector<Vector3> n);
    void setUV(std::vector<Vector2> uv);
    /// Three indices per triangle; each must be below the vertex count.
    void setTriangles(std::vector<uint32_t> t);
    /// Skinned meshes: per vertex, four joints of the model (indices into its joint list) and
    /// their weights (summing to 1). Empty for a rigid mesh.
    const std::vector<std::array<uint16_t, 4>>& joints() const { return m_joints; }
    const std::vector<Vector4>& weights() const { return m_weights; }
    /// Both as long as the vertex list, or both empty.
    void setSkin(std::vector<std::array<uint16_t, 4>> joints, std::vector<Vector4> weights);
    bool skinned() const { return !m_weights.empty(); }
    void recalculateNormals();
    void recalculateBounds();
    const Bounds& bounds() const { return m_bounds; }

    /// Bumped by every change; the GPU copy re-uploads when it differs.
    uint64_t version() const { return m_version; }
    /// Unique per mesh, for sorting draws.
    uint32_t id() const { return m_id; }

    /// The shared built-in mesh of a primitive kind (unit sized, centred on the origin;
    /// the plane is 10 x 10 facing up, the quad 1 x 1 facing -Z).
    static std::shared_ptr<Mesh> primitive(BasicShape type);
    /// A glTF 2.0 file (.gltf or .glb): every primitive of every mesh, with node transforms
    /// applied, merged into one mesh. nullptr after writing the reason to `error`.
    static std::shared_ptr<Mesh> loadGltf(const std::string& fullPath, std::string& error);

    mutable GpuSlot gpu;

    Mesh();

private:
    std::vector<Vector3> m_vertices, m_normals;
    std::vector<Vector2> m_uv;
    std::vector<uint32_t> m_triangles;
    std::vector<std::array<uint16_t, 4>> m_joints;
    std::vector<Vector4> m_weights;
    Bounds m_bounds;
    uint64_t m_version = 1;
    uint32_t m_id;
};

}  // namespace tx
