/*
 * Routes finger and mouse input to listeners on canvas objects and draws the canvases. Each frame
 * `beginFrame` lays out the canvases, ends pointers the input stopped reporting, then turns each
 * touch into down, move or up steps. Those steps hit-test with `graphicAt`, walk up from the hit
 * object with `handlerTarget`, and call the listeners found there through `execute`. The pressed,
 * dragged and hovered objects persist in each `Pointer` between frames, so a drag or release
 * returns to where it began. `beginGUI` later draws the same trees in the order hit-testing relies
 * on, with an open popup last. `EventTrigger` forwards its events to scene bindings and code
 * handlers.
 */
#include "engine/ui/EventSystem.h"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "engine/core/Screen.h"
#include "engine/gui/GuiSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphics.h"

namespace tx {
namespace {

// A Behaviour answers for itself through `takesPart`; another component has no such switch, so
// only its object's active state, parents included, counts.
bool live(const Component& c) {
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return b ? b->takesPart() : c.sceneObject().activeWithParents();
}

using Kind = PointerEventKind;

// PointerListener is not a Component, so this cross-casts to it and yields null for a component
// that does not implement it. The kind's bit is tested too, which lets an object without interest
// in the event be passed over in favour of an ancestor.
PointerListener* listenerFor(const Component& c, Kind kind) {
    auto* l = dynamic_cast<PointerListener*>(const_cast<Component*>(&c));
    return l && (l->pointerEvents() & pointerBit(kind)) && c.alive() && live(c) ? l : nullptr;
}

/// The first object from `o` up with a live listener that takes `kind`.
SceneObject* handlerTarget(SceneObject* o, Kind kind) {
    // A null `o` skips the loop and gives null, so callers can pass the result of a missed hit
    // test directly.
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->sceneObject().components())
            if (listenerFor(*c, kind))
                return &t->sceneObject();
    return nullptr;
}

// A new PointerEventKind needs a case here as well as a bit in `kAllPointerEvents`; without the
// case the event would be dropped silently.
void deliver(PointerListener& l, Kind kind, PointerEvent& e) {
    switch (kind) {
        case Kind::Enter: l.pointerEntered(e); break;
        case Kind::Leave: l.pointerLeft(e); break;
        case Kind::Press: l.pointerPressed(e); break;
        case Kind::Release: l.pointerReleased(e); break;
        case Kind::Click: l.pointerClicked(e); break;
        case Kind::DragStart: l.dragStarted(e); break;
        case Kind::Drag: l.dragged(e); break;
        case Kind::DragEnd: l.dragEnded(e); break;
    }
}

/// Calls every live listener on `target` that takes `kind`. A listener may destroy things:
/// components are held by Ref.
void execute(SceneObject* target, PointerEvent& e, const char* step, Kind kind) {
    if (!target)
        return;
    // Held on the stack: events arrive every frame a finger moves.
    constexpr size_t kInline = 8;
    // The first eight handlers stay in the array and later ones spill into the vector, so with ten
    // listeners index 8 is read from `moreHandlers[0]`.
    std::array<Ref<Component>, kInline> inlineHandlers;
    std::vector<Ref<Component>> moreHandlers;
    size_t count = 0;
    for (const auto& c : target->components())
        if (listenerFor(*c, kind)) {
            if (count < kInline)
                inlineHandlers[count] = c.get();
            else
                moreHandlers.emplace_back(c.get());
            ++count;
        }
    // Handlers are collected first and called afterwards, so a listener that adds or removes
    // components does not disturb the walk over `components()`. Each is looked up again before its
    // call, because an earlier one may have destroyed it or switched it off.
    for (size_t i = 0; i < count; ++i) {
        const Ref<Component>& r = i < kInline ? inlineHandlers[i] : moreHandlers[i - kInline];
        if (Component* c = r.get())
            if (PointerListener* l = listenerFor(*c, kind))
                World::guard(c, step, [&] { deliver(*l, kind, e); });
    }
}

// Walks parent first, then children in order, and lets each later match overwrite `top`. The last
// match is the one `drawTree` paints last, hence the one seen on top; the two walks must keep the
// same order.
void collectTop(Transform& t, Vector2 screen, const CanvasCamera* cam, Graphic*& top) {
    if (!t.sceneObject().activeWithParents())
        return;
    // Returning here leaves out the children as well, so the whole subtree lets the pointer
    // through to whatever lies behind it.
    if (!groupAllows(t, &CanvasGroup::blocksRaycasts))
        return;
    t.sceneObject().forEachComponent<Graphic>([&](Graphic& g) {
        if (g.enabled() && g.takesPointers && g.rectTransform() &&
            rectHasScreenPoint(*g.rectTransform(), screen, cam))
            top = &g;
    });
    for (Transform* c : t.children())
        collectTop(*c, screen, cam, top);
}

// ImGui paints in submission order, so children cover their parent and later siblings cover
// earlier ones. Graphics that take no pointers are still drawn.
void drawTree(Transform& t, ImDrawList& dl, float h) {
    if (!t.sceneObject().activeWithParents())
        return;
    t.sceneObject().forEachComponent<Graphic>([&](Graphic& g) {
        if (g.enabled())
            World::guard(&g, "draw", [&] { g.draw(dl, h); });
    });
    for (Transform* c : t.children())
        drawTree(*c, dl, h);
}

}  // namespace

