/*
 * Turns pointer events into button state that other code can poll. Press, drag and release
 * handlers record the pointer and the flags, short coroutines hold the click and release pulses
 * for a frame, and update derives the drag velocity, the alpha and the position from what was
 * recorded. FP_AND adds its behaviour through the two virtual hooks that update calls, while
 * FP_Button2 stands apart and just loads a scene.
 */
#include "game/player/TouchButtons.h"

#include "engine/scene/SceneManager.h"
#include "game/player/TouchEvents.h"

TX_REGISTER(FP_Button);
TX_REGISTER(FP_AND);
TX_REGISTER(FP_Button2);

void FP_Button::describe(Schema<FP_Button>& s) {
    s.field("myCanvas", &FP_Button::myCanvas, "the canvas the button lies on; needed when Dynamic")
        .field("defaultAlpha", &FP_Button::defaultAlpha)
        .field("activeAlpha", &FP_Button::activeAlpha)
        .field("Interactable", &FP_Button::Interactable)
        .field("Dynamic", &FP_Button::Dynamic, "follows the finger while held");
    s.needs("CanvasGroup").needs("EventTrigger");
    s.help("A touch button; its object needs a RectTransform, a CanvasGroup and an EventTrigger.");
}

void FP_Button::start() {
    canvasGroup = component<CanvasGroup>();
    canvasGroup->alpha = defaultAlpha;
    // The cast gives null for a plain Transform and the next line dereferences it, so the object
    // must carry a RectTransform.
    rectTransform = dynamic_cast<RectTransform*>(&transform());
    // Where a Dynamic button returns to after release. Any layout change has to be applied before
    // start, or the button springs back to the old place.
    restPosition = rectTransform->anchoredPosition;
    eventTrigger = component<EventTrigger>();
    listen(*eventTrigger, PointerEventKind::Press, *this, &FP_Button::OnPress);
    listen(*eventTrigger, PointerEventKind::Drag, *this, &FP_Button::OnDragMove);
    listen(*eventTrigger, PointerEventKind::Release, *this, &FP_Button::OnRelease);
}

void FP_Button::OnPress(PointerEvent& e) {
    e.use();
    pressed = true;
    toggled = !toggled;
    // Both points start at the finger, so the distance from an earlier touch does not count as
    // drag.
    previousPointer = currentPointer = e.position;
    startSequence(WasClicked());
}

void FP_Button::OnDragMove(PointerEvent& e) {
    e.use();
    currentPointer = e.position;
}

void FP_Button::OnRelease(PointerEvent&) {
    pressed = false;
    dragVelocity = Vector2::zero;
    startSequence(WasReleased());
}

Routine FP_Button::WasClicked() {
    clickedThisFrame = true;
    // The flag stays up until the routine resumes on the next frame, so pollers get a one-frame
    // pulse instead of a state to clear.
    co_await nextFrame();
    clickedThisFrame = false;
}

Routine FP_Button::WasReleased() {
    releasedThisFrame = true;
    co_await nextFrame();
    releasedThisFrame = false;
}

void FP_Button::update() {
    // While paused the frame time is 0: no velocity, rather than 0/0.
    float dt = Time::delta();
    // GetDragDelta multiplies by the frame time again: 12 pixels in 0.02 s is stored as 600 and
    // read back as 12.
    dragVelocity = dt > 0 ? (currentPointer - previousPointer) / dt : Vector2::zero;
    previousPointer = currentPointer;

    // A press while Interactable is off matches neither branch, so the alpha stays as it was and
    // whileHeld is not called.
    if (!pressed) {
        canvasGroup->alpha = restAlpha();
    } else if (Interactable) {
        canvasGroup->alpha = activeAlpha;
        whileHeld();
    }

    if (Dynamic) {
        if (!pressed) {
            rectTransform->setAnchoredPosition(restPosition);
        } else {
            auto* canvasRect = dynamic_cast<RectTransform*>(&myCanvas->transform());
            // If the pointer cannot be mapped onto the canvas, the button keeps its last position.
            if (screenToRectPoint(*canvasRect, currentPointer, myCanvas->pointerCamera(), localPointer))
                transform().setPosition(canvasRect->toWorld({localPointer.x, localPointer.y, 0}));
        }
    }
}

void FP_AND::describe(Schema<FP_AND>& s) {
    s.inherit<FP_Button>();
    s.field("activeObject", &FP_AND::activeObject, "switched on at the first press");
    s.help("A touch button that switches activeObject on at its first press, for good.");
}

void FP_AND::whileHeld() {
    // whileHeld runs on every held frame, so the latch limits this to one activation. With no
    // activeObject the latch stays open and the button does not light up as used.
    if (!objectActivated && activeObject) {
        objectActivated = true;
        activeObject->setActive(true);
    }
}

void FP_Button2::describe(Schema<FP_Button2>& s) {
    s.field("sceneName", &FP_Button2::sceneName, "a scene of the build list").sceneName();
    s.op("ChangeScene", &FP_Button2::ChangeScene);
    s.help("Bind a button's click to ChangeScene to load sceneName.");
}

void FP_Button2::ChangeScene() { SceneManager::loadScene(sceneName); }
