/*
 * Lets the player rearrange the touch controls on a live copy of the rig's canvas. Open spawns the
 * copy, silences it, loads the stored layout and lays handles over each control; the handles turn
 * finger movement into move and resize calls on the editor. Each proposed rectangle is tried on a
 * copy of the layout and taken only if nothing misfits. The layout in memory is the one shown,
 * mirrored for the left hand, while the stored one is always right-handed. Storing happens when
 * the last finger leaves a handle, not during the drag.
 */
#include "game/settings/TouchLayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"

TX_REGISTER(TouchLayoutEditor);
TX_REGISTER(TouchLayoutHandle);

namespace {

// One colour at three opacities: faint over a whole control, stronger for edges, nearly solid for
// the corner to pull.
const Color kGrab{0.86f, 0.48f, 0.18f, 0.22f};
const Color kCorner{0.86f, 0.48f, 0.18f, 0.95f};
const Color kBorder{0.86f, 0.48f, 0.18f, 0.7f};

// Reuses the object's transform when it is already a RectTransform and attaches one otherwise, so
// callers can set anchors either way.
RectTransform& rectOn(SceneObject& o) {
    if (auto* r = dynamic_cast<RectTransform*>(&o.transform()))
        return *r;
    return *o.attach<RectTransform>();
}

// Makes a plain coloured rectangle under a parent, on the parent's layer. Equal anchors give it a
// fixed size; anchors from 0 to 1 with size 0 make it fill the parent.
SceneObject& uiChild(World& world, SceneObject& parent, const std::string& name, Vector2 lowerAnchor,
                     Vector2 upperAnchor, Vector2 pivot, Vector2 pos, Vector2 size, Color color, bool takesTouches) {
    SceneObject& o = world.createObject(name, &parent.transform());
    o.setLayer(parent.layer());
    RectTransform& r = rectOn(o);
    r.lowerAnchor = lowerAnchor;
    r.upperAnchor = upperAnchor;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.extraSize = size;
    r.apply();
    Image* image = o.attach<Image>();
    image->color = color;
    image->takesPointers = takesTouches;
    return o;
}

}  // namespace

void TouchLayoutEditor::describe(Schema<TouchLayoutEditor>& s) {
    s.field("rigPrefab", &TouchLayoutEditor::rigPrefab, "the player rig whose touch controls are edited")
        .field("canvasId", &TouchLayoutEditor::canvasId, "the id of the rig's touch canvas in that file")
        .field("hideWhileEditing", &TouchLayoutEditor::hideWhileEditing, "the settings panel")
        .field("toolbar", &TouchLayoutEditor::toolbar, "Reset, Left-handed and Done, shown while editing")
        .field("leftHandedToggle", &TouchLayoutEditor::leftHandedToggle)
        .field("drawOrder", &TouchLayoutEditor::drawOrder, "the preview's canvas order, below the toolbar's");
    s.op("Open", &TouchLayoutEditor::Open)
        .op("Close", &TouchLayoutEditor::Close)
        .op("Reset", &TouchLayoutEditor::Reset)
        .op("SetLeftHanded", &TouchLayoutEditor::SetLeftHanded);
    s.help("The touch layout editor: drag the rig's controls, resize them by the corner or a pinch.");
}

// The preview and backdrop are separate objects in the world, not children of this one, so they
// must be removed explicitly when the editor is turned off.
void TouchLayoutEditor::turnedOff() { Close(); }

float TouchLayoutEditor::pixelsPerUnit() const {
    Canvas* c = m_preview ? m_preview->component<Canvas>() : nullptr;
    // Falls back to 1 while there is no preview, which leaves distances in plain pixels.
    return c ? c->scaleFactor() : 1;
}

