#pragma once
// The compact keyboard-and-mouse controller: small pieces on a rigid-body player that talk
// through a list of speed providers and a few parameterless events.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/Game.h"

/// A parameterless event; each subscriber is known by an owner so it can leave again.
class PlainEvent {
public:
    void add(const void* owner, std::function<void()> fn) { m_handlers.push_back({owner, std::move(fn)}); }
    void remove(const void* owner);
    void raise() const;
    size_t size() const { return m_handlers.size(); }

private:
    struct Handler {
        const void* owner;
        std::function<void()> fn;
    };
    std::vector<Handler> m_handlers;
};

/// One entry of the speed list: who pushed it and what it returns.
struct SpeedOverride {
    const void* owner = nullptr;
    std::function<float()> speed;
};

/// Walks and runs the player by setting its body's velocity; the last pushed speed wins.
class FirstPersonMovement : public Behaviour {
public:
    float speed = 5;
    bool canRun = true;
    float runSpeed = 9;
    std::string runningKey = "left shift";
    /// Speed providers: when non-empty, the last entry decides the speed.
    std::vector<SpeedOverride> speedOverrides;

    static void describe(Schema<FirstPersonMovement>& s);
    void created() override;
    void physicsUpdate() override;

    bool IsRunning() const { return isRunning; }
    /// The speed the next physics step moves at.
    float TargetSpeed() const;
    /// Adds a provider unless one of the same owner is there already.
    void AddSpeedOverride(const void* owner, std::function<float()> fn);
    void RemoveSpeedOverride(const void* owner);

private:
    Ref<RigidBody> body;
    bool isRunning = false;
};

/// Mouse look: the body turns left and right, the camera looks up and down.
class FirstPersonLook : public Behaviour {
public:
    Ref<Transform> character;
    float sensitivity = 2;
    float smoothing = 1.5f;
    Vector2 lookAngles;  // x yaw, y pitch [degrees]
    Vector2 frameVelocity;

    static void describe(Schema<FirstPersonLook>& s);
    void start() override;
    void update() override;
    /// Fills `character` from the movement among the ancestors (a designer's set-up step).
    void Configure();
};

/// Held key: lowers the head, shrinks the capsule and slows the player.
class Crouch : public Behaviour {
public:
    std::string key = "left ctrl";
    Ref<FirstPersonMovement> movement;
    float movementSpeed = 2;
    Ref<Transform> headToLower;
    float crouchYHeadPosition = 1;
    Ref<CapsuleCollider> colliderToLower;
    PlainEvent CrouchStart, CrouchEnd;

    static void describe(Schema<Crouch>& s);
    void afterUpdate() override;
    void removed() override;
    void Configure();

    bool IsCrouched() const { return isCrouched; }
    std::optional<float> DefaultHeadYLocalPosition() const { return defaultHeadYLocalPosition; }
    std::optional<float> DefaultColliderHeight() const { return defaultColliderHeight; }

private:
    std::optional<float> defaultHeadYLocalPosition;  // captured at the first crouch
    std::optional<float> defaultColliderHeight;      // captured at the first crouch
    bool isCrouched = false;
};

class GroundCheck;

/// The jump button pushes the body up, only from the ground when a ground check is set.
class Jump : public Behaviour {
public:
    float jumpStrength = 2;
    Ref<GroundCheck> groundCheck;
    PlainEvent Jumped;

    static void describe(Schema<Jump>& s);
    void created() override;
    void afterUpdate() override;
    void Configure();

private:
    Ref<RigidBody> body;
};

/// A short ray down from the feet: whether the player stands on something.
class GroundCheck : public Behaviour {
public:
    float distanceThreshold = 0.15f;
    bool isGrounded = true;
    PlainEvent Grounded;  // airborne -> grounded

    static void describe(Schema<GroundCheck>& s);
    void afterUpdate() override;
    void drawGizmos(DebugDraw& d) override;
};

/// The mouse wheel narrows the camera's field of view.
class Zoom : public Behaviour {
public:
    float defaultFOV = 60;
    float maxZoomFOV = 15;
    float currentZoom = 0;  // 0..1
    float sensitivity = 1;

    static void describe(Schema<Zoom>& s);
    void created() override;
    void update() override;

private:
    Ref<Camera> camera;
};
