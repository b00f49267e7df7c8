#pragma once
#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"

/// Opacities of the stick at rest and while held.
struct AlphaControll {
    float idleAlpha = 0.5f;
    float pressedAlpha = 1.0f;
    static void describe(Schema<AlphaControll>& s);
};

/// The movement stick: the knob follows the thumb up to `dragRadius` and springs back when let go.
class FP_Joystick : public Behaviour, public PointerListener {
public:
    Ref<RectTransform> stick;
    float returnRate = 15;
    float dragRadius = 65;
    AlphaControll colorAlpha;

    using ValueListener = std::function<void(FP_Joystick&, Vector2)>;
    using ReleaseListener = std::function<void(FP_Joystick&)>;

    static void describe(Schema<FP_Joystick>& s);
    void start() override;
    void physicsUpdate() override;
    unsigned pointerEvents() const override {
        return pointerBit(PointerEventKind::Press) | pointerBit(PointerEventKind::Drag) |
               pointerBit(PointerEventKind::Release);
    }
    void pointerPressed(PointerEvent& e) override;
    void dragged(PointerEvent& e) override;
    void pointerReleased(PointerEvent& e) override;

    /// The knob's offset as a fraction of `dragRadius`; length at most 1.
    Vector2 Coordinates() const;
    Vector3 GetDirection() const {
        Vector2 c = Coordinates();
        return {c.x, 0, c.y};
    }
    bool IsPressed() const { return pressed; }
    void SetVisible(bool v) { visible = v; }
    /// Turns `t` towards the stick's direction by `speed` × frame time of the way.
    void RotateTowardsStick(float speed, Transform& t) const;

    // The stick's events; add returns an id for remove.
    int addStickPressed(ValueListener fn) { return add(m_pressed, std::move(fn)); }
    int addStickDragged(ValueListener fn) { return add(m_dragged, std::move(fn)); }
    int addStickReleased(ReleaseListener fn) { return add(m_released, std::move(fn)); }
    void removeStickPressed(int id) { std::erase_if(m_pressed, [id](auto& l) { return l.first == id; }); }
    void removeStickDragged(int id) { std::erase_if(m_dragged, [id](auto& l) { return l.first == id; }); }
    void removeStickReleased(int id) { std::erase_if(m_released, [id](auto& l) { return l.first == id; }); }

    bool Returning() const { return returning; }

private:
    Vector2 PlaceKnob(const PointerEvent& e);
    template <class L>
    int add(std::vector<std::pair<int, L>>& list, L fn) {
        list.emplace_back(++m_nextListener, std::move(fn));
        return m_nextListener;
    }

    bool returning = false;
    bool pressed = false;
    bool visible = true;
    Ref<RectTransform> canvasRect;
    Vector3 worldPoint;
    Vector2 lastValue;
    Ref<CanvasGroup> canvasGroup;
    std::vector<std::pair<int, ValueListener>> m_pressed, m_dragged;
    std::vector<std::pair<int, ReleaseListener>> m_released;
    int m_nextListener = 0;
    bool m_warnedNoCanvas = false;
};
