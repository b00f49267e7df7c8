/*
 * Builds canvases in a simulated world, feeds them touches, and checks which element gets which
 * event, where rectangles and text end up, and what the controls report. In most tests touches are
 * scripted, and `touchDown`, `touchMove` and `touchUp` take effect when `step` runs the frame; the
 * last test sends mouse input through `Input` instead. `PointerLog` writes pointer events to the
 * list of the living `Events` object, and `Receiver` records the operations that controls call on
 * it. Positions are in pixels from the lower-left corner of the screen.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Joystick.h"
#include "engine/input/Input.h"
#include "tests/support/UiSim.h"

using namespace tx;
using namespace tx::test;

namespace {

/// Writes every pointer event it gets as "object:event:finger".
std::vector<std::string>* g_events = nullptr;

// Logs only while an `Events` object exists; without one it still receives events and may use
// them, but writes nothing.
class PointerLog : public Behaviour, public PointerListener {
public:
    unsigned pointerEvents() const override {
        // Enter and Leave are left out, so the lists expected by the tests hold only presses,
        // releases, clicks and drags.
        return kAllPointerEvents & ~(pointerBit(PointerEventKind::Enter) | pointerBit(PointerEventKind::Leave));
    }
    bool useDown = false;
    // The part before the first colon is the object's name, which lets several logs share one list
    // and still be told apart, as in "stick:down:0".
    void note(const char* what, const PointerEvent& e) {
        if (g_events)
            g_events->push_back(name() + ":" + what + ":" + std::to_string(e.pointerId));
    }
    void pointerPressed(PointerEvent& e) override {
        note("down", e);
        if (useDown)
            e.use();
    }
    void pointerReleased(PointerEvent& e) override { note("up", e); }
    void pointerClicked(PointerEvent& e) override { note("click", e); }
    void dragStarted(PointerEvent& e) override { note("beginDrag", e); }
    void dragged(PointerEvent& e) override { note("drag", e); }
    void dragEnded(PointerEvent& e) override { note("endDrag", e); }
};

/// Receives control bindings as a scene would bind them.
class Receiver : public Behaviour {
public:
    std::vector<std::string> calls;
    // `std::to_string` prints a float with six decimals, so 0.75 is recorded as "SetVolume
    // 0.750000".
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void SetFull(bool on) { calls.push_back(std::string("SetFull ") + (on ? "on" : "off")); }
    void SetQuality(int i) { calls.push_back("SetQuality " + std::to_string(i)); }
    void Ping() { calls.push_back("Ping"); }
    // The names given here are the ones `bind` passes as `op`; an operation that is not listed
    // cannot be bound by name.
    static void describe(Schema<Receiver>& s) {
        s.op("SetVolume", &Receiver::SetVolume).op("SetFull", &Receiver::SetFull);
        s.op("SetQuality", &Receiver::SetQuality).op("Ping", &Receiver::Ping);
    }
};

// Directs the logs to its own list for as long as it lives, so one at a time may exist. Tests
// declare it before the `Sim`, which makes it the last to be destroyed and keeps the list valid
// while the world is torn down.
struct Events {
    std::vector<std::string> lines;
    Events() { g_events = &lines; }
    ~Events() { g_events = nullptr; }
};

/// A 1280 x 720 overlay canvas that takes touches, at scale 1.
SceneObject& makeCanvas(Sim& sim, int w = 1280, int h = 720) {
    uiScreen(sim, w, h);
    SceneObject& c = sim.spawn("Canvas");
    c.attach<RectTransform>();
    c.attach<Canvas>();
    return c;
}

/// An element with an image, placed by its lower-left corner from the parent's lower-left.
SceneObject& element(Sim& sim, SceneObject& parent, const std::string& name, Vector2 corner, Vector2 size) {
    SceneObject& o = sim.world.createObject(name, &parent.transform());
    auto* r = o.attach<RectTransform>();
    // With both anchors at one point, the parent's size adds nothing and `extraSize` is the whole
    // size. The pivot at (0, 0) makes the anchored position that of the lower-left corner.
    r->lowerAnchor = r->upperAnchor = r->pivot = {0, 0};
    r->extraSize = size;
    r->setAnchoredPosition(corner);
    o.attach<Image>();
    return o;
}

// Builds a binding as scene data would and resolves the operation by name, so a misspelt name
// fails here and not later as a missing call. With `arg` left empty, the operation receives the
// control's new value.
EventBinding bind(Receiver& r, const std::string& op, Value arg = {}) {
    EventBinding b;
    b.target = Ref<Object>(&r);
    b.op = op;
    b.arg = arg;
    EXPECT_TRUE(bindOperation(b)) << op;
    return b;
}

}  // namespace

TX_REGISTER(PointerLog);
TX_REGISTER(Receiver);

// ---- routing ----------------------------------------------------------------------------------

TEST(EventSystem, TwoFingersOnTwoElementsAreRoutedIndependently) {
    Events ev;
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    element(sim, canvas, "stick", {0, 0}, {300, 300}).attach<PointerLog>();
    element(sim, canvas, "look", {640, 0}, {640, 720}).attach<PointerLog>();
    // Both fingers land in the same frame, so they can be kept apart only by their ids.
    touchDown(sim, 0, {150, 150});
    touchDown(sim, 1, {900, 300});
    sim.step();
    touchMove(sim, 0, {180, 150});  // past the drag threshold
    touchMove(sim, 1, {1000, 300});
    sim.step();
    touchUp(sim, 1);
    sim.step();
    touchUp(sim, 0);
    sim.step();
    // Within a frame, finger 0 is handled before finger 1. The start of a drag comes just before
    // its first movement, and a release comes before the end of the drag. Both fingers lift over
    // their own element, yet there is no click, because they have dragged.
    EXPECT_EQ(ev.lines, (std::vector<std::string>{"stick:down:0", "look:down:1", "stick:beginDrag:0", "stick:drag:0",
                                                  "look:beginDrag:1", "look:drag:1", "look:up:1", "look:endDrag:1",
                                                  "stick:up:0", "stick:endDrag:0"}));
}

TEST(EventSystem, ADragThatLeavesTheElementStillReachesItAndEndsThere) {
    Events ev;
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    element(sim, canvas, "button", {100, 100}, {100, 100}).attach<PointerLog>();
    element(sim, canvas, "other", {600, 100}, {100, 100}).attach<PointerLog>();
    // Finger 3 is the only one down: ids need not start at 0.
    touchDown(sim, 3, {150, 150});
    sim.step();
    touchMove(sim, 3, {650, 150});  // over the other element
    sim.step();
    touchUp(sim, 3);
    sim.step();
    // The element that was pressed keeps the finger until it lifts, so "other" gets nothing
    // although the finger ends over it.
    EXPECT_EQ(ev.lines, (std::vector<std::string>{"button:down:3", "button:beginDrag:3", "button:drag:3", "button:up:3",
                                                  "button:endDrag:3"}))
        << "no click: the finger was lifted elsewhere";
}

TEST(EventSystem, TapIsPointerUpAndClickWithoutEndDrag) {
    Events ev;
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    element(sim, canvas, "pad", {0, 0}, {640, 720}).attach<PointerLog>();
    touchDown(sim, 0, {100, 100});
    sim.step();
    touchMove(sim, 0, {104, 100});  // within the drag threshold: still a tap
    sim.step();
    touchUp(sim, 0);
    sim.step();
    // The click follows the release, and no drag was started that would have to end.
    EXPECT_EQ(ev.lines, (std::vector<std::string>{"pad:down:0", "pad:up:0", "pad:click:0"}));
}

TEST(EventSystem, UsedFlagTellsWhetherAHandlerTookTheEvent) {
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    element(sim, canvas, "taker", {0, 0}, {100, 100}).attach<PointerLog>()->useDown = true;
    element(sim, canvas, "watcher", {200, 0}, {100, 100}).attach<PointerLog>();
    // No `Events` object is alive here; the result is read from the event system by finger id.
    auto& es = sim.world.service<EventSystem>();
    touchDown(sim, 0, {50, 50});
    touchDown(sim, 1, {250, 50});
    touchDown(sim, 2, {900, 600});  // on nothing
    sim.step();
    EXPECT_TRUE(es.wasUsed(0));
    // The watcher did receive this press but did not call `use`, so being over the UI and being
    // used are separate answers.
    EXPECT_FALSE(es.wasUsed(1));
    EXPECT_FALSE(es.wasUsed(2));
    EXPECT_TRUE(es.isPointerOverUi(1));
    EXPECT_FALSE(es.isPointerOverUi(2));
}

TEST(EventSystem, CanvasGroupsFadeWithoutLosingTouchesAndCanLetThemThrough) {
    Events ev;
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    element(sim, canvas, "below", {0, 0}, {400, 400}).attach<PointerLog>();
    // Same rectangle as "below" but a later sibling, so it lies on top and is hit first.
    SceneObject& above = element(sim, canvas, "above", {0, 0}, {400, 400});
    above.attach<PointerLog>();
    auto* group = above.attach<CanvasGroup>();
    group->alpha = 0;  // an invisible look area still takes touches
    tap(sim, 0, {100, 100});
    ASSERT_FALSE(ev.lines.empty());
    // Only the first line matters: it names the element that took the press.
    EXPECT_EQ(ev.lines.front(), "above:down:0");
    ev.lines.clear();
    // Takes the group out of hit testing, and the same tap then reaches the element underneath.
    group->blocksRaycasts = false;
    tap(sim, 0, {100, 100});
    ASSERT_FALSE(ev.lines.empty());
    EXPECT_EQ(ev.lines.front(), "below:down:0");
}

TEST(EventSystem, EventTriggerCallsBindingsAndCodeHandlersPerEventType) {
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    SceneObject& pad = element(sim, canvas, "pad", {0, 0}, {300, 300});
    auto& receiver = sim.add<Receiver>(sim.spawn("receiver"));
    auto* trigger = pad.attach<EventTrigger>();
    EventTrigger::Entry down;
    down.event = PointerEventKind::Press;
    down.callback.bindings.push_back(bind(receiver, "Ping"));
    // The list stores a copy of the entry, so its event and bindings are filled in beforehand.
    trigger->triggers.push_back(down);
    int endDrags = 0, ups = 0;
    // Handlers added in code work beside the bindings from data, and each is called only for its
    // own kind of event.
    trigger->addListener(PointerEventKind::DragEnd, [&](PointerEvent& e) {
        ++endDrags;
        e.use();
    });
    trigger->addListener(PointerEventKind::Release, [&](PointerEvent&) { ++ups; });
    touchDown(sim, 0, {10, 10});
    sim.step();
    // A move of 190 pixels is well past the threshold, so the release also ends a drag and the
    // listener for it runs.
    touchMove(sim, 0, {200, 10});
    sim.step();
    touchUp(sim, 0);
    sim.step();
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(endDrags, 1);
    EXPECT_EQ(ups, 1);
    // The flag was set by the drag's end, in the frame in which the finger lifted, and can still
    // be read after that frame.
    EXPECT_TRUE(sim.world.service<EventSystem>().wasUsed(0));
}

TEST(EventSystem, AHandlerThatThrowsIsReportedAndOthersStillRun) {
    struct Faulty : Behaviour, PointerListener {
        unsigned pointerEvents() const override { return pointerBit(PointerEventKind::Press); }
        // Left empty on purpose: using it in the handler is what throws.
        Ref<SceneObject> missing;
        void pointerPressed(PointerEvent&) override { missing->setName("x"); }
    };
    Events ev;
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    SceneObject& b = element(sim, canvas, "b", {0, 0}, {100, 100});
    // Attached before the log on the same object, so the log's line shows that delivery went on
    // after the failure. `Faulty` asks for presses only, so the release of the tap adds no second
    // error.
    b.attach<Faulty>();
    b.attach<PointerLog>();
    tap(sim, 0, {50, 50});
    EXPECT_EQ(sim.errors(), 1) << sim.logText();
    EXPECT_NE(std::find(ev.lines.begin(), ev.lines.end(), "b:down:0"), ev.lines.end());
}

// ---- layout -----------------------------------------------------------------------------------

TEST(Canvas, ScalerKeepsControlsTheSameShareOfTheScreen) {
    struct Case {
        int w, h;
        float factor;
    };
    // All sizes share the 4:3 shape of the reference, so width and height give the same factor:
    // 1600 / 800 and 1200 / 600 are both 2.
    for (Case c : {Case{800, 600, 1}, Case{1600, 1200, 2}, Case{2400, 1800, 3}}) {
        Sim sim;
        SceneObject& canvas = makeCanvas(sim, c.w, c.h);
        canvas.component<Canvas>()->referenceSize = {800, 600};
        SceneObject& b = element(sim, canvas, "button", {10, 10}, {100, 50});
        sim.step();
        Vector3 corners[4];
        b.component<RectTransform>()->worldCorners(corners);
        // Corner 0 is the lower left and corner 2 the upper right. At factor 2 the button runs
        // from (20, 20) to (220, 120).
        EXPECT_NEAR(corners[0].x, 10 * c.factor, 1e-3f) << c.w;
        EXPECT_NEAR(corners[0].y, 10 * c.factor, 1e-3f) << c.w;
        EXPECT_NEAR(corners[2].x, 110 * c.factor, 1e-3f) << c.w;
        EXPECT_NEAR(corners[2].y, 60 * c.factor, 1e-3f) << c.w;
    }
}

TEST(Canvas, StretchedAnchorsFollowTheParentAndPointsConvertBothWays) {
    Sim sim;
    SceneObject& canvas = makeCanvas(sim, 1000, 500);
    SceneObject& panel = sim.world.createObject("panel", &canvas.transform());
    auto* r = panel.attach<RectTransform>();
    r->setAnchors({0.5f, 0}, {1, 1});  // the right half
    r->setExtraSize({-20, -20});       // 10 px margin on each side
    Rect rect = r->rect();
    // The anchors span 500 x 500 of the 1000 x 500 canvas, and the extra size of -20 leaves 480
    // each way.
    EXPECT_FLOAT_EQ(rect.width, 480);
    EXPECT_FLOAT_EQ(rect.height, 480);
    // The pivot is in the middle by default, so the position is the centre of the right half.
    EXPECT_NEAR(r->position().x, 750, 1e-3f);
    EXPECT_NEAR(r->position().y, 250, 1e-3f);
    Vector2 local;
    ASSERT_TRUE(screenToRectPoint(*r, {760, 300}, nullptr, local));
    // Local points are measured from the pivot: (760, 300) less (750, 250) is (10, 50).
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);
    // The panel covers x from 510 to 990 and y from 10 to 490. The first point lies one pixel
    // inside its corner, the second falls in the left margin.
    EXPECT_TRUE(rectHasScreenPoint(*r, {511, 11}, nullptr));
    EXPECT_FALSE(rectHasScreenPoint(*r, {505, 250}, nullptr));
    // Moving it through its world position keeps the anchored position in step.
    r->setPosition({760, 250, 0});
    EXPECT_NEAR(r->anchoredPosition.x, 10, 1e-3f);
}

TEST(Canvas, ScreenPointsConvertThroughTheCanvasCamera) {
    // A camera 100 units behind the canvas plane whose rays fan out from its position.
    struct PinholeCamera : Behaviour, CanvasCamera {
        void screenRay(Vector2 s, Vector3& origin, Vector3& dir) const override {
            origin = {640, 360, -100};
            dir = Vector3{s.x - 640, s.y - 360, 50}.normalized();  // screen offsets doubled at the plane
        }
    };
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    canvas.component<Canvas>()->mode = CanvasMode::Camera;
    canvas.component<Canvas>()->camera = Ref<Component>(canvas.attach<PinholeCamera>());
    auto* root = canvas.component<RectTransform>();
    Vector2 local;
    ASSERT_TRUE(
        screenToRectPoint(*root, {700, 380}, canvas.component<Canvas>()->pointerCamera(), local));
    // Screen point (700, 380) is (60, 20) from the middle. The ray advances 50 units in depth for
    // that offset and the plane is 100 away, so it lands at (120, 40).
    EXPECT_NEAR(local.x, 120, 1e-2f);
    EXPECT_NEAR(local.y, 40, 1e-2f);
}

TEST(Text, LayoutIsMeasuredInPixelsFromTheRealFont) {
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    SceneObject& o = sim.world.createObject("label", &canvas.transform());
    o.attach<RectTransform>()->setExtraSize({120, 40});
    auto* t = o.attach<Text>();
    t->text = "Settings";
    t->fontSize = 28;
    Vector2 one = t->measure();
    t->fontSize = 56;
    Vector2 two = t->measure();
    EXPECT_GT(one.x, 28 * 2) << "eight glyphs are wider than two em";
    EXPECT_LT(one.x, 28 * 8);
    // Doubling the font size should about double the width; the tolerance leaves room for a ratio
    // that is not exact.
    EXPECT_NEAR(two.x / one.x, 2, 0.15f);
    // Back to the size at which `one` was measured, since its height serves as the height of a
    // single line below.
    t->fontSize = 28;
    t->text = "Master volume and look sensitivity";
    // More than two and a half line heights means at least three lines.
    EXPECT_GT(t->preferredHeight(), 2.5f * one.y) << "wraps at 120 units into several lines";
    t->wrap = false;
    EXPECT_NEAR(t->preferredHeight(), one.y, 1);
}

TEST(Canvas, GraphicsAreDrawnInHierarchyOrderWithGroupAlpha) {
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    SceneObject& back = element(sim, canvas, "back", {0, 0}, {100, 100});
    back.component<Image>()->color = Color::red;
    SceneObject& bar = element(sim, canvas, "bar", {0, 0}, {200, 20});
    auto* img = bar.component<Image>();
    img->type = ImageDraw::Filled;
    img->fillAmount = 0.25f;
    bar.attach<CanvasGroup>()->alpha = 0.5f;
    sim.step();
    ImDrawData* d = sim.world.service<GuiSystem>().drawData();
    ASSERT_NE(d, nullptr);
    ASSERT_GE(d->CmdListsCount, 1);
    const ImDrawList* bg = d->CmdLists[0];
    // Two quads of four vertices each, one for every image, are the least that can be there. The
    // check also guards the access to the first vertex.
    ASSERT_GE(bg->VtxBuffer.Size, 8);
    EXPECT_EQ(bg->VtxBuffer[0].col, IM_COL32(255, 0, 0, 255)) << "the first child is drawn first";
    // The bar is found by its colour, and its right edge is the largest x among those vertices.
    // Half of 255 is 127.5, drawn as 128.
    float barRight = 0;
    int barVertices = 0;
    for (const ImDrawVert& v : bg->VtxBuffer)
        if (v.col == IM_COL32(255, 255, 255, 128)) {  // white at the group's half alpha
            barRight = std::max(barRight, v.pos.x);
            ++barVertices;
        }
    EXPECT_GT(barVertices, 0);
    EXPECT_NEAR(barRight, 50, 0.5f) << "a quarter of the 200-pixel bar";
}

// ---- controls ---------------------------------------------------------------------------------

TEST(Controls, BoundOperationsGetTheNewValueOnceAndSilentSettersStaySilent) {
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    auto& r = sim.add<Receiver>(sim.spawn("settings"));
    auto* slider = element(sim, canvas, "volume", {100, 100}, {400, 40}).attach<Slider>();
    slider->onValueChanged.bindings.push_back(bind(r, "SetVolume"));
    auto* toggle = element(sim, canvas, "fullscreen", {100, 200}, {40, 40}).attach<Toggle>();
    // Set directly and before the binding is added, so the tap below switches the toggle on and
    // reports "on".
    toggle->isOn = false;
    toggle->onValueChanged.bindings.push_back(bind(r, "SetFull"));
    auto* dropdown = element(sim, canvas, "quality", {100, 400}, {300, 50}).attach<Dropdown>();
    dropdown->options = {"Low", "Medium", "High"};
    dropdown->onValueChanged.bindings.push_back(bind(r, "SetQuality"));
    dropdown->onValueChanged.bindings.push_back(bind(r, "Ping"));  // takes no argument: still called
    sim.step();

    // The slider runs from x = 100 to 500, so 400 is 300 / 400 = 0.75 of the way.
    tap(sim, 0, {400, 120});  // three quarters along the slider
    tap(sim, 0, {120, 220});  // the toggle
    tap(sim, 0, {200, 425});  // opens the list
    EXPECT_TRUE(dropdown->expanded());
    // The box covers y from 400 to 450, so the entries take 350 to 400, 300 to 350 and 250 to 300.
    // A tap at 275 hits the third, which has index 2.
    tap(sim, 0, {200, 275});  // the third entry: entries hang below the box, one box height each
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"SetVolume 0.750000", "SetFull on", "SetQuality 2", "Ping"}));

    r.calls.clear();
    // These also put the controls in a known state, so that each setter called after them makes a
    // real change and has to notify.
    slider->setValueWithoutNotify(0.1f);
    toggle->setIsOnWithoutNotify(false);
    dropdown->setValueWithoutNotify(0);
    EXPECT_TRUE(r.calls.empty());
    slider->setValue(0.2f);
    toggle->setIsOn(true);
    dropdown->setValue(1);
    dropdown->setValue(1);  // unchanged: no second call
    EXPECT_EQ(r.calls, (std::vector<std::string>{"SetVolume 0.200000", "SetFull on", "SetQuality 1", "Ping"}));
}

TEST(Controls, SliderClampsRoundsAndMovesItsFillAndHandle) {
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    SceneObject& o = element(sim, canvas, "s", {0, 0}, {200, 20});
    auto* s = o.attach<Slider>();
    SceneObject& fill = element(sim, o, "fill", {0, 0}, {0, 0});
    // The slider shows its value by moving the upper anchor of this rectangle, which needs no size
    // of its own.
    s->fillArea = fill.component<RectTransform>();
    s->lowValue = 0;
    s->highValue = 10;
    s->wholeSteps = true;
    s->setValue(3.6f);
    // With whole steps 3.6 rounds to 4, and 4 of the range 0 to 10 puts the fill's anchor at 0.4.
    EXPECT_EQ(s->value, 4);
    EXPECT_FLOAT_EQ(fill.component<RectTransform>()->upperAnchor.x, 0.4f);
    s->setValue(25);
    EXPECT_EQ(s->value, 10);
    // NaN compares false with every number, so a plain comparison with the limits would not catch
    // it. The value ends at 0, the low end, and not at the previous 10.
    s->setValue(std::nanf(""));
    EXPECT_EQ(s->value, 0);
    s->interactable = false;
    // At 150 of 200 pixels a working slider would leave 0, so the unchanged value proves that the
    // tap was ignored.
    tap(sim, 0, {150, 10});
    EXPECT_EQ(s->value, 0) << "a control that is not interactable ignores touches";
}

TEST(Controls, ButtonClicksOnlyWhenInteractableAndReleasedOverIt) {
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    auto& r = sim.add<Receiver>(sim.spawn("r"));
    SceneObject& o = element(sim, canvas, "b", {0, 0}, {100, 100});
    auto* b = o.attach<Button>();
    b->onClick.bindings.push_back(bind(r, "Ping"));
    tap(sim, 0, {50, 50});
    EXPECT_EQ(r.calls.size(), 1u);
    // The group is switched off, not the button itself, and the count must stay at one.
    o.attach<CanvasGroup>()->interactable = false;
    tap(sim, 0, {50, 50});
    EXPECT_EQ(r.calls.size(), 1u);
}

// ---- the on-screen stick ----------------------------------------------------------------------

TEST(Joystick, ReadsFollowTheThumbStopAtTheRimAndIgnoreTheDeadZone) {
    struct Case {
        Vector2 offset;  // from the stick's centre, pixels
        Vector2 expected;
    };
    // The stick's radius is 100, half its width. (300, 400) has length 500 and becomes (0.6, 0.8);
    // (5, 5) has length of about 7.07, or 0.07 of the radius, below the dead zone of 0.1. Readings
    // outside the dead zone are not stretched: 50 pixels give 0.5 exactly.
    const Case cases[] = {
        {{50, 0}, {0.5f, 0}},        // half way out
        {{0, 100}, {0, 1}},          // on the rim
        {{300, 400}, {0.6f, 0.8f}},  // far beyond: length 1
        {{5, 5}, {0, 0}},            // inside the dead zone
        {{-100, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        Sim sim;
        SceneObject& canvas = makeCanvas(sim);
        SceneObject& bg = element(sim, canvas, "stick", {100, 100}, {200, 200});  // centre (200, 200)
        SceneObject& knob = element(sim, bg, "knob", {0, 0}, {80, 80});
        auto* kr = knob.component<RectTransform>();
        // Anchored to the middle of the stick instead of its corner, so the knob's anchored
        // position is its offset from the centre.
        kr->lowerAnchor = kr->upperAnchor = kr->pivot = {0.5f, 0.5f};
        kr->setAnchoredPosition({});
        auto* stick = bg.attach<Joystick>();
        stick->handle = kr;
        stick->deadZone = 0.1f;
        touchDown(sim, 0, {200, 200});
        sim.step();
        touchMove(sim, 0, Vector2{200, 200} + c.offset);
        sim.step();
        EXPECT_NEAR(stick->horizontal(), c.expected.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->vertical(), c.expected.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        // The knob moves by the reading times the radius, so it stops at the rim and stays centred
        // inside the dead zone.
        EXPECT_NEAR(kr->anchoredPosition.x, c.expected.x * 100, 1e-2f);
        touchUp(sim, 0);
        sim.step();
        // Lifting the finger must clear both the reading and the knob, or the stick would go on
        // steering.
        EXPECT_EQ(stick->direction(), (Vector2{0, 0}));
        EXPECT_EQ(kr->anchoredPosition, (Vector2{0, 0}));
    }
}

TEST(Joystick, FloatingStickCentresWhereTheThumbLands) {
    Sim sim;
    SceneObject& canvas = makeCanvas(sim);
    SceneObject& area = element(sim, canvas, "area", {0, 0}, {640, 720});
    SceneObject& bg = sim.world.createObject("bg", &area.transform());
    auto* bgr = bg.attach<RectTransform>();
    bgr->lowerAnchor = bgr->upperAnchor = {0, 0};
    bgr->setExtraSize({200, 200});
    bgr->setAnchoredPosition({150, 150});
    // The stick sits on the large area and not on its background, so a thumb may land anywhere in
    // the area.
    auto* stick = area.attach<Joystick>();
    stick->background = bgr;
    stick->mode = StickMode::UnderThumb;
    touchDown(sim, 0, {400, 500});
    sim.step();
    EXPECT_EQ(stick->direction(), (Vector2{0, 0})) << "landing is the centre";
    touchMove(sim, 0, {450, 500});
    sim.step();
    // Measured from the landing point: 50 pixels over a radius of 100, half of the background's
    // width.
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-4f);
    touchUp(sim, 0);
    sim.step();
    EXPECT_EQ(bgr->anchoredPosition, (Vector2{150, 150})) << "back to its rest place";
}

// ---- the game's own input path ----------------------------------------------------------------

TEST(EventSystem, TheInputServiceFeedsTheUiWithTheMouseActingAsAFinger) {
    Sim sim;
    Screen::setSize(1280, 720);
    SceneObject& canvas = sim.spawn("Canvas");  // no scripted feed: the default one reads Input
    canvas.attach<RectTransform>();
    canvas.attach<Canvas>();
    auto& r = sim.add<Receiver>(sim.spawn("r"));
    SceneObject& o = element(sim, canvas, "b", {0, 0}, {100, 100});
    o.attach<Button>()->onClick.bindings.push_back(bind(r, "Ping"));
    // Input is queued and read by the next `step`. Press and release are pushed in separate
    // frames, and mouse button 0 plays the part of a finger.
    Input::push({.type = InputEvent::Type::MouseMove, .position = {50, 50}});
    Input::push({.type = InputEvent::Type::MouseDown, .button = 0, .position = {50, 50}});
    sim.step();
    Input::push({.type = InputEvent::Type::MouseUp, .button = 0, .position = {50, 50}});
    sim.step();
    // A further frame without input: the list must still hold a single "Ping", so the click is not
    // repeated.
    sim.step();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Ping"}));
}
