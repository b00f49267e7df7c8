/*
 * Declares a walker whose tunable speeds, bob amounts and footstep clips are public fields, while
 * its running state is private. Other code reads that state through the const getters IsMoving and
 * Lean, so it can watch the walk but not set it.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"

/// A rigid-body walker on the keyboard axes with mouse look, a lean into sideways steps, head and
/// weapon bob and footsteps.
class FirstPersonController : public Behaviour {
public:
    float movementSpeed = 5;
    float mouseSensitivity = 2;
    float headBobbingSpeed = 1;
    float headBobbingAmount = 0.05f;
    float leanAmount = 0.1f;
    std::vector<std::shared_ptr<AudioClip>> footstepSounds;
    float footstepVolume = 0.5f;
    float bobbingResetSpeed = 2;
    Ref<Transform> weaponTransform;
    float weaponBobbingSpeed = 1;
    float weaponBobbingAmount = 0.05f;

    static void describe(Schema<FirstPersonController>& s);
    void start() override;
    void update() override;

    bool IsMoving() const { return isMoving; }
    float Lean() const { return lean; }

private:
    // Both offset methods are const: asking for a bob offset cannot advance or reset the bob held
    // in the fields.
    Vector3 HeadBobOffset() const;
    Vector3 WeaponBobOffset() const;
    void PlayFootstep();
    Routine ResetHeadBob();

    float pitch = 0;
    Ref<RigidBody> body;
    // A rest position is needed because an offset added to the current position would pile up.
    Vector3 cameraRestLocalPosition;
    bool isMoving = false;
    bool resettingBob = false;
    Ref<AudioSource> emitter;
    float lean = 0;
    Vector3 weaponRestPosition;
};