EventSystem::EventSystem(World& world) : m_world(world) {
    world.service<GuiSystem>();  // created first, so its input is sampled before our events
}

// Adding a canvas twice has no effect, which keeps it from being laid out and drawn twice a frame.
void EventSystem::addCanvas(Canvas& c) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &c) == m_canvases.end())
        m_canvases.emplace_back(c);
}
void EventSystem::removeCanvas(Canvas& c) {
    std::erase_if(m_canvases, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

// Rebuilds and returns the shared `m_sorted`, so the result holds only until the next call. Draw
// orders 2, 0, 2 become 0, 2, 2, with the two equal canvases still in the order they were added.
const std::vector<Canvas*>& EventSystem::sortedCanvases() {
    std::erase_if(m_canvases, [](const Ref<Canvas>& r) { return !r; });
    m_sorted.clear();
    for (const Ref<Canvas>& r : m_canvases)
        if (r->takesPart())
            m_sorted.push_back(r.get());
    // An insertion sort: stable like stable_sort, without its temporary buffer, and a
    // handful of canvases is its best case.
    for (size_t i = 1; i < m_sorted.size(); ++i)
        for (size_t j = i; j > 0 && m_sorted[j]->drawOrder < m_sorted[j - 1]->drawOrder; --j)
            std::swap(m_sorted[j], m_sorted[j - 1]);
    return m_sorted;
}

// Goes through the canvases from last drawn to first, so the front one wins; among equal draw
// orders that is the one added last. `camera` is written only on a hit, so the caller must
// initialise it.
Graphic* EventSystem::graphicAt(Vector2 screen, const CanvasCamera** camera) {
    const auto& canvases = sortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (!c->takesPointers)
            continue;
        Graphic* top = nullptr;
        collectTop(c->transform(), screen, c->pointerCamera(), top);
        if (top) {
            if (camera)
                *camera = c->pointerCamera();
            return top;
        }
    }
    return nullptr;
}

bool EventSystem::wasUsed(int pointerId) const {
    auto it = m_used.find(pointerId);
    return it != m_used.end() && it->second;
}

// The pressed object counts too, so a pointer dragged off its control still belongs to the UI. A
// lifted finger has no entry any more and gives false.
bool EventSystem::isPointerOverUi(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() && (it->second.data.hoveredObject || it->second.data.pressedObject);
}

// One popup is held at a time, and opening another replaces it. `m_popup` is a plain pointer, used
// only while the `m_popupOwner` Ref still resolves, so the popup must live as long as its owner.
void EventSystem::openPopup(Behaviour& owner, Popup& popup) {
    m_popupOwner = &owner;
    m_popup = &popup;
}
void EventSystem::closePopup(const Popup& popup) {
    // A popup that has already been replaced must not close its successor, so a call from any
    // other popup is ignored.
    if (m_popup == &popup) {
        m_popup = nullptr;
        m_popupOwner.reset();
    }
}

void EventSystem::updateHover(Pointer& p, SceneObject* now) {
    SceneObject* enterNow = handlerTarget(now, Kind::Enter);
    SceneObject* before = p.data.hoveredObject.get();
    if (before == now)
        return;
    // Leave is delivered while `hoveredObject` still names the old object, and Enter after it
    // names the new one. A null `now` produces just the Leave.
    if (SceneObject* exitTarget = handlerTarget(before, Kind::Leave))
        execute(exitTarget, p.data, "pointerLeft", Kind::Leave);
    p.data.hoveredObject = now;
    execute(enterNow, p.data, "pointerEntered", Kind::Enter);
}

void EventSystem::pointerDown(Pointer& p, Vector2 pos) {
    PointerEvent& d = p.data;
    d.position = d.pressPosition = pos;
    d.delta = {};
    d.dragging = false;
    d.used = false;
    p.down = true;
    if (m_popup && m_popupOwner) {  // an open list takes the press wherever it lands
        // The handler may call `closePopup`, which clears `m_popup`, so the call works on a local
        // copy. Returning early leaves the pressed and dragged objects empty in the fresh Pointer,
        // so lifting this finger clicks nothing underneath.
        Popup* popup = m_popup;
        World::guard(dynamic_cast<Component*>(m_popupOwner.get()), "popupPointerDown",
                     [&] { popup->popupPointerDown(pos); });
        d.used = true;
        return;
    }
    const CanvasCamera* cam = nullptr;
    Graphic* hit = graphicAt(pos, &cam);
    SceneObject* obj = hit ? &hit->sceneObject() : nullptr;
    // Hover is updated before the press, so a touch that lands directly on a control delivers
    // Enter and then Press.
    updateHover(p, obj);
    d.pressCamera = cam;
    SceneObject* press = handlerTarget(obj, Kind::Press);
    execute(press, d, "pointerPressed", Kind::Press);
    if (!press)  // something that only reacts to clicks still owns the press
        press = handlerTarget(obj, Kind::Click);
    d.pressedObject = press;
    // The drag target is searched for separately and may be a different ancestor from the pressed
    // one, such as a draggable panel around a button.
    d.draggedObject = handlerTarget(obj, Kind::Drag);
    d.clicks = 0;
}

void EventSystem::pointerMoved(Pointer& p, Vector2 pos) {
    PointerEvent& d = p.data;
    d.delta = pos - d.position;
    d.position = pos;
    d.used = false;
    Graphic* hit = graphicAt(pos);
    updateHover(p, hit ? &hit->sceneObject() : nullptr);
    SceneObject* drag = d.draggedObject.get();
    if (!drag)
        return;
    // The distance is measured from the press point, not from the last move. With the default
    // threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and starts the
    // drag. Without a drag target `dragging` stays false, so a long move can still end in a click.
    if (!d.dragging && (pos - d.pressPosition).length() >= dragThreshold) {
        d.dragging = true;
        execute(drag, d, "dragStarted", Kind::DragStart);
    }
    // The move that starts a drag also delivers the first `dragged`. The target is read from its
    // Ref again because `dragStarted` may have destroyed it.
    if (d.dragging)
        execute(d.draggedObject.get(), d, "dragged", Kind::Drag);
}

void EventSystem::pointerUp(Pointer& p, Vector2 pos) {
    PointerEvent& d = p.data;
    d.delta = pos - d.position;
    d.position = pos;
    d.used = false;
    Graphic* hit = graphicAt(pos);
    SceneObject* obj = hit ? &hit->sceneObject() : nullptr;
    SceneObject* press = d.pressedObject.get();
    // Release goes to the pressed object even when the pointer has moved off it. Click and DragEnd
    // follow, and the stored objects are cleared only after all three, so handlers can still read
    // them.
    execute(press, d, "pointerReleased", Kind::Release);
    // A click needs the release over the object that took the press, and no drag in between.
    if (press && !d.dragging && handlerTarget(obj, Kind::Click) == press) {
        d.clicks = 1;
        execute(press, d, "pointerClicked", Kind::Click);
    }
    if (d.dragging)
        execute(d.draggedObject.get(), d, "dragEnded", Kind::DragEnd);
    d.dragging = false;
    d.pressedObject.reset();
    d.draggedObject.reset();
    p.down = false;
    updateHover(p, nullptr);  // a lifted finger is over nothing
}

void EventSystem::beginFrame() {
    // Layout comes before any touch is handled, so the hit tests below run against this frame's
    // arrangement.
    for (Canvas* c : sortedCanvases())
        c->layout();
    const GuiInput& in = m_world.service<GuiSystem>().input();
    // Cleared in place, entries kept for the fingers still down, so a held finger allocates nothing.
    for (auto it = m_used.begin(); it != m_used.end();) {
        bool present = std::any_of(in.touches.begin(), in.touches.end(),
                                   [&](const Touch& t) { return t.finger == it->first; });
        if (present) {
            it->second = false;
            ++it;
        } else {
            it = m_used.erase(it);
        }
    }
    for (auto& [id, p] : m_pointers)
        p.data.used = false;
    // A pointer the input no longer reports was lost (the window lost focus): end it quietly.
    // Looked up by id, so many fingers cost fingers times log(fingers), not their square.
    for (const Touch& t : in.touches)
        if (auto it = m_pointers.find(t.finger); it != m_pointers.end())
            it->second.reported = true;
    // `reported` was set just above for the fingers in the input; it is cleared in the same pass,
    // ready for the next frame.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        bool present = it->second.reported;
        it->second.reported = false;
        if (!present) {
            pointerUp(it->second, it->second.data.position);
            it = m_pointers.erase(it);
        } else {
            ++it;
        }
    }
    for (const Touch& t : in.touches) {
        auto it = m_pointers.find(t.finger);
        if (t.phase == FingerState::Down) {
            if (it != m_pointers.end())  // a missed lift: finish the old press first
                pointerUp(it->second, it->second.data.position);
            Pointer& p = m_pointers[t.finger];
            // Starting from an empty Pointer keeps the hover, drag and press state of an earlier
            // touch with the same id out of this one.
            p = Pointer{};
            p.data.pointerId = t.finger;
            pointerDown(p, t.position);
            m_used[t.finger] = p.data.used;
            continue;
        }
        // A move or lift with no recorded press has nothing to act on and is skipped.
        if (it == m_pointers.end())
            continue;
        Pointer& p = it->second;
        if (t.phase == FingerState::Moved) {
            pointerMoved(p, t.position);
            m_used[t.finger] = p.data.used;
        } else if (t.phase == FingerState::Up || t.phase == FingerState::Cancelled) {
            // A lift at a new position is first handled as a move, so a fast swipe can still
            // become a drag before the click test in `pointerUp`.
            if (t.position != p.data.position)
                pointerMoved(p, t.position);
            pointerUp(p, t.position);
            // The pointer goes now, but its `m_used` entry stays until the next `beginFrame`, so
            // `wasUsed` can still answer for the lift during this frame.
            m_used[t.finger] = m_used[t.finger] || p.data.used;
            m_pointers.erase(it);
        }
    }
}

