#pragma once
// Monsters that stay where they are: a watcher that turns to face the player it sees, a
// scripted sting of sound, and the markers some monster objects carry.
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "game/Game.h"

/// Turns in place to face the player while the player is in its field of view and not hidden
/// behind anything; the first sighting sets the animator's "IsLookingAtPlayer" for good.
class lookedin : public Behaviour {
public:
    Ref<Transform> player;
    float fieldOfView = 90;

    static void describe(Schema<lookedin>& s);
    void start() override;
    void update() override;

    bool seesPlayer() const;

private:
    Ref<AnimationController> animator;
};

/// One second after the scene starts it plays `Pluvia` and shows `Sub` for three seconds.
class PluviaAudio : public Behaviour {
public:
    Ref<AudioSource> Pluvia;
    Ref<SceneObject> Sub;

    static void describe(Schema<PluviaAudio>& s);
    void start() override;
    /// Runs the sting again.
    void Start();

private:
    Routine Sting();
};

/// A marker with no members.
class pluviaenemt : public Behaviour {
public:
    static void describe(Schema<pluviaenemt>& s);
};

/// A marker with no members.
class EnemyPatrol : public Behaviour {
public:
    static void describe(Schema<EnemyPatrol>& s);
};
