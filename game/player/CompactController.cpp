/*
 * Splits a first-person player into cooperating components. FirstPersonMovement sets the body's
 * velocity each physics step from the newest speed override, or else from its walking or running
 * speed; Crouch adds such an override while its key is held. GroundCheck probes below the feet
 * after each update, and Jump reads its flag before pushing the body. Landing, jumping and
 * crouching are announced through PlainEvent, whose handlers are removed by owner. The Configure
 * methods find the partner components in the hierarchy.
 */
#include "game/player/CompactController.h"

#include "engine/core/DebugDraw.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

TX_REGISTER(FirstPersonMovement);
TX_REGISTER(FirstPersonLook);
TX_REGISTER(Crouch);
TX_REGISTER(Jump);
TX_REGISTER(GroundCheck);
TX_REGISTER(Zoom);

void PlainEvent::remove(const void* owner) {
    // Drops every handler the owner registered, and does nothing for an unknown owner.
    std::erase_if(m_handlers, [owner](const Handler& h) { return h.owner == owner; });
}

// The size is read again on each turn, so a handler added by another one is still called in this
// run.
void PlainEvent::raise() const {
    // By index: a handler may subscribe or leave while the event runs.
    for (size_t i = 0; i < m_handlers.size(); ++i)
        m_handlers[i].fn();
}

// ---- FirstPersonMovement -------------------------------------------------------------------

void FirstPersonMovement::describe(Schema<FirstPersonMovement>& s) {
    s.field("speed", &FirstPersonMovement::speed)
        .field("canRun", &FirstPersonMovement::canRun)
        .field("runSpeed", &FirstPersonMovement::runSpeed)
        .field("runningKey", &FirstPersonMovement::runningKey);
    s.needs("RigidBody");
    s.help("Walks at speed, runs at runSpeed while runningKey is held; other parts may push a speed of their own.");
}

void FirstPersonMovement::created() {
    body = component<RigidBody>();
}

// The last override added wins; when it is removed, the one before it applies again. The function
// is called each time, so its value may change while it is in force.
float FirstPersonMovement::TargetSpeed() const {
    if (!speedOverrides.empty())
        return speedOverrides.back().speed();
    return isRunning ? runSpeed : speed;
}

void FirstPersonMovement::AddSpeedOverride(const void* owner, std::function<float()> fn) {
    // One entry per owner: a repeated add keeps the first function and its place in the order.
    for (const SpeedOverride& o : speedOverrides)
        if (o.owner == owner)
            return;
    speedOverrides.push_back({owner, std::move(fn)});
}

void FirstPersonMovement::RemoveSpeedOverride(const void* owner) {
    std::erase_if(speedOverrides, [owner](const SpeedOverride& o) { return o.owner == owner; });
}

void FirstPersonMovement::physicsUpdate() {
    // Must come before TargetSpeed, which reads this flag.
    isRunning = canRun && Input::held(runningKey);
    float target = TargetSpeed();
    // The second component becomes local z below, and the body's rotation then turns the motion to
    // where the player faces.
    Vector2 flat{Input::axis("Horizontal") * target, Input::axis("Vertical") * target};
    // Gravity and jumps act only through the vertical velocity, left as the physics had it.
    body->setVelocity(transform().rotation() * Vector3{flat.x, body->velocity().y, flat.y});
}

// ---- FirstPersonLook -----------------------------------------------------------------------

void FirstPersonLook::describe(Schema<FirstPersonLook>& s) {
    s.field("character", &FirstPersonLook::character)
        .field("sensitivity", &FirstPersonLook::sensitivity)
        .field("smoothing", &FirstPersonLook::smoothing);
    s.op("Configure", &FirstPersonLook::Configure);
    s.help("Mouse look: turns character left and right and this camera up and down (pitch within 90 degrees).");
}

void FirstPersonLook::Configure() {
    // With no movement component above, the character already assigned is kept.
    if (auto* m = sceneObject().componentAbove<FirstPersonMovement>())
        character = &m->transform();
}

