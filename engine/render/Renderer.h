#pragma once
// What makes an object visible: mesh renderers (with their mesh filter), line strips (the
// hands' cables) and 3D text.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TextAlign.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

namespace tx {

enum class ShadowCast { Cast, None, CastOnly };

/// Base of everything drawn with materials.
class Renderer : public Behaviour {
public:
    /// Materials shared with every other user; one per sub-mesh (only the first is drawn on
    /// single-mesh renderers).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    ShadowCast castShadows = ShadowCast::Cast;
    bool takesShadows = true;

    static void describe(Schema<Renderer>& s);

    std::shared_ptr<Material> sharedMaterial() const;
    /// Replaces the first material for every slot-0 user of this renderer.
    void setSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own copy of its first material, made on first use, so changing it
    /// changes nothing else.
    std::shared_ptr<Material> material();
    /// Assigns `m` as this renderer's material (no copy is made).
    void setMaterial(std::shared_ptr<Material> m);
    /// Own copies of every material slot.
    std::vector<std::shared_ptr<Material>> materials();

    /// World-space box around what is drawn.
    virtual Bounds bounds() const = 0;
    /// The mesh to draw this frame (nullptr: nothing).
    virtual const Mesh* drawMesh() const = 0;
    /// Models draw one mesh per material: how many there are, and each (part 0 is drawMesh()).
    virtual int partCount() const { return 1; }
    virtual const Mesh* partMesh(int part) const { return part == 0 ? drawMesh() : nullptr; }
    /// The material a model's mesh is drawn with when the renderer's own material slot is empty.
    virtual const Material* partMaterial(int /*part*/) const { return nullptr; }
    /// A skinned draw's matrices, three rows of four floats per joint; nullptr for a rigid one.
    virtual const float* jointRows(int& count) const {
        count = 0;
        return nullptr;
    }
    /// The box around what `mesh` draws in the object's own space, its pose included.
    virtual Bounds localBounds(const Mesh& mesh) const { return mesh.bounds(); }
    /// Whether the camera at `cameraPosition` sees it drawn; lines and text update here.
    virtual void prepare(Vector3 /*cameraPosition*/) {}
    bool isVisible() const { return m_visible; }

    void turnedOn() override;
    void turnedOff() override;
    void removed() override;

protected:
    Renderer() = default;

private:
    friend class RenderSystem;
    std::vector<bool> m_ownCopy;  // per slot: material() already made this renderer's copy
    bool m_visible = false;       // seen by a camera last frame
    int m_slot = -1;              // index in the render system's list
};

/// Holds the mesh a MeshRenderer draws: an asset (glTF) or a built-in primitive.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> meshAsset;
    enum class Shape { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };
    Shape primitive = Shape::None;  // used when `meshAsset` is not set

    static void describe(Schema<MeshFilter>& s);
    const Mesh* mesh() const;
};

class MeshRenderer : public Renderer {
public:
    static void describe(Schema<MeshRenderer>& s);
    Bounds bounds() const override;
    const Mesh* drawMesh() const override;
    void created() override;

private:
    MeshFilter* filter() const;
    mutable Ref<MeshFilter> m_filter;
};

/// A strip through two or more points that always faces the camera.
class LineStrip : public Renderer {
public:
    std::vector<Vector3> positions;
    float widthAtStart = 0.05f;
    float widthAtEnd = 0.05f;
    Color colorAtStart = Color::white;
    Color colorAtEnd = Color::white;
    bool worldSpace = true;

    static void describe(Schema<LineStrip>& s);
    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n);
    /// Index out of range: ignored.
    void setPosition(int index, Vector3 p);
    Vector3 getPosition(int index) const;
    void setWidth(float start, float end);

    Bounds bounds() const override;
    const Mesh* drawMesh() const override;
    void prepare(Vector3 cameraPosition) override;

private:
    std::shared_ptr<Mesh> m_mesh = std::make_shared<Mesh>();
    std::shared_ptr<Material> m_autoMaterial;
    std::vector<Vector3> m_v, m_n;
    std::vector<Vector2> m_uv;
    std::vector<uint32_t> m_t;
};

/// 3D text: flat glyphs in the object's XY plane, read from the front (-Z side).
class TextMesh : public Renderer {
public:
    using Anchor = TextAlign;
    std::string text;
    float unitsPerLine = 1;  // units per line at font size 10
    int fontSize = 10;
    Anchor anchor = Anchor::Center;
    Color color = Color::white;

    static void describe(Schema<TextMesh>& s);
    void setText(std::string t) { text = std::move(t); }
    Bounds bounds() const override;
    const Mesh* drawMesh() const override;
    void prepare(Vector3 cameraPosition) override;
    void created() override;

private:
    std::shared_ptr<Mesh> m_mesh = std::make_shared<Mesh>();
    std::string m_builtText;
    float m_builtSize = -1;
    int m_builtFont = -1;
    Anchor m_builtAnchor = Anchor::Center;
};

}  // namespace tx

TX_ENUM_NAMES(tx::ShadowCast, "Cast", "None", "CastOnly");
TX_ENUM_NAMES(tx::MeshFilter::Shape, "None", "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad");
