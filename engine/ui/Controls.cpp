/*
 * Turns pointer events into state changes for buttons, toggles, sliders and dropdowns. Handlers
 * first check that the control and its groups allow input, then go through setters that update the
 * visuals before firing the change event. The `WithoutNotify` setters do the same silently. A
 * dropdown's open list is handed to the event system as a popup, and its drawing and hit test
 * share one rectangle calculation.
 */
#include "engine/ui/Controls.h"

#include <imgui.h>

#include <cmath>

#include "engine/gui/Fonts.h"
#include "engine/scene/SceneObject.h"

namespace tx {

// ---- Control ---------------------------------------------------------------------------
void Control::describe(Schema<Control>& s) {
    s.field("interactable", &Control::interactable)
        .field("targetGraphic", &Control::targetGraphic)
        .field("restColor", &Control::restColor)
        .field("hoverColor", &Control::hoverColor)
        .field("pressColor", &Control::pressColor)
        .field("offColor", &Control::offColor);
    s.help("A UI element that takes presses: interactable, with the colours of its states.");
}
TX_REGISTER(Control);

void Control::created() {
    // A graphic that is already assigned is kept. The result may still be empty, which
    // `refreshTint` accepts.
    if (!targetGraphic)
        targetGraphic = component<Graphic>();
}

bool Control::isInteractable() const {
    return interactable && groupAllows(transform(), &CanvasGroup::interactable);
}

void Control::refreshTint() {
    // Earlier states win: off, pressed, hovered, then rest. A control both pressed and hovered
    // shows `pressColor`.
    if (Graphic* g = targetGraphic.get())
        g->setStateTint(!isInteractable() ? offColor
                        : m_pressed       ? pressColor
                        : m_hovered       ? hoverColor
                                          : restColor);
}

// ---- Button -------------------------------------------------------------------------------
void Button::describe(Schema<Button>& s) {
    s.inherit<Control>().field("onClick", &Button::onClick).help("Calls onClick when pressed and released over it.");
}
TX_REGISTER(Button);

void Button::pointerClicked(PointerEvent&) {
    if (isInteractable())
        onClick.fire();
}

// ---- Toggle -------------------------------------------------------------------------------
void Toggle::describe(Schema<Toggle>& s) {
    s.inherit<Control>()
        .field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .help("An on/off switch; onValueChanged gets the new state.");
}
TX_REGISTER(Toggle);

void Toggle::showState() {
    if (Graphic* g = graphic.get())
        g->setEnabled(isOn);
}
void Toggle::setIsOn(bool on) {
    // Setting the current state fires nothing, so a listener may write the same value back without
    // looping.
    if (on == isOn)
        return;
    setIsOnWithoutNotify(on);
    onValueChanged.fire(isOn);
}
void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showState();
}
void Toggle::pointerClicked(PointerEvent&) {
    if (isInteractable())
        setIsOn(!isOn);
}

// ---- Slider -------------------------------------------------------------------------------
void Slider::describe(Schema<Slider>& s) {
    s.inherit<Control>()
        .field("lowValue", &Slider::lowValue)
        .field("highValue", &Slider::highValue)
        .field("wholeSteps", &Slider::wholeSteps)
        .field("value", &Slider::value)
        .field("fillArea", &Slider::fillArea)
        .field("handleArea", &Slider::handleArea)
        .field("onValueChanged", &Slider::onValueChanged)
        .help("A value picked by dragging; onValueChanged gets the new value.");
}
TX_REGISTER(Slider);

void Slider::start() {
    // Brings a configured value into range before it is first shown, without an event.
    value = clampValue(value);
    showValue();
}

float Slider::clampValue(float v) const {
    // The limits may be given in either order.
    float lo = std::min(lowValue, highValue), hi = std::max(lowValue, highValue);
    // A NaN would pass through the clamp and compare unequal to itself in `setValue`, firing on
    // every call.
    if (std::isnan(v))
        v = lo;
    v = math::clamp(v, lo, hi);
    return wholeSteps ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Also works for a reversed range: from 10 down to 0, value 7.5 gives -2.5 / -10 = 0.25. Equal
    // limits give 0 instead of dividing by zero.
    return highValue != lowValue ? math::saturate((value - lowValue) / (highValue - lowValue)) : 0;
}

void Slider::setValue(float v) {
    float c = clampValue(v);
    // Compared after clamping and rounding, so small drags may fire nothing: with whole steps, 3.4
    // on a value of 3 is no change.
    if (c == value)
        return;
    value = c;
    showValue();
    onValueChanged.fire(value);
}
void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    showValue();
}

void Slider::showValue() {
    float t = normalizedValue();
    if (RectTransform* f = fillArea.get())
        f->setAnchors({0, f->lowerAnchor.y}, {t, f->upperAnchor.y});
    if (RectTransform* h = handleArea.get())
        h->setAnchors({t, h->lowerAnchor.y}, {t, h->upperAnchor.y});
}

