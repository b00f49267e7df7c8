#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/Game.h"

class FP_Controller;

/// The step sounds of one kind of floor, chosen by the tag of what the player stands on.
struct Footsteps {
    std::string SurfaceTag = "Untagged";
    /// Entry 0 holds the clip played last; a random step never repeats it.
    std::vector<std::shared_ptr<AudioClip>> stepSounds;

    static void describe(Schema<Footsteps>& s);
};

/// Footstep, jump and landing sounds that change with the surface underfoot.
class FP_FootSteps : public Behaviour {
public:
    std::shared_ptr<AudioClip> jumpSound;
    std::shared_ptr<AudioClip> landSound;
    std::vector<Footsteps> footsteps;

    static void describe(Schema<FP_FootSteps>& s);
    void start() override;

    /// Plays a random clip of every entry matching the surface, never the one played last.
    void PlayRandomStep(AudioSource& emitter);
    /// Plays entry 0 of every matching entry: the first step after landing.
    void PlayFirstStep(AudioSource& emitter);

private:
    Ref<FP_Controller> controller;
    int lastStepIndex = 0;
};
