/*
 * Moves the player's capsule from key or touch input. update() samples the input, plays the jump
 * clip and resizes the capsule for crouching; physicsUpdate() turns the stored input into
 * moveDirection, adds gravity, moves the capsule and keeps the ground flag for the next step.
 * moverTouched() records contacts, which ends a fall, allows another jump clip and gives the slope
 * test a point to fall back on. moveDirection persists between steps, so jumps and falls build on
 * the previous velocity.
 */
#include "game/player/FP_Controller.h"

#include "engine/input/Input.h"
#include "game/player/FP_FootSteps.h"
#include "game/player/FP_Input.h"

TX_REGISTER(FP_Controller);

void FP_Controller::describe(Schema<FP_Controller>& s) {
    s.field("canControl", &FP_Controller::canControl)
        .field("gravity", &FP_Controller::gravity)
        .field("walkSpeed", &FP_Controller::walkSpeed, "units per second; a held key reaches it in 1/3 s")
        .field("runSpeed", &FP_Controller::runSpeed)
        .field("jumpForce", &FP_Controller::jumpForce)
        .field("crouchSpeed", &FP_Controller::crouchSpeed)
        .field("crouchHeight", &FP_Controller::crouchHeight)
        .field("crouchKey", &FP_Controller::crouchKey)
        .field("runKey", &FP_Controller::runKey)
        .field("jumpKey", &FP_Controller::jumpKey)
        .field("airControl", &FP_Controller::airControl)
        .field("canCrouch", &FP_Controller::canCrouch)
        .field("canJump", &FP_Controller::canJump)
        .field("canRun", &FP_Controller::canRun)
        .field("controller", &FP_Controller::controller, "the capsule mover; its own one when left empty");
    s.needs("FP_Input").needs("FP_FootSteps");
    // Mirrors created(): either the field or a mover on the same object will do.
    s.check([](const FP_Controller& c) -> std::string {
        return !c.controller && !c.component<CapsuleMover>()
                   ? "FP_Controller has no CapsuleMover to move: add one to its object or set its controller field"
                   : "";
    });
    s.help(
        "First-person motor: needs a CapsuleMover, FP_Input and FP_FootSteps on the same object. Walks 6 units/s "
        "by default, reached 1/3 s after the key goes down, so a recording holds W about 1/6 s longer per walk.");
}

void FP_Controller::created() {
    if (!controller)
        controller = component<CapsuleMover>();
    input = component<FP_Input>();
    footSteps = component<FP_FootSteps>();
}

void FP_Controller::start() {
    standingHeight = controller->height;
    // A capsule cannot be shorter than its diameter: with radius 0.5, a crouch height of 0.8
    // becomes 1.
    crouchedHeight = crouchHeight > controller->radius * 2 ? crouchHeight : controller->radius * 2;
    body = &transform();
    currentSpeed = walkSpeed;
    groundRayLength = controller->height * 0.5f + controller->radius;
    slideLimit = controller->slopeLimit - 0.1f;
    // Starts full so the first jump needs no wait.
    jumpTimer = jumpCooldownSteps;
    // Its own emitter for the jump and landing clips (the footsteps have another one).
    audioSource = sceneObject().attach<AudioSource>();
}

void FP_Controller::PlayClip(const std::shared_ptr<AudioClip>& clip, AudioSource& emitter) {
    emitter.clip = clip;
    if (clip)
        emitter.play();
}

bool FP_Controller::HeadClear() const {
    Vector3 min, max;
    // The sphere sweeps up from the capsule's middle, and its top ends radius + 0.5 above the
    // capsule's top.
    controller->bounds(min, max);
    // Trigger volumes are not ceilings: a room's trigger must not keep the player crouched.
    return !Physics::castSphere((min + max) * 0.5f, controller->radius, Vector3::up,
                                controller->height * 0.5f + 0.5f, LayerMask::queried(),
                                Triggers::Skip);
}

bool FP_Controller::SlowEnoughToSlide() const {
    Vector3 v = controller->velocity();
    return Vector3(v.x, 0, v.z).length() < walkSpeed * 0.5f;
}

