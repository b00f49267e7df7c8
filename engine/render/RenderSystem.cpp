/*
 * Turns the registered renderers, cameras and lights into one CameraPass per camera and hands it
 * to the current RenderDevice. For each camera in depth order, render() culls and sorts the draws,
 * picks lights and a shadow, draws, then runs the image effects; gizmo lines and screen text
 * follow. The draw, light and overlay lists are members refilled for each use, so a pass that
 * points into them must be drawn before the next camera is prepared. Without a device, render()
 * stops early and Graphics::blit works on CPU pixels.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Settings.h"
#include "engine/scene/Gizmos.h"
#include "engine/scene/SceneObject.h"

namespace tx {

namespace {
// A plain pointer that owns nothing: whoever sets it keeps the device alive until another, or
// nullptr, is set. Null means headless.
RenderDevice* g_device = nullptr;

// A second add of the same item changes nothing, so cameras and lights can register again without
// being drawn or counted twice.
template <class T>
void addUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}
// The last item fills the gap, which avoids shifting the rest but does not keep the list's order.
// An item that is not in the list is ignored.
template <class T>
void removeItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

/// The six planes of a view-projection matrix, pointing inwards.
struct Frustum {
    // Each plane is (normal, offset), with a point inside when x*px + y*py + z*pz + w >= 0. The
    // normals are not unit length, which is fine for a sign test.
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        auto row = [&](int r) { return Vector4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](Vector4 a, Vector4 b, float s) {
            return Vector4{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s};
        };
        // A point is inside clip space when -w <= x <= w, and the same for y and z. Written with
        // matrix rows, w + x >= 0 is row 3 plus row 0 and w - x >= 0 is row 3 minus row 0, which
        // gives two planes per axis.
        planes[0] = add(r3, r0, 1), planes[1] = add(r3, r0, -1);
        planes[2] = add(r3, r1, 1), planes[3] = add(r3, r1, -1);
        planes[4] = add(r3, r2, 1), planes[5] = add(r3, r2, -1);
    }
    // False only when the box lies wholly behind one plane. A box near a corner of the frustum can
    // pass while being out of view; that costs a draw but never drops something visible.
    bool intersects(const Bounds& b) const {
        for (const Vector4& p : planes) {
            float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            // The box's reach along the plane's normal. With normal (1, 0, 0), extents (2, 1, 1)
            // and a centre at d = -1.5, d + r is 0.5, so the box still pokes inside.
            float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            if (d + r < 0)
                return false;
        }
        return true;
    }
};

// A LineStrip's vertices are already in world space, so buildDrawList gives it the identity
// matrix; its object's transform would move them a second time.
bool usesWorldSpaceMesh(const Renderer& r) {
    auto* line = dynamic_cast<const LineStrip*>(&r);
    return line != nullptr;
}
}  // namespace

RenderDevice* RenderDevice::current() {
    return g_device;
}
void RenderDevice::setCurrent(RenderDevice* device) {
    g_device = device;
}

RenderSystem::RenderSystem(World& world) : m_world(world) {}
RenderSystem::~RenderSystem() = default;

// The renderer remembers its own index in m_slot, which lets remove() work without a search. A
// slot of 0 or more means it is already registered.
void RenderSystem::add(Renderer& r) {
    if (r.m_slot >= 0)
        return;
    r.m_slot = static_cast<int>(m_renderers.size());
    m_renderers.push_back(&r);
}
void RenderSystem::remove(Renderer& r) {
    if (r.m_slot < 0)
        return;
    Renderer* last = m_renderers.back();
    // The last renderer moves into the freed slot and learns its new index: removing slot 2 of 5
    // moves slot 4 to 2. When r is itself the last, these lines change nothing, and its slot must
    // be set to -1 after them, not before.
    m_renderers[r.m_slot] = last;
    last->m_slot = r.m_slot;
    m_renderers.pop_back();
    r.m_slot = -1;
    r.m_visible = false;
}
void RenderSystem::add(Camera& c) {
    addUnique(m_cameras, &c);
}
void RenderSystem::remove(Camera& c) {
    removeItem(m_cameras, &c);
}
void RenderSystem::add(Light& l) {
    addUnique(m_lights, &l);
}
void RenderSystem::remove(Light& l) {
    removeItem(m_lights, &l);
}

// ---- draw lists -----------------------------------------------------------------------------
const std::vector<DrawItem>& RenderSystem::buildDrawList(const Camera& camera, float aspect) {
    m_items.clear();
    m_casters.clear();
    Matrix4 proj =
        camera.orthographic
            ? Matrix4::orthographic(camera.viewHalfHeight, aspect, camera.nearPlane, camera.farPlane)
            : Matrix4::perspective(camera.verticalFieldOfView(aspect), aspect, camera.nearPlane, camera.farPlane);
    Frustum frustum(proj * camera.viewMatrix());
    Vector3 eye = camera.transform().position();
    for (Renderer* r : m_renderers) {
        if (!camera.cullingMask.contains(r->sceneObject().layer()))
            continue;
        // Comes before jointRows and localBounds are read, so that whatever the renderer updates
        // for this eye position is already in the matrices and box used below.
        r->prepare(eye);
        int jointCount = 0;
        const float* joints = r->jointRows(jointCount);
        for (int part = 0, parts = r->partCount(); part < parts; ++part) {
            const Mesh* mesh = r->partMesh(part);
            if (!mesh || mesh->triangles().empty())
                continue;
            // The object's own material for this part wins, then the renderer's, then the default
            // one. A missing or null entry in sharedMaterials falls through, so a model can have
            // just one of its parts overridden.
            const Material* mat = part < static_cast<int>(r->sharedMaterials.size()) && r->sharedMaterials[part]
                                      ? r->sharedMaterials[part].get()
                                      : r->partMaterial(part);
            if (!mat)
                mat = Material::defaultMaterial().get();
            DrawItem item{mesh,
                          mat,
                          usesWorldSpaceMesh(*r) ? Matrix4::identity : r->transform().toWorldMatrix(),
                          (uint64_t(mat->id()) << 32) | mesh->id(),
                          r->takesShadows,
                          mesh->skinned() ? joints : nullptr,
                          mesh->skinned() ? jointCount : 0};
            // Added before the frustum test, because an object outside the view can still throw
            // its shadow into it. Casters are not culled here at all.
            if (r->castShadows != ShadowCast::None)
                m_casters.push_back(item);
            if (r->castShadows == ShadowCast::CastOnly)
                continue;
            if (!frustum.intersects(r->localBounds(*mesh).transformed(item.model)))
                continue;
            // One visible part is enough to mark the whole renderer. The flag is only ever raised
            // here; render() lowers it at the start of a frame, so it adds up over all cameras.
            r->m_visible = true;
            m_items.push_back(item);
        }
    }
    std::sort(m_items.begin(), m_items.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.sortKey < b.sortKey; });
    std::sort(m_casters.begin(), m_casters.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.sortKey < b.sortKey; });
    return m_items;
}

// Does the list building and light choice of drawCamera without drawing, so it needs no device.
// Returns how many lights were kept after the quality level's limit.
int RenderSystem::prepareCameraPass(const Camera& camera, float aspect) {
    buildDrawList(camera, aspect);
    collectLights(camera, camera.transform().position());
    return static_cast<int>(m_lightData.size());
}

void RenderSystem::collectLights(const Camera& camera, Vector3 eye) {
    m_lightOrder.clear();
    m_lightData.clear();
    for (Light* l : m_lights) {
        if (!camera.cullingMask.contains(l->sceneObject().layer()) || l->intensity <= 0)
            continue;
        // How far the eye stands outside the light's range; smaller comes first. A light 10 away
        // with range 8 scores 2 and beats one 5 away with range 1, which scores 4. A directional
        // light has no distance, so it gets a fixed score.
        float importance =
            l->type == LightType::Directional ? -1.0f : Vector3::distance(eye, l->transform().position()) - l->range;
        m_lightOrder.push_back({importance, l});
    }
    // Directional lights first, then the nearest: the pass has room for a limited number.
    std::sort(m_lightOrder.begin(), m_lightOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t cap = static_cast<size_t>(Quality::current().lightsPerPass);
    for (const auto& [importance, l] : m_lightOrder) {
        if (m_lightData.size() >= cap)
            break;
        LightData d;
        d.kind = l->type == LightType::Directional ? LightData::Directional
                 : l->type == LightType::Spot      ? LightData::Spot
                                                   : LightData::Point;
        d.position = l->transform().position();
        d.direction = l->transform().forward();
        d.color = l->color * l->intensity;
        // Kept above zero so that a range of 0 cannot reach the backend as a divisor.
        d.range = std::max(l->range, 0.01f);
        // The spot angle is the full cone, so it is halved: 90 degrees gives 45, cosOuter is about
        // 0.71, and the inner edge at 36 degrees has cosInner about 0.81. The inner cosine is the
        // larger one, as the cosine falls when the angle grows.
        float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDegToRad;
        d.cosOuter = std::cos(half);
        d.cosInner = std::cos(half * 0.8f);
        m_lightData.push_back(d);
    }
}

// Takes the first light in the list that casts shadows and is not a point light, so a pass has at
// most one shadow. On false, `out` is untouched and keeps its default of disabled.
bool RenderSystem::findShadow(Vector3 eye, ShadowData& out) {
    const QualityLevel& q = Quality::current();
    if (!q.shadows)
        return false;
    for (Light* l : m_lights) {
        if (l->shadows == ShadowType::None || l->type == LightType::Point)
            continue;
        Quaternion rot = l->transform().rotation();
        if (l->type == LightType::Spot) {
            // Inverting the light's position and rotation gives its view matrix. The scale is
            // fixed at one, so a scaled light object does not distort the shadow.
            Matrix4 view = Matrix4::compose(l->transform().position(), rot, Vector3::one).inverse();
            out.viewProjection =
                Matrix4::perspective(std::clamp(l->spotAngle, 1.0f, 170.0f), 1, 0.05f, std::max(l->range, 0.1f)) *
                view;
        } else {
            // A box around the viewer: the part of the level that can show shadows.
            const float half = 20;
            // Steps back 20 units against the light, so the eye ends up in the middle of a depth
            // range that runs from 0.1 to 40. Casters up to about 20 units on the light's side of
            // the eye are still inside the box.
            Vector3 centre = eye - rot * Vector3::forward * half;
            Matrix4 view = Matrix4::compose(centre, rot, Vector3::one).inverse();
            out.viewProjection = Matrix4::orthographic(half, 1, 0.1f, half * 2) * view;
        }
        out.enabled = true;
        out.resolution = q.shadowResolution;
        out.strength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
        return true;
    }
    return false;
}

// ---- the frame ------------------------------------------------------------------------------
void RenderSystem::render() {
    // A loaded scene without a camera would be a silent black screen: say so once per scene.
    if (m_cameras.empty() && !m_world.sceneName.empty() && m_toldNoCamera != m_world.sceneName) {
        m_toldNoCamera = m_world.sceneName;
        Log::warning("scene '" + m_world.sceneName +
                     "' has no camera, so nothing is drawn; add a Camera component (the player prefab has one)");
    }
    RenderDevice* device = g_device;
    if (!device)
        return;
    auto t0 = std::chrono::steady_clock::now();
    // Resets the device's counters, so it must come before any drawing for the draw call figure
    // below to be this frame's own.
    device->beginFrame();
    for (Renderer* r : m_renderers)
        r->m_visible = false;
    int screenW = 0, screenH = 0;
    device->screenSize(screenW, screenH);
    // Few cameras: an insertion sort keeps equal depths in order and, unlike stable_sort,
    // allocates nothing.
    m_sortedCameras.assign(m_cameras.begin(), m_cameras.end());
    for (size_t i = 1; i < m_sortedCameras.size(); ++i)
        for (size_t j = i; j > 0 && m_sortedCameras[j]->depth < m_sortedCameras[j - 1]->depth; --j)
            std::swap(m_sortedCameras[j], m_sortedCameras[j - 1]);
    m_stats = {};
    for (Camera* c : m_sortedCameras)
        World::guard(c, "render", [&] { drawCamera(*device, *c, screenW, screenH); });
    m_stats.cameras = static_cast<int>(m_sortedCameras.size());
    // Adds 1 for each renderer seen by at least one camera, however many parts or cameras drew it.
    for (Renderer* r : m_renderers)
        m_stats.visibleRenderers += r->m_visible;
    m_stats.lights = static_cast<int>(m_lights.size());
    drawGizmos(*device);
    // Read before the overlay and legend are drawn: the overlay prints these figures, and its own
    // cost is not among them. Gizmo lines are counted.
    m_stats.drawCalls = device->drawCalls();
    m_stats.cpuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (overlayVisible)
        drawOverlay(*device, screenW, screenH);
    if (gizmosVisible)
        drawLegend(*device, screenH);
}

// Draws one camera straight into its target, or, when it has image effects or a reduced
// resolution, into a temporary texture that is then copied there.
void RenderSystem::drawCamera(RenderDevice& device, Camera& camera, int screenW, int screenH) {
    // Image effects: enabled behaviours on the camera's object that override imageEffect.
    m_effects.clear();
    for (const auto& comp : camera.sceneObject().components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get()))
            if ((b->typeInfo().hooks & kHookImageEffect) && b->enabled())
                m_effects.push_back(b);

    RenderTexture* finalTarget = camera.outputTexture.get();
    int targetW = finalTarget ? finalTarget->width() : screenW;
    int targetH = finalTarget ? finalTarget->height() : screenH;
    Rect r = camera.rect;
    int vx = int(std::lround(std::clamp(r.x, 0.0f, 1.0f) * targetW));
    int vy = int(std::lround(std::clamp(r.y, 0.0f, 1.0f) * targetH));
    // Rounds the right edge and subtracts the left one, instead of rounding the width, so
    // neighbouring views meet exactly. On 1001 pixels, two halves share the edge 501 and get 501
    // and 500 pixels; rounded widths would add up to 1002.
    int vw = int(std::lround(std::clamp(r.x + r.width, 0.0f, 1.0f) * targetW)) - vx;
    int vh = int(std::lround(std::clamp(r.y + r.height, 0.0f, 1.0f) * targetH)) - vy;
    if (vw <= 0 || vh <= 0)
        return;
    // Reduced resolution applies to the screen only; a camera with its own output texture keeps
    // that texture's size. The test against 0.999 lets a scale of 1 with a little rounding error
    // still draw directly.
    float scale = finalTarget ? 1.0f : Quality::current().resolutionScale;
    bool offscreen = !m_effects.empty() || scale < 0.999f;

    CameraPass pass;
    float aspect = float(vw) / float(vh);
    buildDrawList(camera, aspect);
    Vector3 eye = camera.transform().position();
    collectLights(camera, eye);
    pass.view = camera.viewMatrix();
    // Must stay the same projection as in buildDrawList, or objects would be culled against a
    // different view from the one drawn.
    pass.projection =
        camera.orthographic
            ? Matrix4::orthographic(camera.viewHalfHeight, aspect, camera.nearPlane, camera.farPlane)
            : Matrix4::perspective(camera.verticalFieldOfView(aspect), aspect, camera.nearPlane, camera.farPlane);
    pass.cameraPosition = eye;
    pass.clearColor =
        camera.clearWith == ClearWith::Sky || camera.clearWith == ClearWith::Background;
    pass.clearDepth = camera.clearWith != ClearWith::Keep;
    pass.background =
        camera.clearWith == ClearWith::Sky ? SceneLook::skyColor() : camera.backgroundColor;
    // These are pointers into the member lists, not copies, which is why buildDrawList and
    // collectLights run first and drawPass comes before the next camera.
    pass.items = m_items.data();
    pass.itemCount = m_items.size();
    pass.lights = m_lightData.data();
    pass.lightCount = m_lightData.size();
    if (findShadow(eye, pass.shadow)) {
        pass.shadowCasters = m_casters.data();
        pass.shadowCasterCount = m_casters.size();
    }
    pass.ambient = SceneLook::ambientLight();
    pass.fogColor = SceneLook::fogColor();
    pass.fogDensity = SceneLook::fog() ? SceneLook::fogDensity() : 0;
    pass.samples = Quality::antiAliasing();

    std::shared_ptr<RenderTexture> source;
    if (offscreen) {
        // The floor of 1 keeps a tiny view from asking for an empty texture: 1 pixel at scale 0.5
        // would truncate to 0. The first texture needs depth for the scene, while the effects'
        // textures below ask for none.
        source = RenderTexture::getTemporary(std::max(1, int(vw * scale)), std::max(1, int(vh * scale)), 24);
        pass.target = source.get();
        pass.viewport[0] = 0, pass.viewport[1] = 0, pass.viewport[2] = source->width(),
        pass.viewport[3] = source->height();
    } else {
        pass.target = finalTarget;
        pass.viewport[0] = vx, pass.viewport[1] = vy, pass.viewport[2] = vw, pass.viewport[3] = vh;
    }
    device.drawPass(pass);
    if (!offscreen)
        return;
    for (Behaviour* effect : m_effects) {
        // Each effect reads the picture so far and writes a new texture, which becomes the source
        // of the next. The old source is released straight away, so at most two are held at once.
        // An effect has to fill its destination, even if only with a copy.
        std::shared_ptr<RenderTexture> dest = RenderTexture::getTemporary(source->width(), source->height(), 0);
        World::guard(effect, "imageEffect", [&] { effect->imageEffect(*source, *dest); });
        RenderTexture::releaseTemporary(source);
        source = dest;
    }
    // With no effects, this copy alone brings the reduced picture up to the target's size.
    device.blit(source.get(), finalTarget, nullptr);
    RenderTexture::releaseTemporary(source);
}

void RenderSystem::drawGizmos(RenderDevice& device) {
    // Lines need one camera to be projected with: the main one, or else the first registered. They
    // go to that camera's own target.
    Camera* cam = Camera::main();
    if (!cam && !m_cameras.empty())
        cam = m_cameras.front();
    if (gizmosVisible && cam) {
        m_gizmos.clear();
        for (const GizmoSource& source : gizmoSources())
            source(m_world, m_gizmos);
        for (SceneObject* o : m_world.objects()) {
            if (!o->activeWithParents())
                continue;
            for (const auto& c : o->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled())
                    World::guard(b, "drawGizmos", [&] { b->drawGizmos(m_gizmos); });
        }
    }
    // Debug lines are drawn even while gizmos are hidden, so either kind is reason enough to work
    // out the matrix.
    if (cam && (gizmosVisible || !m_debug.vertices().empty())) {
        Matrix4 vp = cam->projectionMatrix() * cam->viewMatrix();
        if (gizmosVisible && !m_gizmos.vertices().empty())
            device.drawLines(m_gizmos.vertices().data(), m_gizmos.vertices().size(), vp, cam->outputTexture.get());
        if (!m_debug.vertices().empty())
            device.drawLines(m_debug.vertices().data(), m_debug.vertices().size(), vp, cam->outputTexture.get());
    }
    // Debug lines last one frame and are dropped here even when no camera could show them, so they
    // cannot pile up.
    m_debug.clear();
}

void RenderSystem::drawOverlay(RenderDevice& device, int screenW, int screenH) {
    double frame = m_world.time().unscaledDelta;
    // A running average that takes a tenth of each new frame, to keep the number readable: at 16
    // ms, a single 36 ms frame moves it to 18. The first frame is taken as it is.
    m_smoothedFrame = m_smoothedFrame <= 0 ? frame : m_smoothedFrame * 0.9 + frame * 0.1;
    // Where the last frame went: the behaviours' own steps, then each named engine service.
    char split[256];
    int used = std::snprintf(split, sizeof split, "logic %.2f", m_world.timings().logic() * 1000);
    for (const Service* s : m_world.services())
        if (s->name() && used > 0 && used < static_cast<int>(sizeof split))
            used += std::snprintf(split + used, sizeof split - used, "  %s %.2f", s->name(), s->frameSeconds * 1000);
    char text[640];
    std::snprintf(text, sizeof text,
                  "%.0f fps  %.2f ms\n%s ms\nrender %.2f ms  draw calls %d\nobjects %zu  renderers %d/%zu  lights %zu\n%s",
                  m_smoothedFrame > 0 ? 1.0 / m_smoothedFrame : 0.0, m_smoothedFrame * 1000, split,
                  m_stats.cpuSeconds * 1000, m_stats.drawCalls, m_world.objects().size(), m_stats.visibleRenderers,
                  m_renderers.size(), m_lights.size(), gizmosVisible ? "gizmos on (F4)" : "F4: gizmos");
    const Font& font = Font::builtin();
    // Text size follows the screen height: 0.75 at 1080 pixels, and no smaller than 0.375, which
    // is reached at 540.
    float scale = std::max(0.5f, screenH / 1080.0f) * 0.75f;
    m_overlay.clear();
    // Two triangles, a-b-d and a-d-e, for a rectangle given by its lower left and upper right
    // corners; y points up.
    auto quad = [&](float x0, float y0, float x1, float y1, Vector2 uv0, Vector2 uv1, Color c) {
        OverlayVertex a{{x0, y0}, uv0, c}, b{{x1, y0}, {uv1.x, uv0.y}, c}, d{{x1, y1}, uv1, c},
            e{{x0, y1}, {uv0.x, uv1.y}, c};
        m_overlay.insert(m_overlay.end(), {a, b, d, a, d, e});
    };
    int lines = 1;
    float widest = 0, lineW = 0;
    // The text is measured first because the panel has to come before the letters in the list, or
    // it would be blended over them. Widths are in unscaled font units.
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            ++lines, widest = std::max(widest, lineW), lineW = 0;
            continue;
        }
        lineW += font.glyph(static_cast<unsigned char>(*p)).advance;
    }
    // The last line has no newline after it, so its width is counted here.
    widest = std::max(widest, lineW);
    float pad = 12 * scale, lh = font.lineHeight() * scale;
    float top = screenH - pad;
    // A filled spot in the font's atlas. Using it for the panel lets flat colour and letters share
    // one texture and one drawOverlay call.
    Vector2 solid = font.solidUV();
    quad(pad * 0.5f, top - lines * lh - pad, pad * 1.5f + widest * scale + pad, top + pad * 0.5f, solid, solid,
         {0, 0, 0, 0.6f});
    float x = pad, baseline = top - font.ascent() * scale;
    // Walks the same text again, now placing glyphs. The cast to unsigned char keeps bytes above
    // 127 from becoming negative codes, and a glyph without width, such as a space, only moves x
    // on.
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            x = pad, baseline -= lh;
            continue;
        }
        const Font::Glyph& g = font.glyph(static_cast<unsigned char>(*p));
        if (g.width > 0)
            quad(x + g.left * scale, baseline + (g.top - g.height) * scale, x + (g.left + g.width) * scale,
                 baseline + g.top * scale, {g.u0, g.v0}, {g.u1, g.v1}, {0.85f, 0.95f, 0.85f, 1});
        x += g.advance * scale;
    }
    (void)screenW;
    device.drawOverlay(font.atlas().get(), m_overlay.data(), m_overlay.size());
}

// What each gizmo colour means, down the left edge between the corner buttons and the stick.
void RenderSystem::drawLegend(RenderDevice& device, int screenH) {
    const Font& font = Font::builtin();
    float scale = std::max(0.5f, screenH / 1080.0f) * 0.7f;
    float lh = font.lineHeight() * scale, pad = 10 * scale;
    // Reuses the overlay's list, so drawOverlay must have handed its vertices to the device by
    // now; render() calls it first.
    m_overlay.clear();
    auto quad = [&](float x0, float y0, float x1, float y1, Vector2 uv0, Vector2 uv1, Color c) {
        OverlayVertex a{{x0, y0}, uv0, c}, b{{x1, y0}, {uv1.x, uv0.y}, c}, d{{x1, y1}, uv1, c},
            e{{x0, y1}, {uv0.x, uv1.y}, c};
        m_overlay.insert(m_overlay.end(), {a, b, d, a, d, e});
    };
    const size_t kinds = std::size(gizmo::kAll);
    float widest = 0;
    for (const gizmo::Kind& k : gizmo::kAll) {
        float w = 0;
        for (const char* p = k.name; *p; ++p)
            w += font.glyph(static_cast<unsigned char>(*p)).advance;
        widest = std::max(widest, w);
    }
    Vector2 solid = font.solidUV();
    // The list hangs from 68% of the screen's height, about 734 pixels up on a 1080 screen, and
    // grows downwards by one line per kind.
    float top = screenH * 0.68f, swatch = lh * 0.6f;
    quad(pad * 0.5f, top - kinds * lh - pad, pad * 2.5f + swatch + widest * scale, top + pad * 0.5f, solid, solid,
         {0, 0, 0, 0.6f});
    float baseline = top - font.ascent() * scale;
    for (const gizmo::Kind& k : gizmo::kAll) {
        Color c{k.r, k.g, k.b, 1};
        // The swatch stands on the text's baseline, and the name after it is drawn in the same
        // colour.
        quad(pad, baseline, pad + swatch, baseline + swatch, solid, solid, c);
        float x = pad * 2 + swatch;
        for (const char* p = k.name; *p; ++p) {
            const Font::Glyph& g = font.glyph(static_cast<unsigned char>(*p));
            if (g.width > 0)
                quad(x + g.left * scale, baseline + (g.top - g.height) * scale, x + (g.left + g.width) * scale,
                     baseline + g.top * scale, {g.u0, g.v0}, {g.u1, g.v1}, c);
            x += g.advance * scale;
        }
        baseline -= lh;
    }
    device.drawOverlay(font.atlas().get(), m_overlay.data(), m_overlay.size());
}

// ---- Graphics -------------------------------------------------------------------------------
void Graphics::blit(const TextureBase& source, RenderTexture* target, const Material* material) {
    if (RenderDevice* d = RenderDevice::current()) {
        d->blit(&source, target, material);
        return;
    }
    if (!target)
        return;  // no screen headless
    std::vector<Rgba8>* src = nullptr;
    std::vector<Rgba8> tmp;
    if (auto* t2 = dynamic_cast<const Texture*>(&source)) {
        tmp = t2->pixels();
        src = &tmp;
    } else if (auto* rt = dynamic_cast<const RenderTexture*>(&source)) {
        tmp = rt->cpuPixels();
        src = &tmp;
    }
    // A source that is neither a Texture nor a RenderTexture has no pixels to read here, so the
    // target keeps what it had.
    if (!src)
        return;
    Texture scratch(source.width(), source.height(), false);
    scratch.setPixels(*src);
    // The source and target may differ in size, and the target's pixel array has to match its own
    // width and height.
    auto scaled = scratch.scaledCopy(target->width(), target->height());
    target->cpuPixels() = scaled->pixels();
}

}  // namespace tx
