/*
 * Plays the step clips whose tag equals the surface tag the controller reports, on an emitter the
 * caller passes in. start fetches the controller and both play methods dereference it, so it must
 * run first. The order within stepSounds is the memory between steps: the random step swaps its
 * clip into entry 0, and the first step replays that entry.
 */
#include "game/player/FP_FootSteps.h"

#include "game/player/FP_Controller.h"

TX_REGISTER(FP_FootSteps);

void Footsteps::describe(Schema<Footsteps>& s) {
    s.field("SurfaceTag", &Footsteps::SurfaceTag).field("stepSounds", &Footsteps::stepSounds);
}

void FP_FootSteps::describe(Schema<FP_FootSteps>& s) {
    s.field("jumpSound", &FP_FootSteps::jumpSound)
        .field("landSound", &FP_FootSteps::landSound)
        .field("footsteps", &FP_FootSteps::footsteps);
    s.needs("FP_Controller");
    s.help("Step, jump and landing sounds per surface tag; steps are timed by FP_CameraLook's head bob.");
}

void FP_FootSteps::start() { controller = component<FP_Controller>(); }

void FP_FootSteps::PlayRandomStep(AudioSource& emitter) {
    const std::string& surface = controller->GetSurfaceTag();
    for (Footsteps& entry : footsteps) {
        if (entry.SurfaceTag != surface)
            continue;
        auto& clips = entry.stepSounds;
        if (clips.empty())
            continue;
        if (clips.size() == 1) {  // nothing to alternate with: the one clip every step
            emitter.clip = clips[0];
            emitter.play();
            continue;
        }
        // The upper bound is exclusive and entry 0 is left out of the draw. With [A, B, C] and i =
        // 2, C plays and the list becomes [C, B, A], with emitter.clip as the temporary of the
        // swap.
        int i = Random::between(1, static_cast<int>(clips.size()));
        lastStepIndex = i;
        emitter.clip = clips[i];
        emitter.play();
        // Park the clip just played in entry 0 so the next step picks another.
        clips[i] = clips[0];
        clips[0] = emitter.clip;
    }
}

void FP_FootSteps::PlayFirstStep(AudioSource& emitter) {
    const std::string& surface = controller->GetSurfaceTag();
    for (Footsteps& entry : footsteps) {
        if (entry.SurfaceTag != surface || entry.stepSounds.empty())
            continue;
        emitter.clip = entry.stepSounds[0];
        emitter.play();
    }
}
