#pragma once
// The controls a player presses and drags: buttons, toggles, sliders and dropdowns.
//
// Each has an event bound in scene data (target + operation + argument) or by code. A bound
// operation that takes one argument of the control's value type gets the new value; any other
// gets the binding's own argument. Setting a value from code notifies like a player's change;
// `setValueWithoutNotify` (and `setIsOnWithoutNotify`) change it silently.
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"

namespace tx {

/// What every control shares: whether it reacts, and the tint of its graphic per state.
class Control : public Behaviour, public PointerListener {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the image on this object when not set
    Color restColor = Color::white;
    Color hoverColor{0.96f, 0.96f, 0.96f, 1};
    Color pressColor{0.78f, 0.78f, 0.78f, 1};
    Color offColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void describe(Schema<Control>& s);
    void created() override;
    void update() override { refreshTint(); }

    /// Interactable, and no canvas group above it says otherwise.
    bool isInteractable() const;
    bool isPressed() const { return m_pressed; }

    unsigned pointerEvents() const override {
        return pointerBit(PointerEventKind::Enter) | pointerBit(PointerEventKind::Leave) |
               pointerBit(PointerEventKind::Press) | pointerBit(PointerEventKind::Release);
    }
    void pointerEntered(PointerEvent&) override { m_hovered = true; }
    void pointerLeft(PointerEvent&) override { m_hovered = false; }
    void pointerPressed(PointerEvent&) override { m_pressed = isInteractable(); }
    void pointerReleased(PointerEvent&) override { m_pressed = false; }

protected:
    void refreshTint();

private:
    bool m_hovered = false;
    bool m_pressed = false;
};

/// Calls `onClick` when a press is released over it.
class Button : public Control {
public:
    Event onClick;

    static void describe(Schema<Button>& s);
    unsigned pointerEvents() const override { return Control::pointerEvents() | pointerBit(PointerEventKind::Click); }
    void pointerClicked(PointerEvent& e) override;
};

/// An on/off switch; `graphic` (the check mark) shows while on.
class Toggle : public Control {
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Event onValueChanged;  // bool

    static void describe(Schema<Toggle>& s);
    void start() override { showState(); }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    unsigned pointerEvents() const override { return Control::pointerEvents() | pointerBit(PointerEventKind::Click); }
    void pointerClicked(PointerEvent& e) override;

private:
    void showState();
};

/// A value from `lowValue` to `highValue` picked by pressing or dragging along it (left to right).
class Slider : public Control {
public:
    float lowValue = 0;
    float highValue = 1;
    bool wholeSteps = false;
    float value = 0;
    Ref<RectTransform> fillArea;    // stretched from the left to the value
    Ref<RectTransform> handleArea;  // placed at the value
    Event onValueChanged;           // float

    static void describe(Schema<Slider>& s);
    void start() override;
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// 0..1 along the slider.
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(lowValue + (highValue - lowValue) * t); }

    unsigned pointerEvents() const override {
        return Control::pointerEvents() | pointerBit(PointerEventKind::DragStart) | pointerBit(PointerEventKind::Drag);
    }
    void pointerPressed(PointerEvent& e) override;
    void dragStarted(PointerEvent&) override {}
    void dragged(PointerEvent& e) override;

private:
    float clampValue(float v) const;
    void showValue();
    void followPointer(const PointerEvent& e);
};

/// A closed box showing one of `options`; a click opens the list below it, a click on an
/// entry picks it, a click elsewhere closes the list.
class Dropdown : public Control, public Popup {
public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> shownText;
    Event onValueChanged;  // int
    Color listColor{0.08f, 0.09f, 0.11f, 0.96f};
    Color itemHighlight{0.86f, 0.46f, 0.18f, 1};
    Color itemTextColor{0.91f, 0.89f, 0.86f, 1};

    static void describe(Schema<Dropdown>& s);
    void start() override { refreshShownValue(); }
    void turnedOff() override { hide(); }
    void setValue(int v);
    void setValueWithoutNotify(int v);
    void addOptions(const std::vector<std::string>& more);
    void clearOptions();
    void refreshShownValue();
    void show();
    void hide();
    bool expanded() const { return m_expanded; }
    /// The list entry rectangles while open, in screen pixels (origin bottom-left).
    Rect itemRect(int index) const;

    unsigned pointerEvents() const override { return Control::pointerEvents() | pointerBit(PointerEventKind::Click); }
    void pointerClicked(PointerEvent& e) override;
    void popupPointerDown(Vector2 screen) override;
    void drawPopup(ImDrawList& dl, float screenHeight) const override;

private:
    int clampIndex(int v) const;
    bool m_expanded = false;
};

}  // namespace tx