void FirstPersonLook::start() {
    Input::setCursorGrab(CursorGrab::Locked);
}

void FirstPersonLook::update() {
    Vector2 raw{Input::axisUnsmoothed("Mouse X") * sensitivity, Input::axisUnsmoothed("Mouse Y") * sensitivity};
    // Moves 1/smoothing of the way to the new input: with smoothing 2 and a steady input of 4, the
    // value goes 0, 2, 3, 3.5. Positive values below 1 are capped at a full step, which means no
    // smoothing.
    frameVelocity = Vector2::lerp(frameVelocity, raw, math::saturate(1 / smoothing));
    lookAngles += frameVelocity;
    // The stored angle is limited, not just the rotation, so moving back from the limit takes
    // effect at once.
    lookAngles.y = math::clamp(lookAngles.y, -90.0f, 90.0f);
    // Pitch turns only this transform and yaw only the character, so the body stays upright and
    // walks where the player looks.
    transform().setLocalRotation(Quaternion::aroundAxis(-lookAngles.y, Vector3::right));
    character->setLocalRotation(Quaternion::aroundAxis(lookAngles.x, Vector3::up));
}

// ---- Crouch --------------------------------------------------------------------------------

void Crouch::describe(Schema<Crouch>& s) {
    s.field("key", &Crouch::key)
        .field("movement", &Crouch::movement)
        .field("movementSpeed", &Crouch::movementSpeed)
        .field("headToLower", &Crouch::headToLower)
        .field("crouchYHeadPosition", &Crouch::crouchYHeadPosition)
        .field("colliderToLower", &Crouch::colliderToLower);
    s.op("Configure", &Crouch::Configure);
    s.help("While key is held: head down to crouchYHeadPosition, capsule shrunk, speed movementSpeed.");
}

void Crouch::Configure() {
    // Looks upward for the movement, then down from there for the camera and the capsule. With no
    // movement found, that reference is cleared and the other two keep their values.
    auto* m = sceneObject().componentAbove<FirstPersonMovement>();
    movement = m;
    if (!m)
        return;
    if (auto* c = m->sceneObject().componentBelow<Camera>())
        headToLower = &c->transform();
    colliderToLower = m->sceneObject().componentBelow<CapsuleCollider>();
}

static void setHeight(CapsuleCollider& c, float height) {
    // Height and centre change together: 2 puts the centre at 1, and 1.4 puts it at 0.7.
    c.height = height;
    // The bottom stays at the object's origin.
    c.center = {0, height * 0.5f, 0};
}

void Crouch::afterUpdate() {
    if (Input::held(key)) {
        if (headToLower) {
            Vector3 p = headToLower->localPosition();
            // Recorded once, before the first lowering; read later, it would return the crouched
            // height as the standing one.
            if (!defaultHeadYLocalPosition)
                defaultHeadYLocalPosition = p.y;
            headToLower->setLocalPosition({p.x, crouchYHeadPosition, p.z});
        }
        if (colliderToLower) {
            if (!defaultColliderHeight)
                defaultColliderHeight = colliderToLower->height;
            // The capsule shrinks by as much as the head drops: head 1.6 to 1 takes 0.6 off a
            // height of 2, leaving 1.4. With no head height recorded it loses half.
            float lowering = defaultHeadYLocalPosition ? *defaultHeadYLocalPosition - crouchYHeadPosition
                                                       : *defaultColliderHeight * 0.5f;
            // Worked out from the recorded height, so repeating it every frame does not shrink the
            // capsule further; the floor of 0 rules out a negative height.
            setHeight(*colliderToLower, std::max(*defaultColliderHeight - lowering, 0.0f));
        }
        // Pose and capsule are set on every held frame, but the override and the event belong to
        // the first one only.
        if (!isCrouched) {
            isCrouched = true;
            if (movement)
                movement->AddSpeedOverride(this, [this] { return movementSpeed; });
            CrouchStart.raise();
        }
    } else if (isCrouched) {
        if (headToLower && defaultHeadYLocalPosition) {
            Vector3 p = headToLower->localPosition();
            headToLower->setLocalPosition({p.x, *defaultHeadYLocalPosition, p.z});
        }
        if (colliderToLower && defaultColliderHeight)
            setHeight(*colliderToLower, *defaultColliderHeight);
        // Cleared before the event, so handlers of CrouchEnd already see the player standing.
        isCrouched = false;
        if (movement)
            movement->RemoveSpeedOverride(this);
        CrouchEnd.raise();
    }
}