void TouchLayoutEditor::Open() {
    if (isOpen())
        return;
    auto prefab = Assets::load<Prefab>(rigPrefab);
    SceneObject* made = prefab ? prefab->findById(canvasId) : nullptr;
    // Checked before anything is spawned or hidden, so a wrong path or id leaves the settings
    // panel as it was.
    if (!made || !made->component<Canvas>()) {
        logError("no touch canvas \"" + canvasId + "\" in " + rigPrefab + "; the touch layout cannot be edited");
        return;
    }
    SceneObject& copy = world().spawn(*made);
    copy.setName("Touch layout preview");
    // Only the pictures: the copy's buttons and stick must not act while they are dragged.
    for (Behaviour* b : copy.componentsBelow<Behaviour>(true))
        if (!dynamic_cast<Canvas*>(b) && !dynamic_cast<CanvasGroup*>(b) && !dynamic_cast<Graphic*>(b))
            b->setEnabled(false);
    Canvas* canvas = copy.component<Canvas>();
    canvas->drawOrder = drawOrder;
    m_preview = &copy;

    // A dim screen behind, so the level or the room behind does not read as controls.
    SceneObject& back = world().createObject("Touch layout backdrop");
    back.setLayer(copy.layer());
    back.attach<RectTransform>();
    Canvas* backCanvas = back.attach<Canvas>();
    // One below the preview, so the dimming covers the scene but not the controls. The dim image
    // takes touches itself, so those that miss a control land on it.
    backCanvas->drawOrder = drawOrder - 1;
    uiChild(world(), back, "Dim", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Color{0.02f, 0.025f, 0.03f, 0.8f},
            true);
    backCanvas->layout();
    m_backdrop = &back;

    // The order matters: the stored layout is worked out from the controls and canvas size, the
    // handles need the control list, and show needs the finished layout.
    m_size = touchlayout::canvasSize(copy);
    m_controls = touchlayout::controlsOf(copy);
    m_left = touchlayout::leftHanded();
    TouchLayout right = touchlayout::stored(m_controls, m_size, Screen::width(), Screen::height());
    // Stored layouts are right-handed, so a left-handed player sees the mirror image; commit
    // mirrors it back.
    m_shown = m_left ? touchlayout::mirrored(right, m_size.x) : right;
    addHandles();
    show();
    // Set without notifying, because the box only reports the stored choice here and nobody has
    // changed it.
    if (Toggle* t = leftHandedToggle.get())
        t->setIsOnWithoutNotify(m_left);
    if (SceneObject* hide = hideWhileEditing.get())
        hide->setActive(false);
    if (SceneObject* bar = toolbar.get())
        bar->setActive(true);
}

// Handles are children of the controls they edit, so they follow every move and resize and
// disappear with the preview. A control whose rectangle is gone gets none.
void TouchLayoutEditor::addHandles() {
    for (const TouchControl& c : m_controls) {
        RectTransform* r = c.rect.get();
        if (!r)
            continue;
        SceneObject& owner = r->sceneObject();
        SceneObject& grab = uiChild(world(), owner, "Grab", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                                    c.area ? Color{1, 1, 1, 0.04f} : kGrab, true);
        auto* h = grab.attach<TouchLayoutHandle>();
        h->editor = this;
        h->control = c.name;
        if (c.area) {
            // The look area's border: four edges over its empty middle.
            const float w = 6;
            // Each edge is pinned to one side with its pivot on that side, so the strip grows
            // inward. The edges take no touches, leaving those to the grab area.
            uiChild(world(), owner, "Border", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, w}, kBorder, false);
            uiChild(world(), owner, "Border", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, w}, kBorder, false);
            uiChild(world(), owner, "Border", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {w, 0}, kBorder, false);
            uiChild(world(), owner, "Border", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {w, 0}, kBorder, false);
        }
        float side = c.area ? 90 : 48;
        SceneObject& corner =
            uiChild(world(), owner, "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {side, side}, kCorner, true);
        auto* ch = corner.attach<TouchLayoutHandle>();
        ch->editor = this;
        ch->control = c.name;
        ch->corner = true;
        ch->area = h->area = c.area;
    }
}

void TouchLayoutEditor::Close() {
    if (SceneObject* p = m_preview.get())
        world().remove(*p);
    if (SceneObject* b = m_backdrop.get())
        world().remove(*b);
    bool wasOpen = m_preview.get() != nullptr;
    m_preview = nullptr;
    m_backdrop = nullptr;
    m_controls.clear();
    if (!wasOpen)
        return;
    if (SceneObject* bar = toolbar.get())
        bar->setActive(false);
    if (SceneObject* hide = hideWhileEditing.get())
        hide->setActive(true);
}

