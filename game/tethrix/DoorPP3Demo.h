#pragma once
// Receivers that know a hand by its object's name or by a tag.
#include <memory>
#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "game/Game.h"

/// A door that scans while the hand of its colour is inside its volume.
class DoorPP3Demo : public Behaviour {
public:
    std::string targetName = "BlueHand";
    Ref<AnimationController> doorAnimator;
    float triggerZoneRadius = 1;
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> openDoorSound;
    bool handPresent = false;

    static void describe(Schema<DoorPP3Demo>& s);
    void update() override;
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;

    void PlayOpenSound();

private:
    void SetScan(bool on);
};

/// A loose object that a "PushTrigger" pushes away horizontally, showing a hand.
class purplehandtethrix : public Behaviour {
public:
    float pushForce = 10;
    Ref<SceneObject> tethrixHand;

    static void describe(Schema<purplehandtethrix>& s);
    void triggerEntered(Collider& other) override;
};
