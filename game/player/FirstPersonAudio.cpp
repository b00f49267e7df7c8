/*
 * Drives the movement loops by polling and the landing, jump and crouch sounds by events. Each
 * physics step compares the character's horizontal position with the last one and picks at most
 * one loop, which SetPlayingMovingAudio starts while pausing the others. turnedOn subscribes to
 * the ground check and, where set, to jump and crouch; turnedOff undoes that. Configure fills in
 * references and emitters by searching the scene objects around this one.
 */
#include "game/player/FirstPersonAudio.h"

TX_REGISTER(FirstPersonAudio);

void FirstPersonAudio::describe(Schema<FirstPersonAudio>& s) {
    s.field("character", &FirstPersonAudio::character)
        .field("groundCheck", &FirstPersonAudio::groundCheck)
        .field("stepAudio", &FirstPersonAudio::stepAudio)
        .field("runningAudio", &FirstPersonAudio::runningAudio)
        .field("velocityThreshold", &FirstPersonAudio::velocityThreshold)
        .field("landingAudio", &FirstPersonAudio::landingAudio)
        .field("landingSFX", &FirstPersonAudio::landingSFX)
        .field("jump", &FirstPersonAudio::jump)
        .field("jumpAudio", &FirstPersonAudio::jumpAudio)
        .field("jumpSFX", &FirstPersonAudio::jumpSFX)
        .field("crouch", &FirstPersonAudio::crouch)
        .field("crouchStartAudio", &FirstPersonAudio::crouchStartAudio)
        .field("crouchedAudio", &FirstPersonAudio::crouchedAudio)
        .field("crouchEndAudio", &FirstPersonAudio::crouchEndAudio)
        .field("crouchStartSFX", &FirstPersonAudio::crouchStartSFX)
        .field("crouchEndSFX", &FirstPersonAudio::crouchEndSFX);
    s.op("Configure", &FirstPersonAudio::Configure);
    s.help("Movement loops and landing, jump and crouch sounds of the compact controller; needs groundCheck.");
}

void FirstPersonAudio::turnedOn() {
    subscribedGround = groundCheck;
    // The ground check must be set, while jump and crouch may be empty. The callbacks read the
    // emitter and clip list when the event fires, so changing those needs no new subscription.
    groundCheck->Grounded.add(this, [this] { PlayRandomClip(landingAudio.get(), landingSFX); });
    subscribedJump = jump;
    if (jump)
        jump->Jumped.add(this, [this] { PlayRandomClip(jumpAudio.get(), jumpSFX); });
    subscribedCrouch = crouch;
    if (crouch) {
        crouch->CrouchStart.add(this, [this] { PlayRandomClip(crouchStartAudio.get(), crouchStartSFX); });
        crouch->CrouchEnd.add(this, [this] { PlayRandomClip(crouchEndAudio.get(), crouchEndSFX); });
    }
}

void FirstPersonAudio::turnedOff() {
    if (subscribedGround)
        subscribedGround->Grounded.remove(this);
    if (subscribedJump)
        subscribedJump->Jumped.remove(this);
    if (subscribedCrouch) {
        subscribedCrouch->CrouchStart.remove(this);
        subscribedCrouch->CrouchEnd.remove(this);
    }
}

void FirstPersonAudio::physicsUpdate() {
    Vector3 p = character->transform().position();
    // Height is dropped, so moving straight up or down does not count as walking. At 50 steps a
    // second the default threshold of 0.01 equals 0.5 units per second.
    Vector2 position{p.x, p.z};
    float moved = Vector2::distance(position, lastCharacterPosition);
    AudioSource* play = nullptr;
    if (moved >= velocityThreshold && groundCheck && groundCheck->isGrounded) {
        // Crouching is tested first, so a crouched character gets the crouched loop whatever
        // IsRunning says.
        if (crouch && crouch->IsCrouched())
            play = crouchedAudio.get();
        else if (character->IsRunning())
            play = runningAudio.get();
        else
            play = stepAudio.get();
    }
    SetPlayingMovingAudio(play);
    lastCharacterPosition = position;
}

void FirstPersonAudio::SetPlayingMovingAudio(AudioSource* emitter) {
    // A null emitter matches none of the three, so all loops pause; that is the case when standing
    // still or off the ground.
    for (AudioSource* e : {stepAudio.get(), runningAudio.get(), crouchedAudio.get()})
        if (e && e != emitter)
            e->pause();
    if (emitter && !emitter->isPlaying())
        emitter->play();
}

void FirstPersonAudio::PlayRandomClip(AudioSource* emitter, const std::vector<std::shared_ptr<AudioClip>>& clips) {
    if (!emitter || clips.empty())
        return;
    int n = static_cast<int>(clips.size());
    int pick = Random::between(0, n);
    if (n > 1) {
        // Draw among the entries that differ from the current clip; redrawing until one
        // differs would never end when none does.
        int others = 0;
        for (const auto& c : clips)
            others += c != emitter->clip;
        if (others > 0) {
            // k counts only entries that differ from the current clip. With [A, B, C], B current
            // and k = 1, A lowers k to 0, B is skipped and C is picked. If none differs, the first
            // draw stands.
            int k = Random::between(0, others);
            for (int i = 0; i < n; ++i)
                if (clips[i] != emitter->clip && k-- == 0) {
                    pick = i;
                    break;
                }
        }
    }
    emitter->clip = clips[pick];
    emitter->play();
}

AudioSource& FirstPersonAudio::GetOrCreateAudioEmitter(const std::string& name) {
    // The exact name is the key: running Configure again finds the existing emitter instead of
    // adding a second, and a changed spelling would create a new one.
    for (AudioSource* e : sceneObject().componentsBelow<AudioSource>(true))
        if (e->sceneObject().name() == name)
            return *e;
    SceneObject& o = world().createObject(name);
    AudioSource& e = *o.attach<AudioSource>();
    e.spatialBlend = 1;
    e.playOnStart = false;
    o.transform().setParent(&transform(), false);
    return e;
}

// Only the fields change here; the events of a newly found ground check, jump or crouch are heard
// after the next turnedOn.
void FirstPersonAudio::Configure() {
    character = sceneObject().componentAbove<FirstPersonMovement>();
    // Starting from the parent, when there is one, also finds a ground check on a sibling object.
    Transform* below = transform().parent() ? transform().parent() : &transform();
    groundCheck = below->sceneObject().componentBelow<GroundCheck>();
    stepAudio = &GetOrCreateAudioEmitter("Step Audio");
    runningAudio = &GetOrCreateAudioEmitter("Running Audio");
    landingAudio = &GetOrCreateAudioEmitter("Landing Audio");
    jump = sceneObject().componentAbove<Jump>();
    if (jump)
        jumpAudio = &GetOrCreateAudioEmitter("Jump audio");
    crouch = sceneObject().componentAbove<Crouch>();
    if (crouch) {
        crouchStartAudio = &GetOrCreateAudioEmitter("Crouch Start Audio");
        crouchedAudio = &GetOrCreateAudioEmitter("Crouched Audio");
        crouchEndAudio = &GetOrCreateAudioEmitter("Crouch End Audio");
    }
}
