/*
 * Supplies what drawable components need: materials, a mesh, a world-space box, and a place in the
 * render service's list while they are turned on. The base class handles materials: slots hold
 * shared pointers, and a flag per slot records whether this renderer already has a private copy.
 * Mesh renderers draw a mesh found through the filter on the same object. Lines and text build
 * their own mesh in prepare, so drawMesh and the text's box reflect the state at its last run.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"

namespace tx {

// ---- Renderer -------------------------------------------------------------------------------
void Renderer::describe(Schema<Renderer>& s) {
    s.field("materials", &Renderer::sharedMaterials)
        .field("castShadows", &Renderer::castShadows)
        .field("takesShadows", &Renderer::takesShadows);
    s.help("What every renderer has (materials, shadows); use MeshRenderer or LineStrip in scenes.");
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}
// Clears the private-copy flag of slot 0, so the next material() call copies the new material
// instead of handing out the shared one for changes. An empty flag list needs nothing, because
// material() fills it with false.
void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    if (!m_ownCopy.empty())
        m_ownCopy[0] = false;
}
// The copy replaces slot 0, so later calls return the same object. A null slot gets a copy of the
// default material, so changes made through the result never reach the default itself.
std::shared_ptr<Material> Renderer::material() {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(nullptr);
    // Resizing keeps the flags already set and gives new slots false, so slots added since the
    // last call still count as shared.
    m_ownCopy.resize(sharedMaterials.size(), false);
    if (!m_ownCopy[0]) {
        const Material& from = sharedMaterials[0] ? *sharedMaterials[0] : *Material::defaultMaterial();
        sharedMaterials[0] = std::make_shared<Material>(from);
        m_ownCopy[0] = true;
    }
    return sharedMaterials[0];
}
void Renderer::setMaterial(std::shared_ptr<Material> m) {
    setSharedMaterial(std::move(m));
    m_ownCopy.resize(sharedMaterials.size(), false);
    // What was assigned is this renderer's now: `material()` hands it back without a copy.
    m_ownCopy[0] = true;
}
// Slot 0 goes through material(), which also guarantees that there is at least one slot; the loop
// does the same for the rest. The returned vector holds copies of the pointers: editing a material
// affects this renderer, but adding or removing entries does not.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
    material();
    m_ownCopy.resize(sharedMaterials.size(), false);
    for (size_t i = 1; i < sharedMaterials.size(); ++i)
        if (!m_ownCopy[i]) {
            sharedMaterials[i] =
                std::make_shared<Material>(sharedMaterials[i] ? *sharedMaterials[i] : *Material::defaultMaterial());
            m_ownCopy[i] = true;
        }
    return sharedMaterials;
}

void Renderer::turnedOn() {
    world().service<RenderSystem>().add(*this);
}
// The service is looked up with a null check, so a renderer can be turned off in a world that has
// no render service.
void Renderer::turnedOff() {
    if (auto* rs = world().findService<RenderSystem>())
        rs->remove(*this);
}
// The render service keeps plain pointers, so the renderer must leave its list before it goes
// away. If turnedOff has already run, this asks for the removal again.
void Renderer::removed() {
    turnedOff();
}

// ---- MeshFilter / MeshRenderer --------------------------------------------------------------
void MeshFilter::describe(Schema<MeshFilter>& s) {
    s.field("mesh", &MeshFilter::meshAsset, "a glTF model under content/")
        .field("primitive", &MeshFilter::primitive, "a built-in mesh, used when no mesh is set");
    s.help("The mesh its object shows: a primitive (cube, sphere ...) or a model file.");
}
// An asset wins over the primitive, and null means there is nothing to draw. The returned pointer
// does not keep the mesh alive.
const Mesh* MeshFilter::mesh() const {
    if (meshAsset)
        return meshAsset.get();
    if (primitive == Shape::None)
        return nullptr;
    // Shape has None in front, so its values sit one above those of BasicShape: Cube is 1 here and
    // becomes 0. The two enums must keep the same order.
    return Mesh::primitive(static_cast<BasicShape>(static_cast<int>(primitive) - 1)).get();
}

void MeshRenderer::describe(Schema<MeshRenderer>& s) {
    s.inherit<Renderer>();
    s.help("Draws its object's mesh with its material(s).");
}
void MeshRenderer::created() {
    m_filter = component<MeshFilter>();
}
// An empty reference is looked up again on each call, which is why m_filter is mutable. The result
// is null while the object has no filter, and callers must check for that.
MeshFilter* MeshRenderer::filter() const {
    if (!m_filter)  // added after this renderer, or replaced
        m_filter = component<MeshFilter>();
    return m_filter ? m_filter.get() : nullptr;
}
const Mesh* MeshRenderer::drawMesh() const {
    MeshFilter* f = filter();
    return f ? f->mesh() : nullptr;
}
// Without a mesh the box collapses to the object's position, so callers still get a place in the
// world.
Bounds MeshRenderer::bounds() const {
    const Mesh* m = drawMesh();
    if (!m)
        return {transform().position(), {}};
    return m->bounds().transformed(transform().toWorldMatrix());
}

// ---- LineStrip ---------------------------------------------------------------------------
void LineStrip::describe(Schema<LineStrip>& s) {
    s.inherit<Renderer>()
        .field("positions", &LineStrip::positions)
        .field("widthAtStart", &LineStrip::widthAtStart)
        .field("widthAtEnd", &LineStrip::widthAtEnd)
        .field("colorAtStart", &LineStrip::colorAtStart)
        .field("colorAtEnd", &LineStrip::colorAtEnd)
        .field("worldSpace", &LineStrip::worldSpace);
    s.help("Draws a line through its points, with a width and colours along it.");
}
// Negative counts become 0. Shrinking drops points from the end and keeps the earlier ones.
void LineStrip::setPositionCount(int n) {
    positions.resize(static_cast<size_t>(std::max(0, n)));
}
void LineStrip::setPosition(int i, Vector3 p) {
    if (i >= 0 && i < positionCount())
        positions[i] = p;
}
Vector3 LineStrip::getPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions[i] : Vector3{};
}
void LineStrip::setWidth(float s, float e) {
    widthAtStart = s;
    widthAtEnd = e;
}
// Points are taken to world space first and the width is added afterwards, as in prepare, so the
// object's scale does not widen the line.
Bounds LineStrip::bounds() const {
    if (positions.empty())
        return {transform().position(), {}};
    Matrix4 m = worldSpace ? Matrix4::identity : transform().toWorldMatrix();
    Vector3 lo = m.applyToPointAffine(positions[0]), hi = lo;
    for (Vector3 p : positions) {
        p = m.applyToPointAffine(p);
        lo = Vector3::min(lo, p);
        hi = Vector3::max(hi, p);
    }
    // The strip turns with the eye, so half of the larger width is added on every axis. Widths 0.1
    // and 0.3 pad the box by 0.15 each way.
    float w = std::max(widthAtStart, widthAtEnd) * 0.5f;
    return Bounds::fromMinMax(lo - Vector3::one * w, hi + Vector3::one * w);
}
const Mesh* LineStrip::drawMesh() const {
    return positions.size() >= 2 ? m_mesh.get() : nullptr;
}
// Rebuilds the strip on each call, because its sides depend on where the eye is. The early return
// also keeps n - 1 below from being zero.
void LineStrip::prepare(Vector3 eye) {
    if (positions.size() < 2)
        return;
    // Built in world space: the draw uses an identity model matrix (see RenderSystem).
    Matrix4 m = worldSpace ? Matrix4::identity : transform().toWorldMatrix();
    m_v.clear(), m_n.clear(), m_uv.clear(), m_t.clear();
    size_t n = positions.size();
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = m.applyToPointAffine(positions[i]);
        // The direction runs from the previous point to the next, which smooths the corners. The
        // ends use themselves for the missing neighbour: with three points, i = 0 uses points 0
        // and 1, and i = 1 uses 0 and 2.
        Vector3 along =
            m.applyToPointAffine(positions[std::min(i + 1, n - 1)]) - m.applyToPointAffine(positions[i ? i - 1 : 0]);
        Vector3 toEye = (eye - p).normalized();
        Vector3 side = Vector3::cross(along, toEye).normalized();
        // t goes from 0 at the first point to 1 at the last, by index and not by length. With
        // three points and widths 0.1 to 0.3, the middle one has t = 0.5, width 0.2 and w = 0.1.
        float t = static_cast<float>(i) / (n - 1);
        float w = (widthAtStart + (widthAtEnd - widthAtStart) * t) * 0.5f;
        m_v.push_back(p - side * w);
        m_v.push_back(p + side * w);
        m_n.push_back(toEye);
        m_n.push_back(toEye);
        m_uv.push_back({t, 0});
        m_uv.push_back({t, 1});
        if (i + 1 < n) {
            // Each point adds two vertices, so segment 1 starts at b = 2 and joins vertices 2 and
            // 3 to 4 and 5.
            uint32_t b = static_cast<uint32_t>(i * 2);
            // Both windings: the strip is seen from whichever side the camera is on.
            m_t.insert(m_t.end(), {b, b + 1, b + 3, b, b + 3, b + 2, b, b + 3, b + 1, b, b + 2, b + 3});
        }
    }
    m_mesh->setVertices(std::move(m_v));
    m_mesh->setNormals(std::move(m_n));
    m_mesh->setUV(std::move(m_uv));
    m_mesh->setTriangles(std::move(m_t));
    if (sharedMaterials.empty() || !sharedMaterials[0]) {
        m_autoMaterial = std::make_shared<Material>("Unlit");
        setSharedMaterial(m_autoMaterial);
    }
    // The line's colours tint only the material it made for itself, never a shared one.
    if (m_autoMaterial && sharedMaterials[0] == m_autoMaterial)
        m_autoMaterial->setColor(Color::lerp(colorAtStart, colorAtEnd, 0.5f));
}

// ---- TextMesh -------------------------------------------------------------------------------
void TextMesh::describe(Schema<TextMesh>& s) {
    s.inherit<Renderer>()
        .field("text", &TextMesh::text)
        .field("unitsPerLine", &TextMesh::unitsPerLine)
        .field("fontSize", &TextMesh::fontSize)
        .field("anchor", &TextMesh::anchor)
        .field("color", &TextMesh::color);
    s.help("Text shown in the 3D world: the text, its size, anchor and colour.");
}
// Only an empty slot gets the built-in font's material. It goes in through setMaterial, so
// material() returns it without another copy.
void TextMesh::created() {
    if (sharedMaterials.empty() || !sharedMaterials[0]) {
        auto m = std::make_shared<Material>("Text");
        m->setBaseTexture(Font::builtin().atlas());
        setMaterial(m);
    }
    castShadows = ShadowCast::None;
}
const Mesh* TextMesh::drawMesh() const {
    return text.empty() ? nullptr : m_mesh.get();
}
Bounds TextMesh::bounds() const {
    return m_mesh->bounds().transformed(transform().toWorldMatrix());
}
// The colour lives in the material, so it is set before the early return and a colour change needs
// no new mesh. The eye position is unused, since the text does not turn.
void TextMesh::prepare(Vector3) {
    if (!sharedMaterials.empty() && sharedMaterials[0] && sharedMaterials[0]->shader() == "Text")
        sharedMaterials[0]->setColor(color);
    if (text == m_builtText && unitsPerLine == m_builtSize && fontSize == m_builtFont && anchor == m_builtAnchor)
        return;
    m_builtText = text, m_builtSize = unitsPerLine, m_builtFont = fontSize, m_builtAnchor = anchor;
    const Font& font = Font::builtin();
    // A line is `unitsPerLine` units tall at font size 10.
    float scale = unitsPerLine * fontSize / 10.0f / font.lineHeight();
    // Starting with one line means empty text still has a line, and a trailing newline adds an
    // empty one that counts towards the height.
    std::vector<std::string> lines(1);
    for (char c : text)
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    int a = static_cast<int>(anchor);
    float totalH = lines.size() * font.lineHeight();
    // The anchor's value is row * 3 + column. For two lines of height 10, the text spans 0 to -20
    // in the first row, 10 to -10 in the second and 20 to 0 in the third.
    float top = a < 3 ? 0 : a < 6 ? totalH * 0.5f : totalH;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    for (size_t li = 0; li < lines.size(); ++li) {
        float w = font.textWidth(lines[li]);
        float x = a % 3 == 0 ? 0 : a % 3 == 1 ? -w * 0.5f : -w;
        float baseline = top - font.ascent() - li * font.lineHeight();
        // Glyphs are looked up byte by byte; unsigned char keeps bytes above 127 from turning
        // negative.
        for (unsigned char c : lines[li]) {
            const Font::Glyph& g = font.glyph(c);
            // A glyph without width adds no quad but still moves x by its advance.
            if (g.width > 0) {
                float x0 = (x + g.left) * scale, x1 = (x + g.left + g.width) * scale;
                float y1 = (baseline + g.top) * scale, y0 = (baseline + g.top - g.height) * scale;
                uint32_t b = static_cast<uint32_t>(v.size());
                v.insert(v.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
                n.insert(n.end(), 4, Vector3::back);
                uv.insert(uv.end(), {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}});
                t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
            x += g.advance;
        }
    }
    m_mesh->setVertices(std::move(v));
    m_mesh->setNormals(std::move(n));
    m_mesh->setUV(std::move(uv));
    m_mesh->setTriangles(std::move(t));
}

// Renderer is abstract, so only the concrete components are registered.
TX_REGISTER(MeshFilter);
TX_REGISTER(MeshRenderer);
TX_REGISTER(LineStrip);
TX_REGISTER(TextMesh);

}  // namespace tx