void EventSystem::beginGUI() {
    ImDrawList* dl = m_world.service<GuiSystem>().canvasDrawList();
    if (!dl)
        return;
    float h = static_cast<float>(Screen::height());
    for (Canvas* c : sortedCanvases())
        drawTree(c->transform(), *dl, h);
    // Drawn after every canvas so that the popup covers them all.
    if (m_popup && m_popupOwner)
        m_popup->drawPopup(*dl, h);
}

// ---- EventTrigger -------------------------------------------------------------------------
void EventTrigger::Entry::describe(Schema<Entry>& s) {
    s.field("event", &Entry::event).field("callback", &Entry::callback);
}

void EventTrigger::describe(Schema<EventTrigger>& s) {
    s.field("triggers", &EventTrigger::triggers)
        .help("Calls operations when a pointer goes down on, drags over or leaves this element.");
}
TX_REGISTER(EventTrigger);

void EventTrigger::addListener(PointerEventKind type, std::function<void(PointerEvent&)> handler) {
    m_handlers.emplace_back(type, std::move(handler));
}

void EventTrigger::fire(PointerEventKind type, PointerEvent& e) {
    // Scene bindings run before handlers added by code. They are not given the event, so marking
    // it used is left to the code handlers.
    for (const Entry& entry : triggers)
        if (entry.event == type)
            entry.callback.fire();
    // Handlers may add handlers; walk by index. Called in place, not copied: a drag fires
    // every frame.
    for (size_t i = 0; i < m_handlers.size(); ++i)
        if (m_handlers[i].first == type)
            m_handlers[i].second(e);
}

}  // namespace tx
