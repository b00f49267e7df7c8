#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/player/CompactController.h"

/// Step, run and crouched loops while the compact controller moves, and one-shots on
/// landing, jumping and crouching.
class FirstPersonAudio : public Behaviour {
public:
    Ref<FirstPersonMovement> character;
    Ref<GroundCheck> groundCheck;
    Ref<AudioSource> stepAudio;
    Ref<AudioSource> runningAudio;
    float velocityThreshold = 0.01f;  // per physics step, not per second
    Vector2 lastCharacterPosition;
    Ref<AudioSource> landingAudio;
    std::vector<std::shared_ptr<AudioClip>> landingSFX;
    Ref<Jump> jump;
    Ref<AudioSource> jumpAudio;
    std::vector<std::shared_ptr<AudioClip>> jumpSFX;
    Ref<Crouch> crouch;
    Ref<AudioSource> crouchStartAudio;
    Ref<AudioSource> crouchedAudio;
    Ref<AudioSource> crouchEndAudio;
    std::vector<std::shared_ptr<AudioClip>> crouchStartSFX;
    std::vector<std::shared_ptr<AudioClip>> crouchEndSFX;

    static void describe(Schema<FirstPersonAudio>& s);
    void turnedOn() override;
    void turnedOff() override;
    void physicsUpdate() override;

    /// Pauses the other movement loops and starts `emitter` if it is not playing.
    void SetPlayingMovingAudio(AudioSource* emitter);
    /// Plays a random clip of `clips` on `emitter`, another than the one it holds when it can.
    static void PlayRandomClip(AudioSource* emitter, const std::vector<std::shared_ptr<AudioClip>>& clips);
    /// The designer's set-up step: finds or creates the emitters and references.
    void Configure();
    AudioSource& GetOrCreateAudioEmitter(const std::string& name);

private:
    // What the subscriptions were made on, so they leave the same events.
    Ref<GroundCheck> subscribedGround;
    Ref<Jump> subscribedJump;
    Ref<Crouch> subscribedCrouch;
};