void Slider::followPointer(const PointerEvent& e) {
    if (!isInteractable())
        return;
    auto* r = dynamic_cast<RectTransform*>(&transform());
    Vector2 local;
    if (!r || !screenToRectPoint(*r, e.position, e.pressCamera, local))
        return;
    Rect box = r->rect();
    if (box.width <= 0)
        return;
    // Local x is measured from the pivot, so the box's left edge is subtracted: with the edge at
    // -100, width 200 and local x 50, the result is 150 / 200 = 0.75.
    setNormalizedValue(math::saturate((local.x - box.x) / box.width));
}

void Slider::pointerPressed(PointerEvent& e) {
    Control::pointerPressed(e);
    // The value follows the press itself, before any drag.
    followPointer(e);
}
void Slider::dragged(PointerEvent& e) {
    followPointer(e);
}

// ---- Dropdown -----------------------------------------------------------------------------
void Dropdown::describe(Schema<Dropdown>& s) {
    s.inherit<Control>()
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("shownText", &Dropdown::shownText)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("listColor", &Dropdown::listColor)
        .field("itemHighlight", &Dropdown::itemHighlight)
        .field("itemTextColor", &Dropdown::itemTextColor)
        .help("A choice of one of options; onValueChanged gets the chosen index.");
}
TX_REGISTER(Dropdown);

int Dropdown::clampIndex(int v) const {
    // An upper bound of -1 would break `std::clamp`. The 0 returned here is no valid index, so
    // check for an empty list before using it.
    if (options.empty())
        return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int v) {
    int c = clampIndex(v);
    if (c == value)
        return;
    value = c;
    refreshShownValue();
    onValueChanged.fire(value);
}
void Dropdown::setValueWithoutNotify(int v) {
    value = clampIndex(v);
    refreshShownValue();
}
void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    // The index stays, but the first options added to an empty list give it a text to show.
    refreshShownValue();
}
void Dropdown::clearOptions() {
    options.clear();
    // Listeners are not told of this reset.
    value = 0;
    refreshShownValue();
}
void Dropdown::refreshShownValue() {
    // Clamps for display only; `value` itself is left as it is.
    if (Text* t = shownText.get())
        t->setText(options.empty() ? std::string() : options[clampIndex(value)]);
}

void Dropdown::show() {
    if (m_expanded || !isInteractable())
        return;
    m_expanded = true;
    world().service<EventSystem>().openPopup(*this, *this);
}
void Dropdown::hide() {
    if (!m_expanded)
        return;
    // Cleared before the popup is closed, so a nested call to `hide` returns at once.
    m_expanded = false;
    if (auto* es = world().findService<EventSystem>())
        es->closePopup(*this);
}

void Dropdown::pointerClicked(PointerEvent&) {
    if (isInteractable())
        show();
}

// Takes the box as upright, in world units that callers treat as screen pixels with y up. For a
// box 40 high with its bottom at 300, entry 0 spans 260 to 300 and entry 1 spans 220 to 260.
Rect Dropdown::itemRect(int index) const {
    auto* r = dynamic_cast<RectTransform*>(&transform());
    if (!r)
        return {};
    Vector3 c[4];
    r->worldCorners(c);
    float w = c[3].x - c[0].x, h = c[1].y - c[0].y;
    // Entries hang below the box, one box-height each.
    return {c[0].x, c[0].y - h * static_cast<float>(index + 1), w, h};
}

void Dropdown::popupPointerDown(Vector2 screen) {
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (itemRect(i).contains(screen)) {
            // Closes before setting the value, so listeners find the list closed and may show it
            // again.
            hide();
            setValue(i);
            return;
        }
    // A press outside the entries only closes the list.
    hide();
}

void Dropdown::drawPopup(ImDrawList& dl, float screenHeight) const {
    auto pack = [](Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); };
    float fontPx = 28;
    // Scales the font size to pixels, so entries match the shown text on a scaled canvas.
    if (Text* t = shownText.get())
        fontPx = t->fontSize * t->transform().worldScale().x;
    ImFont* font = Fonts::get(fontPx);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        Rect r = itemRect(i);
        // ImGui's y runs down from the top, so the entry's top edge comes first: on a screen 1000
        // high, 260 to 300 becomes 700 to 740.
        ImVec2 a{r.x, screenHeight - r.yEnd()}, b{r.xEnd(), screenHeight - r.y};
        dl.AddRectFilled(a, b, pack(i == value ? itemHighlight * Color{1, 1, 1, 0.35f} + listColor : listColor));
        ImVec2 size = Fonts::measure(font, fontPx, options[i]);
        // Indented by half the font size and centred vertically: text 28 high in a row of 40
        // starts 6 below its top.
        dl.AddText(font, fontPx, {a.x + fontPx * 0.5f, a.y + (r.height - size.y) / 2}, pack(itemTextColor),
                   options[i].c_str());
    }
}

}  // namespace tx
