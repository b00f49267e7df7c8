#pragma once
// Pickups: collectables with an effect and a sound, coins, and experience points counted on
// the player's screen.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphics.h"
#include "game/Game.h"

/// A pickup that anything on `playerLayer` collects by touching it: a puff, a sound, and
/// optionally a new model in its place.
class Collectable : public Behaviour {
public:
    Ref<SceneObject> collectedEffect;
    std::shared_ptr<AudioClip> collectedSound;
    Ref<SceneObject> newModel;
    LayerMask playerLayer;

    static void describe(Schema<Collectable>& s);
    void triggerEntered(Collider& other) override;

private:
    void collect();
};

/// A coin: the first touch by the player swaps `objetoInactivo` for `objetoActivo` and chimes.
class Coins : public Behaviour {
public:
    Ref<SceneObject> objetoActivo;
    Ref<SceneObject> objetoInactivo;
    std::shared_ptr<AudioClip> sonido;

    static void describe(Schema<Coins>& s);
    void triggerEntered(Collider& other) override;

    bool Recogido() const { return recogido; }

private:
    bool recogido = false;
};

class XPObject;

/// On the player: touching an XPObject adds its value and shows "XP: n" in `xpText`.
class PlayerXP : public Behaviour {
public:
    Ref<Text> xpText;

    static void describe(Schema<PlayerXP>& s);
    void triggerEntered(Collider& other) override;

    int CurrentXP() const { return currentXP; }

private:
    int currentXP = 0;
};

/// Experience points lying in the level, taken once by the player's PlayerXP.
class XPObject : public Behaviour {
public:
    int xpValue = 10;

    static void describe(Schema<XPObject>& s);
    /// Hides the object once its points were counted.
    void Consume();

    bool IsActivated() const { return isActivated; }

private:
    friend class PlayerXP;
    bool isActivated = false;
};
