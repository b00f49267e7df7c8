/*
 * Pointer events on the stick image become a vector no longer than 1, which moves a body in
 * physics steps, while another finger turns the view in afterUpdate(). The stick and the touch
 * area find each other through static references set in start(). Each raises a flag while it is in
 * use, and those flags decide which touch belongs to the view.
 */
#include "game/player/TouchSet.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

TX_REGISTER(MyJoystick);
TX_REGISTER(MyPlayer);
TX_REGISTER(MyRotationTouchpad);

Ref<MyJoystick> MyJoystick::js;
Ref<MyRotationTouchpad> MyRotationTouchpad::mrt;

// ---- MyJoystick ------------------------------------------------------------------------------

void MyJoystick::describe(Schema<MyJoystick>& s) {
    s.field("background", &MyJoystick::background, "its own image when the stick starts")
        .field("knob", &MyJoystick::knob, "the image of its first child when the stick starts");
    s.needs("Image");
    s.help("Image stick of the touch set: put its pivot at the right-bottom corner; the knob is its first child.");
}

void MyJoystick::start() {
    js = this;
    // Replaces whatever was bound to the field; the knob is replaced only when there is a child,
    // so a stick without one keeps its bound knob.
    background = component<Image>();
    if (transform().childCount() > 0)
        knob = transform().child(0).sceneObject().component<Image>();
}

// A press counts as a drag, so the stick answers before the finger moves. When the touch area is
// already in use, started stays false, and ChoosePointer() goes on following touch 0 instead of
// switching to touch 1.
void MyJoystick::pointerPressed(PointerEvent& e) {
    dragged(e);
    bool touchpadActive = MyRotationTouchpad::mrt && MyRotationTouchpad::mrt->istouchpadactive;
    if (!started && !touchpadActive)
        started = true;
}

void MyJoystick::dragged(PointerEvent& e) {
    RectTransform* rect = background ? background->rectTransform() : nullptr;
    if (!rect)
        return;
    Vector2 local;
    if (!screenToRectPoint(*rect, e.position, e.pressCamera, local))
        return;
    Rect r = rect->rect();
    if (r.width == 0 || r.height == 0)
        return;
    local.x /= r.width;
    local.y /= r.height;
    // With the pivot at the right-bottom corner, x runs from -1 to 0 and y from 0 to 1 across the
    // image, and this maps both to -1 to 1. On an image 200 wide, a local x of -50 gives -0.25 and
    // then 0.5.
    inputVector = {local.x * 2 + 1, 0, local.y * 2 - 1};
    // Only longer vectors are shortened: the corner (1, 1) becomes about (0.71, 0.71), while a
    // half push keeps its half strength.
    if (inputVector.length() > 1)
        inputVector = inputVector.normalized();
    if (RectTransform* k = knob ? knob->rectTransform() : nullptr)
        k->setAnchoredPosition({inputVector.x * r.width * 0.5f, inputVector.z * r.height * 0.5f});
}

void MyJoystick::pointerReleased(PointerEvent&) {
    inputVector = Vector3::zero;
    if (RectTransform* k = knob ? knob->rectTransform() : nullptr)
        k->setAnchoredPosition(Vector2::zero);
    started = false;
}

// Each axis falls back by itself, and only at exactly zero, the value a release leaves behind.
float MyJoystick::Horizontal() const {
    return inputVector.x != 0 ? inputVector.x : Input::axis("Horizontal");
}
float MyJoystick::Vertical() const {
    return inputVector.z != 0 ? inputVector.z : Input::axis("Vertical");
}

// ---- MyPlayer --------------------------------------------------------------------------------

void MyPlayer::describe(Schema<MyPlayer>& s) {
    s.field("speed", &MyPlayer::speed).field("joystick", &MyPlayer::joystick).required();
    s.help("Walks its object along its own axes with a MyJoystick.");
}

