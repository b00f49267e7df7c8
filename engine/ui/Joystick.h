#pragma once
// The on-screen stick: a background circle and a handle the thumb pushes. Reads as horizontal
// and vertical values in [-1, 1]; inside the dead zone both read 0, at or beyond the rim the
// direction has length 1.
#include "engine/ui/EventSystem.h"

namespace tx {

enum class StickMode { Fixed, UnderThumb };
enum class StickAxes { Both, XOnly, YOnly };

/// Put it on the stick's touch area (a RectTransform with a graphic that takes pointers). Fixed:
/// the background stays where it is. UnderThumb: the background jumps to where the thumb lands.
class Joystick : public Behaviour, public PointerListener {
public:
    Ref<RectTransform> background;  // this object's rect when not set
    Ref<RectTransform> handle;
    StickMode mode = StickMode::Fixed;
    StickAxes axes = StickAxes::Both;
    /// How far the handle travels, as a fraction of the background's radius.
    float handleReach = 1;
    /// Readings below this fraction of the radius are 0. [Limit: 0..1]
    float deadZone = 0;

    static void describe(Schema<Joystick>& s);
    void start() override;

    float horizontal() const { return m_input.x; }
    float vertical() const { return m_input.y; }
    Vector2 direction() const { return m_input; }
    bool pressed() const { return m_pressed; }

    unsigned pointerEvents() const override {
        return pointerBit(PointerEventKind::Press) | pointerBit(PointerEventKind::Drag) |
               pointerBit(PointerEventKind::Release);
    }
    void pointerPressed(PointerEvent& e) override;
    void dragged(PointerEvent& e) override;
    void pointerReleased(PointerEvent& e) override;

private:
    RectTransform* backgroundRect() const;
    Vector2 m_input;
    Vector2 m_restPosition;
    bool m_pressed = false;
};

}  // namespace tx

TX_ENUM_NAMES(tx::StickMode, "Fixed", "UnderThumb");
TX_ENUM_NAMES(tx::StickAxes, "Both", "XOnly", "YOnly");