// Call this after any change to m_shown or m_left; the preview does not follow them by itself.
void TouchLayoutEditor::show() { touchlayout::apply(m_controls, m_shown, m_size, m_left); }

void TouchLayoutEditor::commit() {
    if (!isOpen())
        return;
    // Mirrored back when left-handed, so one stored layout serves both hands.
    touchlayout::store(m_left ? touchlayout::mirrored(m_shown, m_size.x) : m_shown, Screen::width(), Screen::height());
}

// Forgets the layout stored for this screen size even while the editor is closed. The chosen hand
// is kept, so the defaults are mirrored when it is the left.
void TouchLayoutEditor::Reset() {
    touchlayout::forget(Screen::width(), Screen::height());
    if (!isOpen())
        return;
    TouchLayout made = touchlayout::defaults(m_controls, m_size);
    m_shown = m_left ? touchlayout::mirrored(made, m_size.x) : made;
    show();
}

void TouchLayoutEditor::SetLeftHanded(bool on) {
    touchlayout::setLeftHanded(on);
    // The choice is already stored by now; only an open preview showing the other hand needs
    // flipping. Without the second test, a repeated call would mirror the layout the wrong way.
    if (!isOpen() || on == m_left)
        return;
    // Mirroring is its own inverse: the shown layout flips to the other hand.
    m_shown = touchlayout::mirrored(m_shown, m_size.x);
    m_left = on;
    show();
}

// Works on a copy, so a refused rectangle leaves both the layout and the picture untouched.
// Callers check first that the name exists, since the assignment would otherwise add it.
bool TouchLayoutEditor::tryPlace(const std::string& name, Rect r) {
    TouchLayout trial = m_shown;
    trial[name] = r;
    if (!touchlayout::misfit(trial, m_controls, m_size).empty())
        return false;
    m_shown = std::move(trial);
    show();
    return true;
}

bool TouchLayoutEditor::move(const std::string& name, Vector2 delta) {
    auto it = m_shown.find(name);
    if (!isOpen() || it == m_shown.end())
        return false;
    Rect from = it->second;
    bool area = false;
    for (const TouchControl& c : m_controls)
        area |= c.name == name && c.area;
    // Controls stay below a band at the top of the canvas; the look area may reach the very top.
    const float top = m_size.y - (area ? 0 : touchlayout::kTopBand);
    auto shifted = [&](float dx, float dy) {
        Rect r = from;
        // Keeps the whole rectangle on the canvas: at width 1920, a control 100 wide at x 1800
        // pushed by 50 stops at 1820, not 1850.
        r.x = std::clamp(r.x + dx, 0.0f, std::max(0.0f, m_size.x - r.width));
        r.y = std::clamp(r.y + dy, 0.0f, std::max(0.0f, top - r.height));
        return r;
    };
    // Straight there, else sliding along whatever is in the way.
    return tryPlace(name, shifted(delta.x, delta.y)) || tryPlace(name, shifted(delta.x, 0)) ||
           tryPlace(name, shifted(0, delta.y));
}

// Changes only width and height, so the lower-left corner stays put and the control grows to the
// right and upward. Returns false if the result does not fit.
bool TouchLayoutEditor::resize(const std::string& name, Vector2 size) {
    auto it = m_shown.find(name);
    if (!isOpen() || it == m_shown.end())
        return false;
    const TouchControl* control = nullptr;
    for (const TouchControl& c : m_controls)
        if (c.name == name)
            control = &c;
    if (!control)
        return false;
    Rect r = it->second;
    if (control->area) {
        // The area's sides change separately, each limited by the room left between its origin and
        // the canvas edge.
        r.width = std::clamp(size.x, touchlayout::kMinAreaSide, m_size.x - r.x);
        r.height = std::clamp(size.y, touchlayout::kMinAreaSide, m_size.y - r.y);
    } else {
        // Limits are relative to the size the control was made with, so repeated drags cannot add
        // up past them. The requested height is ignored: a control made 200 by 100 and asked for
        // width 240 becomes 240 by 120, if the scale limits allow it.
        float made = control->extraSize.x;
        float shape = made > 0 ? control->extraSize.y / made : 1;
        r.width = std::clamp(size.x, made * touchlayout::kMinScale, made * touchlayout::kMaxScale);
        r.height = r.width * shape;
    }
    return tryPlace(name, r);
}

