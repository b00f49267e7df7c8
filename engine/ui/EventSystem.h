#pragma once
// Pointer events for the retained UI. Each pointer (each finger, the mouse) is routed on its
// own: the top-most graphic under it on a canvas that takes pointers is its target; down,
// up, click, begin-drag, drag and end-drag go to the object it went down on (even after it left
// it), enter and exit to the objects it moves over. A handler is the first component on the
// target or its ancestors whose PointerListener takes that kind (EventTrigger takes all).
// Events are delivered at frame step 2, in `beginFrame`, after input is sampled.
#include <deque>
#include <map>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

struct ImDrawList;

namespace tx {

class Graphic;

/// One pointer event: where, how far since the last one, which pointer, and whether a handler
/// has taken it (`use`).
struct PointerEvent {
    int pointerId = 0;
    Vector2 position;  // pixels, origin bottom-left
    Vector2 delta;     // since the previous event of this pointer
    Vector2 pressPosition;
    bool dragging = false;
    int clicks = 0;
    bool used = false;
    /// The camera of the canvas the pointer went down on (nullptr for an overlay canvas).
    const CanvasCamera* pressCamera = nullptr;
    Ref<SceneObject> pressedObject;  // the object that took the pointer-down
    Ref<SceneObject> draggedObject;   // the object receiving the drag events
    Ref<SceneObject> hoveredObject;  // the object under the pointer now

    void use() { used = true; }
};

/// The pointer events a listener can take, in the order scene data names them.
enum class PointerEventKind { Enter, Leave, Press, Release, Click, DragStart, Drag, DragEnd };
constexpr unsigned pointerBit(PointerEventKind k) { return 1u << static_cast<unsigned>(k); }
constexpr unsigned kAllPointerEvents = (1u << 8) - 1;

/// A component that reacts to pointer events on its object. `pointerEvents` says which kinds it
/// takes (pointerBit of each): a kind goes to the first object up the hierarchy with a listener
/// that takes it, and the others pass it by.
struct PointerListener {
    virtual ~PointerListener() = default;
    virtual unsigned pointerEvents() const = 0;
    virtual void pointerEntered(PointerEvent&) {}
    virtual void pointerLeft(PointerEvent&) {}
    virtual void pointerPressed(PointerEvent&) {}
    virtual void pointerReleased(PointerEvent&) {}
    virtual void pointerClicked(PointerEvent&) {}
    virtual void dragStarted(PointerEvent&) {}
    virtual void dragged(PointerEvent&) {}
    virtual void dragEnded(PointerEvent&) {}
};

/// Something drawn above every canvas that takes the next pointer-down wherever it lands
/// (an open dropdown list).
class Popup {
public:
    virtual ~Popup() = default;
    virtual void popupPointerDown(Vector2 screen) = 0;
    virtual void drawPopup(ImDrawList& dl, float screenHeight) const = 0;
};

class EventSystem : public Service {
public:
    const char* name() const override { return "ui"; }
    explicit EventSystem(World& world);

    /// Movement in pixels before a press becomes a drag.
    float dragThreshold = 10;

    void beginFrame() override;
    void beginGUI() override;

    /// The top-most graphic under a screen point, and its canvas's camera; nullptr for none.
    Graphic* graphicAt(Vector2 screen, const CanvasCamera** camera = nullptr);
    /// Whether the last event this frame of that pointer was taken by a handler.
    bool wasUsed(int pointerId) const;
    /// Whether that pointer is down on, or over, a UI element.
    bool isPointerOverUi(int pointerId) const;

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void openPopup(Behaviour& owner, Popup& popup);
    void closePopup(const Popup& popup);

private:
    struct Pointer {
        PointerEvent data;
        bool down = false;
        bool reported = false;  // the input still has this finger this frame
    };
    void pointerDown(Pointer& p, Vector2 pos);
    void pointerMoved(Pointer& p, Vector2 pos);
    void pointerUp(Pointer& p, Vector2 pos);
    void updateHover(Pointer& p, SceneObject* now);
    const std::vector<Canvas*>& sortedCanvases();

    World& m_world;
    std::map<int, Pointer> m_pointers;
    std::map<int, bool> m_used;
    std::vector<Ref<Canvas>> m_canvases;
    std::vector<Canvas*> m_sorted;  // reused every frame
    Ref<Behaviour> m_popupOwner;
    Popup* m_popup = nullptr;
};

// ---- EventTrigger -------------------------------------------------------------------------
/// Calls configured operations (or code's handlers) for chosen pointer events on its object.
class EventTrigger : public Behaviour, public PointerListener {
public:
    /// Scene data: which event, and the bindings it calls (the argument is the binding's own).
    struct Entry {
        PointerEventKind event = PointerEventKind::Click;
        Event callback;
        static void describe(Schema<Entry>& s);
    };
    std::vector<Entry> triggers;

    static void describe(Schema<EventTrigger>& s);
    /// A handler added by code; it may mark the event used.
    void addListener(PointerEventKind type, std::function<void(PointerEvent&)> handler);

    unsigned pointerEvents() const override { return kAllPointerEvents; }
    void pointerEntered(PointerEvent& e) override { fire(PointerEventKind::Enter, e); }
    void pointerLeft(PointerEvent& e) override { fire(PointerEventKind::Leave, e); }
    void pointerPressed(PointerEvent& e) override { fire(PointerEventKind::Press, e); }
    void pointerReleased(PointerEvent& e) override { fire(PointerEventKind::Release, e); }
    void pointerClicked(PointerEvent& e) override { fire(PointerEventKind::Click, e); }
    void dragStarted(PointerEvent& e) override { fire(PointerEventKind::DragStart, e); }
    void dragged(PointerEvent& e) override { fire(PointerEventKind::Drag, e); }
    void dragEnded(PointerEvent& e) override { fire(PointerEventKind::DragEnd, e); }

private:
    void fire(PointerEventKind type, PointerEvent& e);
    // A deque: a handler that adds handlers does not move the one running.
    std::deque<std::pair<PointerEventKind, std::function<void(PointerEvent&)>>> m_handlers;
};

}  // namespace tx

TX_ENUM_NAMES(tx::PointerEventKind, "Enter", "Leave", "Press", "Release", "Click", "DragStart", "Drag",
              "DragEnd");