void MyPlayer::physicsUpdate() {
    float dt = Time::delta();
    Transform& t = transform();
    t.setPosition(t.position() + t.forward() * dt * (speed * joystick->Vertical()));
    // Reads the position again, so this sideways step adds to the forward step just made.
    t.setPosition(t.position() + t.right() * dt * (speed * joystick->Horizontal()));
}

// ---- MyRotationTouchpad ----------------------------------------------------------------------

void MyRotationTouchpad::describe(Schema<MyRotationTouchpad>& s) {
    s.field("RotatableH", &MyRotationTouchpad::RotatableH, "turned left and right")
        .field("RotatableV", &MyRotationTouchpad::RotatableV, "turned up and down")
        .field("RotationSpeed", &MyRotationTouchpad::RotationSpeed, "degrees per pixel")
        .field("InvertedV", &MyRotationTouchpad::InvertedV)
        .field("ClampedV", &MyRotationTouchpad::ClampedV, "pitch limited to 45 down and 40 up");
    s.op("ActivateTouchpad", &MyRotationTouchpad::ActivateTouchpad)
        .op("DeactivateTouchpad", &MyRotationTouchpad::DeactivateTouchpad)
        .op("SyncPointer", &MyRotationTouchpad::SyncPointer);
    s.help(
        "Touch area of the touch set: bind its pointer-down to ActivateTouchpad and pointer-up to DeactivateTouchpad.");
}

void MyRotationTouchpad::start() {
    mrt = this;
    SyncPointer();
}

// Picks the position the view should follow. With one finger held by the stick it returns the
// stored position, so the delta is zero and the view rests. With two fingers it takes touch 1 if
// the stick is held, otherwise touch 0. Any other count, including none, uses the mouse.
Vector2 MyRotationTouchpad::ChoosePointer() const {
    bool stickHeld = MyJoystick::js && MyJoystick::js->started;
    int count = Input::fingersDown();
    if (count == 1)
        return stickHeld ? pointerPosition : Input::touch(0).position;  // the one touch is the stick's
    if (count == 2)
        return Input::touch(stickHeld ? 1 : 0).position;
    return Input::mousePosition();
}

void MyRotationTouchpad::SyncPointer() {
    pointerPosition = ChoosePointer();
    previousPointerPosition = pointerPosition;
    pointerDelta = Vector2::zero;
}

// Syncing first makes the drag start with a zero delta; otherwise the view would jump by the
// distance from the last position of the previous drag.
void MyRotationTouchpad::ActivateTouchpad() {
    SyncPointer();
    istouchpadactive = true;
}

void MyRotationTouchpad::DeactivateTouchpad() {
    istouchpadactive = false;
}

void MyRotationTouchpad::afterUpdate() {
    if (!istouchpadactive)
        return;
    pointerPosition = ChoosePointer();
    pointerDelta = pointerPosition - previousPointerPosition;
    if (RotatableH)
        RotatableH->rotate(Vector3::up, RotationSpeed * pointerDelta.x, Space::Local);
    if (RotatableV) {
        // At most 3 degrees of pitch per call: at 0.1 degrees per pixel, a 50 pixel move asks for
        // 5 and gets 3. The yaw above has no such limit.
        float degrees = pointerDelta.y * (InvertedV ? -RotationSpeed : RotationSpeed);
        RotatableV->rotate(Vector3::right, math::clamp(degrees, -3.0f, 3.0f), Space::Local);
        if (ClampedV) {
            Vector3 e = RotatableV->localEulerAngles();
            // Wrapping puts upward pitch just below 360, so -10 reads as 350 and the allowed range
            // is 0 to 45 plus 320 to 360. Outside it, 180 decides which limit is nearer: 47 goes
            // back to 45, and 318 to 320.
            float p = math::wrap(e.x, 360);
            if (p > 45 && p < 320) {
                e.x = p < 180 ? 45.0f : 320.0f;
                RotatableV->setLocalEulerAngles(e);
            }
        }
    }
    previousPointerPosition = pointerPosition;
}