// ---- handles ------------------------------------------------------------------------------

void TouchLayoutHandle::describe(Schema<TouchLayoutHandle>& s) {
    s.field("editor", &TouchLayoutHandle::editor)
        .field("control", &TouchLayoutHandle::control, "the name of the control it moves")
        .field("corner", &TouchLayoutHandle::corner, "resizes rather than moves")
        .field("area", &TouchLayoutHandle::area, "the look area: width and height change apart");
    s.help("A grab area of the touch layout editor (made by the editor).");
}

unsigned TouchLayoutHandle::pointerEvents() const {
    return pointerBit(PointerEventKind::Press) | pointerBit(PointerEventKind::Release) |
           pointerBit(PointerEventKind::DragStart) | pointerBit(PointerEventKind::Drag);
}

void TouchLayoutHandle::pointerPressed(PointerEvent& e) {
    e.use();
    // The last known position of each finger on this handle; dragged measures every step from it.
    m_fingers[e.pointerId] = e.position;
}

void TouchLayoutHandle::dragged(PointerEvent& e) {
    e.use();
    TouchLayoutEditor* ed = editor.get();
    auto self = m_fingers.find(e.pointerId);
    // A finger that was not pressed on this handle has no starting point, so its drag is ignored.
    if (!ed || self == m_fingers.end())
        return;
    Vector2 before = self->second;
    // Updated before the lookup and the fit test, so movement that was refused is not added to the
    // next step.
    self->second = e.position;
    auto it = ed->shown().find(control);
    if (it == ed->shown().end())
        return;
    const Rect r = it->second;
    float unit = ed->pixelsPerUnit();
    if (m_fingers.size() >= 2) {
        // A pinch: the size follows the distance between the first two fingers.
        Vector2 other;
        for (const auto& [id, p] : m_fingers)
            if (id != e.pointerId) {
                other = p;
                break;
            }
        float was = (before - other).length(), now = (e.position - other).length();
        // Only the ratio counts, so no conversion to canvas units is needed: fingers going from
        // 100 to 110 pixels apart turn a width of 200 into 220. Distances of a pixel or less are
        // skipped, as dividing by them would make the size jump.
        if (was > 1 && now > 1)
            m_changed |= ed->resize(control, {r.width * now / was, r.height * now / was});
        // A pinch never also moves the control.
        return;
    }
    // Pointer positions are in pixels and layouts in canvas units: at a scale factor of 2, a 10
    // pixel drag moves a control by 5.
    Vector2 d = (e.position - before) / (unit > 0 ? unit : 1);
    if (corner && area) {
        m_changed |= ed->resize(control, {r.width + d.x, r.height + d.y});
    } else if (corner) {
        // The corner follows the finger; a button keeps its shape, so both pulls count.
        float shape = r.width > 0 ? r.height / r.width : 1;
        // The upward pull is turned into width and averaged with the sideways one. At 200 by 100,
        // a pull of (10, 5) gives (10 + 5 / 0.5) / 2 = 10, so the width becomes 210. The height
        // passed is 0 because resize derives it.
        m_changed |= ed->resize(control, {r.width + (d.x + (shape > 0 ? d.y / shape : 0)) / 2, 0});
    } else {
        m_changed |= ed->move(control, d);
    }
}

void TouchLayoutHandle::pointerReleased(PointerEvent& e) {
    e.use();
    m_fingers.erase(e.pointerId);
    // Stores once per gesture, after the last finger lifts, and only if some step was accepted.
    if (m_fingers.empty() && m_changed) {
        m_changed = false;
        if (TouchLayoutEditor* ed = editor.get())
            ed->commit();
    }
}
