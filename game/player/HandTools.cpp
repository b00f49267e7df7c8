/*
 * Handles the items a player holds and two view adjustments, each as an independent Behaviour that
 * polls input in its own update. The lamps and the gun keep a flag or a count and push it to a
 * light or a text after changing it. The example weapon polls an FP_Input for its buttons and
 * leaves the wait of a reload to a coroutine, with a flag shared between the two. The sway and the
 * camera fitting both work from a value set up at start or creation, so those hooks must run
 * before the later ones use it.
 */
#include "game/player/HandTools.h"

#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/RoamingEnemy.h"
#include "game/player/FP_Input.h"

TX_REGISTER(Flashlight);
TX_REGISTER(Linterna);
TX_REGISTER(Gun);
TX_REGISTER(WeaponExample);
TX_REGISTER(WeaponSway);
TX_REGISTER(AjustarCamara);

// ---- lamps ---------------------------------------------------------------------------------

void Flashlight::describe(Schema<Flashlight>& s) {
    s.field("flashlight", &Flashlight::flashlight).field("isOn", &Flashlight::isOn);
    s.op("Toggle", &Flashlight::Toggle);
    s.help("F (or a button bound to Toggle) switches the flashlight light; off at the start.");
}

void Flashlight::start() {
    flashlight->setEnabled(false);
}

void Flashlight::update() {
    if (Input::pressed("f"))
        Toggle();
}

void Flashlight::Toggle() {
    // The flag flips first and the light is then set from it, so the light follows isOn instead of
    // being toggled by its own state.
    isOn = !isOn;
    flashlight->setEnabled(isOn);
}

void Linterna::describe(Schema<Linterna>& s) {
    s.field("luzLinterna", &Linterna::luzLinterna)
        .field("activLight", &Linterna::activLight)
        .field("linternaEnMano", &Linterna::linternaEnMano);
    s.op("TomarLinterna", &Linterna::TomarLinterna);
    s.help("F switches luzLinterna once linternaEnMano is set (by the lamp pickup's TomarLinterna).");
}

void Linterna::update() {
    // A press before the lamp is in hand is dropped, not remembered: picking the lamp up later
    // does not replay it.
    if (!Input::pressed("f") || !linternaEnMano)
        return;
    activLight = !activLight;
    luzLinterna->setEnabled(activLight);
}

// ---- gun -----------------------------------------------------------------------------------

void Gun::describe(Schema<Gun>& s) {
    s.field("myClip", &Gun::myClip)
        .field("myClip1", &Gun::myClip1)
        .field("quantityPatron", &Gun::quantityPatron)
        .field("patronCounter", &Gun::patronCounter);
    s.op("Shoot", &Gun::Shoot);
    s.help("The left mouse button fires along the gun's forward over 10 units; an \"Enemy\" hit collapses.");
}

void Gun::start() {
    RefreshCounter();
    // Without a main camera cameraAudio keeps whatever it already held.
    if (Camera* main = Camera::main())
        cameraAudio = main->component<AudioSource>();
}

void Gun::update() {
    if (Input::mousePressed(0))
        Shoot();
}

// Each shot costs a cartridge whether or not the ray hits. With 5 left, the count drops to 4, the
// counter is redrawn and the method returns. The last cartridge takes the count to 0 and falls
// through to the lines below, so both myClip and myClip1 play. At 0 on entry only myClip1 plays
// and no ray is cast.
void Gun::Shoot() {
    if (quantityPatron > 0) {
        cameraAudio->playOnce(myClip);
        quantityPatron -= 1;
        auto hit = Physics::castRay(transform().position(), transform().forward(), 10);
        // A miss stores null, so LastHit does not report the collider of an earlier shot after
        // this one.
        lastHit = hit ? hit->collider : nullptr;
        // The tag sits on the collider hit, while the Enemy component is looked up from that
        // object, so both must be present for the ragdoll to start.
        if (lastHit && lastHit->hasTag("Enemy"))
            if (Enemy* enemy = lastHit->sceneObject().componentAbove<Enemy>())
                enemy->BecomeRagdoll();
        if (quantityPatron > 0) {
            RefreshCounter();
            return;
        }
    }
    cameraAudio->playOnce(myClip1);
    RefreshCounter();
}