// The provider captures this component: it must not outlive it in the movement's list.
void Crouch::removed() {
    // Harmless when not crouching, since removing an absent owner changes nothing.
    if (movement)
        movement->RemoveSpeedOverride(this);
}

// ---- Jump ----------------------------------------------------------------------------------

void Jump::describe(Schema<Jump>& s) {
    s.field("jumpStrength", &Jump::jumpStrength).field("groundCheck", &Jump::groundCheck);
    s.op("Configure", &Jump::Configure);
    s.needs("RigidBody");
    s.help("The Jump button pushes the body up with 100 x jumpStrength, from the ground when groundCheck is set.");
}

void Jump::created() {
    body = component<RigidBody>();
}

void Jump::Configure() {
    groundCheck = sceneObject().componentBelow<GroundCheck>();
}

void Jump::afterUpdate() {
    if (!Input::buttonPressed("Jump"))
        return;
    // With no groundCheck assigned, the jump is allowed in mid-air as well.
    if (groundCheck && !groundCheck->isGrounded)
        return;
    body->addForce({0, 100 * jumpStrength, 0}, ForceMode::Continuous);
    Jumped.raise();
}

// ---- GroundCheck ---------------------------------------------------------------------------

void GroundCheck::describe(Schema<GroundCheck>& s) {
    s.field("distanceThreshold", &GroundCheck::distanceThreshold).field("isGrounded", &GroundCheck::isGrounded);
    s.help("At the feet: a ray down over 2 x distanceThreshold says whether the player stands on something.");
}

void GroundCheck::afterUpdate() {
    // Lifted slightly so the ray does not start exactly on the surface the feet touch.
    Vector3 origin = transform().position() + Vector3::up * 0.001f;
    bool hit = Physics::castRay(origin, Vector3::down, distanceThreshold * 2).has_value();
    // Compared with the previous result before it is overwritten, so Grounded is raised on landing
    // and not on every frame spent standing.
    bool landed = hit && !isGrounded;
    isGrounded = hit;
    if (landed)
        Grounded.raise();
}

void GroundCheck::drawGizmos(DebugDraw& d) {
    Vector3 origin = transform().position() + Vector3::up * 0.001f;
    // Shows the result of the latest probe; no ray is cast for drawing.
    d.color = isGrounded ? Color::white : Color::red;
    d.line(origin, origin + Vector3::down * (distanceThreshold + 0.001f));
}

// ---- Zoom ----------------------------------------------------------------------------------

void Zoom::describe(Schema<Zoom>& s) {
    s.field("defaultFOV", &Zoom::defaultFOV)
        .field("maxZoomFOV", &Zoom::maxZoomFOV)
        .field("currentZoom", &Zoom::currentZoom)
        .field("sensitivity", &Zoom::sensitivity);
    s.needs("Camera");
    s.help("The mouse wheel narrows this camera's view from its own field of view down to maxZoomFOV.");
}

void Zoom::created() {
    camera = component<Camera>();
    // The camera's own angle replaces any value the field was given, and serves as the view at
    // zoom 0.
    if (camera)
        defaultFOV = camera->fieldOfView;
}

void Zoom::update() {
    // One wheel unit at sensitivity 1 adds 0.05, so 20 units go from no zoom to full.
    currentZoom = math::saturate(currentZoom + Input::wheel().y * sensitivity * 0.05f);
    // Computed from the default each frame, so nothing accumulates: 60 and 15 at zoom 0.5 give
    // 37.5.
    camera->fieldOfView = defaultFOV + (maxZoomFOV - defaultFOV) * currentZoom;
}