void FP_Controller::update() {
    Application::setAimedFrameRate(60);
    if (!canControl)
        return;

    bool jump;
    if (input->UseMobileInput) {
        // crouching still holds the previous frame's value here. The boost counts as full forward
        // input, so the run button moves the player even with the stick at rest.
        runForwardBoost = input->Run() && canRun && !crouching ? 1 : 0;
        Vector3 move = input->GetMoveAxis();
        inputX = move.x;
        inputY = move.z + static_cast<float>(runForwardBoost);
        crouchPressed = input->Crouch();
        runPressed = input->Run();
        jump = input->Jump();
    } else {
        inputX = Input::axis("Horizontal");
        inputY = Input::axis("Vertical");
        crouchPressed = Input::held(crouchKey);
        runPressed = Input::held(runKey);
        jump = Input::held(jumpKey);
    }
    jumpPressed = jump;

    // The count returns to 0 on the next contact, which keeps a held button from restarting the
    // clip every frame.
    if (jumpSoundCount == 0 && HeadClear() && jumpPressed && jumpTimer >= jumpCooldownSteps) {
        PlayClip(footSteps->jumpSound, *audioSource);
        ++jumpSoundCount;
    }

    // Only a body more than 2 units from its last contact counts as falling, so a smaller hop
    // lands without the landing clip.
    if (Vector3::distance(body->position(), lastContactPoint) > 2)
        falling = 1;

    crouching = crouchPressed ? canCrouch : false;
    // In the air the capsule keeps its size.
    if (!grounded)
        return;

    float t = math::saturate(Time::delta() * 15);
    Vector3 c = controller->center;
    if (crouching) {
        // Lowering the centre by half the lost height keeps the feet in place: going from height 2
        // to 1 puts the centre at -0.5 and leaves the bottom at -1.
        controller->center = Vector3::lerp(c, {c.x, (crouchedHeight - standingHeight) * 0.5f, c.z}, t);
        controller->height = math::lerp(controller->height, crouchedHeight, t);
    } else if (HeadClear()) {
        // With the key released under a low ceiling neither branch runs, so the capsule stays low
        // until there is room.
        controller->center = Vector3::lerp(c, Vector3::zero, t);
        controller->height = math::lerp(controller->height, standingHeight, t);
    }
}

void FP_Controller::physicsUpdate() {
    float dt = Time::delta();
    // Two full axes have a length of about 1.41; this brings it back to 1, so diagonals are no
    // faster.
    diagonalFactor = inputX != 0 && inputY != 0 ? 0.7071f : 1.0f;

    if (grounded) {
        sliding = false;
        groundHit = Physics::castRay(body->position(), Vector3::down, groundRayLength, LayerMask::queried(),
                                     Triggers::Skip);
        // At a ledge the ray from the body can miss while the capsule's edge still rests on
        // something; the last contact then supplies the slope.
        if (!groundHit)
            groundHit = Physics::castRay(lastContactPoint + Vector3::up, Vector3::down, math::kInfinity,
                                         LayerMask::queried(), Triggers::Skip);
        if (groundHit && Vector3::angle(groundHit->normal, Vector3::up) > slideLimit && SlowEnoughToSlide())
            sliding = true;

        // Crouching wins over running, and a blocked head keeps the crouch speed after the key is
        // released.
        if (crouching || !HeadClear())
            currentSpeed = crouchSpeed;
        else if (runPressed && canRun)
            currentSpeed = runSpeed;
        else
            currentSpeed = walkSpeed;

        if (sliding) {
            Vector3 n = groundHit->normal;
            contactNormal = n.normalized();
            // Down the slope: the normal's horizontal part with its height turned downwards,
            // made perpendicular to the normal.
            Vector3 d = Vector3(n.x, -n.y, n.z);
            // For a 60 degree slope with normal (0.866, 0.5, 0), d starts as (0.866, -0.5, 0) and
            // ends as (0.5, -0.866, 0), pointing straight downhill.
            d = (d - contactNormal * Vector3::dot(d, contactNormal)).normalized();
            moveDirection = d * slideSpeed;
            playerControl = false;
        } else {
            // The downward part presses the capsule onto the ground, so walking downhill does not
            // break contact.
            moveDirection = body->toWorldDirection(
                                {inputX * diagonalFactor, -antiBumpFactor, inputY * diagonalFactor}) *
                            currentSpeed;
            playerControl = true;
        }

        if (jumpPressed) {
            // The timer counts only grounded steps with the button up, so holding it does not make
            // the player bounce.
            if (canJump && jumpTimer >= jumpCooldownSteps) {
                moveDirection.y = jumpForce;
                jumpTimer = 0;
            }
        } else {
            ++jumpTimer;
        }
    } else if (airControl && playerControl) {
        // Steering replaces only the horizontal part; currentSpeed is still that of the last
        // grounded step.
        moveDirection = body->toWorldDirection({inputX * currentSpeed * diagonalFactor, moveDirection.y,
                                                  inputY * currentSpeed * diagonalFactor});
    }

    // Grounded steps rebuild moveDirection first, so gravity accumulates only in the air.
    moveDirection.y -= gravity * dt;
    int flags = controller->move(moveDirection * dt);
    grounded = (flags & MoverContact::Ground) != 0;
}

void FP_Controller::moverTouched(MoverHit& hit) {
    // Must be tested before falling is cleared below, or no landing would be heard.
    if (!grounded && falling == 1)
        PlayClip(footSteps->landSound, *audioSource);
    falling = 0;
    jumpSoundCount = 0;
    lastContactPoint = hit.point;
    surfaceTag = hit.sceneObject().tag();
}
