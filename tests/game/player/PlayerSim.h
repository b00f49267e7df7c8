#pragma once
// A first-person player built in code on a floor, with an optional touch canvas, for the
// player's tests. Fingers and keys go through the real Input service and UI event system.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Screen.h"
#include "engine/ui/Graphics.h"
#include "game/player/FP_CameraLook.h"
#include "game/player/FP_Controller.h"
#include "game/player/FP_FastTurn.h"
#include "game/player/FP_FootSteps.h"
#include "game/player/FP_Input.h"
#include "tests/support/InputSim.h"
#include "tests/support/PhysicsSim.h"

namespace tx::test {

struct TouchControls {
    Transform* canvas = nullptr;
    FP_Joystick* stick = nullptr;
    FP_Lookpad* lookPad = nullptr;
    FP_Button* run = nullptr;
    FP_Button* jump = nullptr;
    FP_Button* crouch = nullptr;
    FP_Button* shot = nullptr;
    FP_Button* reload = nullptr;
    Vector2 stickCentre{200, 200};  // screen pixels, origin bottom-left
};

struct PlayerRig {
    SceneObject* body = nullptr;
    CapsuleMover* capsule = nullptr;
    FP_Input* input = nullptr;
    FP_Controller* motor = nullptr;
    FP_CameraLook* look = nullptr;
    FP_FootSteps* steps = nullptr;
    Transform* head = nullptr;
    Transform* camera = nullptr;
    TouchControls touch;

    Vector3 position() const { return body->transform().position(); }
    Vector3 flatVelocity() const {
        Vector3 v = capsule->velocity();
        return {v.x, 0, v.z};
    }
};

inline SceneObject& uiElement(Sim& sim, Transform& parent, const std::string& name, Vector2 lowerAnchor,
                             Vector2 upperAnchor, Vector2 position, Vector2 size) {
    SceneObject& o = sim.world.createObject(name, &parent);
    auto* r = o.attach<RectTransform>();
    r->lowerAnchor = lowerAnchor;
    r->upperAnchor = upperAnchor;
    r->extraSize = size;
    r->anchoredPosition = position;
    o.attach<Image>();
    return o;
}

template <class T = FP_Button>
T& touchButton(Sim& sim, Transform& canvas, const std::string& name, Vector2 centre) {
    SceneObject& o = uiElement(sim, canvas, name, {0, 0}, {0, 0}, centre, {100, 100});
    o.attach<CanvasGroup>();
    o.attach<EventTrigger>();
    return *o.attach<T>();
}

/// A 1280 x 720 overlay canvas: stick bottom-left, look area over the right half, buttons.
inline TouchControls spawnTouchControls(Sim& sim) {
    Screen::setSize(1280, 720);
    TouchControls t;
    SceneObject& canvas = sim.spawn("TouchCanvas");
    canvas.attach<RectTransform>();
    canvas.attach<Canvas>();
    Transform& c = canvas.transform();
    t.canvas = &c;
    // Look area first: later siblings are drawn, and hit, on top of it.
    SceneObject& look = uiElement(sim, c, "LookPad", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    look.attach<CanvasGroup>();
    look.attach<EventTrigger>();
    t.lookPad = look.attach<FP_Lookpad>();
    SceneObject& stick = uiElement(sim, c, "Stick", {0, 0}, {0, 0}, t.stickCentre, {200, 200});
    stick.attach<CanvasGroup>();
    SceneObject& knob = uiElement(sim, stick.transform(), "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    knob.component<Image>()->takesPointers = false;
    sim.world.beginLoad();  // the stick's knob must be set before its start
    t.stick = stick.attach<FP_Joystick>();
    t.stick->stick = dynamic_cast<RectTransform*>(&knob.transform());
    sim.world.endLoad();
    t.run = &touchButton(sim, c, "Run", {1000, 100});
    t.jump = &touchButton(sim, c, "Jump", {1150, 100});
    t.crouch = &touchButton(sim, c, "Crouch", {1000, 250});
    t.shot = &touchButton(sim, c, "Shot", {1150, 250});
    t.reload = &touchButton(sim, c, "Reload", {1150, 400});
    return t;
}

inline std::shared_ptr<AudioClip> silentClip(const std::string& name, float seconds = 0.2f) {
    return AudioClip::create(name, 1, 8000, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.0f));
}

/// A player standing with its feet at `feet`; touch controls when `mobile`.
inline PlayerRig spawnPlayer(Sim& sim, Vector3 feet = {0, 0, 0}, bool mobile = false) {
    PlayerRig p;
    if (mobile)
        p.touch = spawnTouchControls(sim);
    sim.world.beginLoad();  // all fields set before any `created`, as a scene load does
    SceneObject& body = sim.spawn("Player", feet + Vector3(0, 1 + 0.08f, 0));
    body.setTag("Player");
    p.body = &body;
    p.capsule = body.attach<CapsuleMover>();
    p.input = body.attach<FP_Input>();
    p.input->UseMobileInput = mobile;
    if (mobile) {
        Inputs& in = p.input->mobileInputs;
        in.moveJoystick = p.touch.stick;
        in.lookPad = p.touch.lookPad;
        in.runButton = p.touch.run;
        in.jumpButton = p.touch.jump;
        in.crouchButton = p.touch.crouch;
        in.shotButton = p.touch.shot;
        in.reloadButton = p.touch.reload;
    }
    p.steps = body.attach<FP_FootSteps>();
    p.steps->jumpSound = silentClip("jump");
    p.steps->landSound = silentClip("land");
    p.motor = body.attach<FP_Controller>();
    SceneObject& head = sim.spawn("Head", {0, 0.75f, 0}, &body.transform());
    SceneObject& camera = sim.spawn("Camera", {0, 0, 0}, &head.transform());
    p.head = &head.transform();
    p.camera = &camera.transform();
    p.look = body.attach<FP_CameraLook>();
    p.look->PlayerHead = p.head;
    p.look->headBob.MainCamera = p.camera;
    sim.world.endLoad();
    return p;
}

/// Steps until the player stands on the ground (at most a second).
inline void settle(Sim& sim, const PlayerRig& p) {
    for (int i = 0; i < 60 && !p.motor->IsGrounded(); ++i)
        sim.step();
    sim.steps(5);
}

}  // namespace tx::test

namespace tx::test {
/// True when `clip` was handed to the sound output this frame (playing).
inline bool heardVoiceOf(Sim& sim, const std::shared_ptr<AudioClip>& clip) {
    for (const VoiceOutput& v : sim.world.service<AudioSystem>().voices())
        if (v.clip == clip)
            return true;
    return false;
}
}  // namespace tx::test
