#pragma once
// What ends an attempt when a monster reaches the player: a scene load, at once or after a
// scare, and the proximity scares and sounds that go with it.
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/Game.h"

/// On the player (or anything a monster must not reach): a monster tagged "Enemy" running into
/// it shows the scare `objectToActivate`, vanishes, and `sceneChangeDelay` seconds later the
/// next scene of the build list loads (none after the last).
class EnemyCollisionHandler : public Behaviour {
public:
    Ref<SceneObject> objectToActivate;
    float sceneChangeDelay = 2;

    static void describe(Schema<EnemyCollisionHandler>& s);
    void collisionBegan(Collision& collision) override;
    void ChangeScene();
};

/// A monster tagged "Enemy" running into this object shows the caught card, then restarts the
/// scene `sceneToRestart`.
class EnemyCollision : public Behaviour {
public:
    std::string sceneToRestart = "Level";

    static void describe(Schema<EnemyCollision>& s);
    void collisionBegan(Collision& collision) override;
};

/// Shows `objectToActivate` the first time the player comes within `activationDistance`.
class EnemyProximityHandler : public Behaviour {
public:
    Ref<Transform> player;
    float activationDistance = 5;
    Ref<SceneObject> objectToActivate;

    static void describe(Schema<EnemyProximityHandler>& s);
    void update() override;

    bool fired() const { return activated; }

private:
    bool activated = false;
};

/// On a trigger volume: when `objetoDeseado` (the creature) enters it, the caught card shows and
/// the scene "duct" restarts.
class Restartduct : public Behaviour {
public:
    Ref<SceneObject> objetoDeseado;

    static void describe(Schema<Restartduct>& s);
    void triggerEntered(Collider& other) override;
};

/// Plays its sound, again and again, while `obj1` and `obj2` are within 10 units of each other.
class SoundDetected : public Behaviour {
public:
    Ref<Transform> obj1;
    Ref<Transform> obj2;
    float distantion = 0;  // the last distance measured, for designers to watch
    Ref<AudioSource> sfx;

    static void describe(Schema<SoundDetected>& s);
    void start() override;
    void update() override;
};