void Gun::RefreshCounter() {
    patronCounter->setText(std::to_string(quantityPatron));
}

// ---- example weapon ------------------------------------------------------------------------

void WeaponExample::describe(Schema<WeaponExample>& s) {
    s.field("playerInput", &WeaponExample::playerInput)
        .field("shootRate", &WeaponExample::shootRate)
        .field("reloadTime", &WeaponExample::reloadTime)
        .field("ammoCount", &WeaponExample::ammoCount);
    s.help("Counts shots from FP_Input's shot button (one per shootRate) and reloads on its reload button.");
}

void WeaponExample::start() {
    // The count set in the scene becomes the full magazine that Reload restores, so it has to be
    // read before update spends a shot.
    fullAmmoCount = ammoCount;
}

void WeaponExample::update() {
    float now = Time::time();
    // The button may stay held: with shootRate 0.15, a shot at time 2.00 blocks the next until the
    // clock passes 2.15.
    if (playerInput->Shoot() && now > nextShotTime) {
        if (ammoCount >= 1) {
            Log::info("Shoot");
            --ammoCount;
        } else {
            Log::info("Empty");
        }
        // The wait also follows an empty pull, which keeps a held button from logging Empty on
        // every frame.
        nextShotTime = now + shootRate;
    }
    // The reloading flag stops a held button from starting a second routine, and a full magazine
    // starts none.
    if (playerInput->Reload() && !reloading && ammoCount < fullAmmoCount)
        startSequence(Reload());
}

Routine WeaponExample::Reload() {
    reloading = true;
    Log::info("Reloading");
    // The routine is suspended here while update goes on running. The count jumps to full in one
    // step afterwards, and the flag is cleared last.
    co_await seconds(reloadTime);
    ammoCount = fullAmmoCount;
    Log::info("Reloading Complete");
    reloading = false;
}

void WeaponExample::drawGui() {
    char text[32];
    std::snprintf(text, sizeof text, "AMMO: %d", ammoCount);
    GUI::stackedLabel(text);
}

// ---- sway and camera fitting ---------------------------------------------------------------

void WeaponSway::describe(Schema<WeaponSway>& s) {
    s.field("swayAmount", &WeaponSway::swayAmount)
        .field("maxSwayAmount", &WeaponSway::maxSwayAmount)
        .field("smoothFactor", &WeaponSway::smoothFactor);
    s.help("The held weapon shifts with the mouse, at most maxSwayAmount from where it rests.");
}

void WeaponSway::start() {
    restLocalPosition = transform().localPosition();
}

void WeaponSway::update() {
    // The limit applies to each axis on its own. With swayAmount 0.02, an axis value of 5 asks for
    // 0.1 and is cut to 0.06.
    float x = math::clamp(Input::axis("Mouse X") * swayAmount, -maxSwayAmount, maxSwayAmount);
    float y = math::clamp(Input::axis("Mouse Y") * swayAmount, -maxSwayAmount, maxSwayAmount);
    // The target is built from the rest position, not the current one, so offsets do not add up
    // and a still mouse brings the weapon back.
    Vector3 target = restLocalPosition + Vector3{x, y, 0};
    // The eased fraction is capped at 1. At 0.02 s a frame and smoothFactor 4 it is 0.08, while a
    // 0.5 s stall would give 2 and overshoot the target.
    transform().setLocalPosition(
        Vector3::lerp(transform().localPosition(), target, math::saturate(Time::delta() * smoothFactor)));
}

void AjustarCamara::describe(Schema<AjustarCamara>& s) {
    s.needs("Camera");
    s.help("At start, widens this orthographic camera on screens narrower than 16:9.");
}

void AjustarCamara::created() {
    camera = component<Camera>();
}

void AjustarCamara::start() {
    constexpr float kWide = 1.7777778f;
    // The casts come before the division, as dividing the two integers would drop the fraction.
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // Half the width is the half height times the aspect, so scaling the height by kWide / aspect
    // keeps the 16:9 width. At 4:3 the factor is about 1.333: a half height of 5 becomes 6.667,
    // and the half width stays 8.889. Wider screens are left alone.
    if (aspect < kWide)
        camera->viewHalfHeight *= kWide / aspect;
}
