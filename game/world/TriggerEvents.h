#pragma once
// The general trigger volume: a visitor entering, staying in and leaving the volume on the same
// object calls operations on other objects, bound in the scene like a button's onClick. Doors,
// exits, scares and checkpoints are wired with it instead of code of their own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/Game.h"

class TriggerEvents : public Behaviour {
public:
    Event onEnter;  // the first collider of a visit came in
    Event onStay;   // once per physics step while a visit goes on
    Event onLeave;  // the last collider of a visit went out
    std::string tag = "Player";  // visitors must carry it; empty lets every collider in
    Ref<SceneObject> only;       // when set, only this object (or what is below it) counts
    bool once = false;           // only the first visit calls anything

    static void describe(Schema<TriggerEvents>& s);
    void triggerEntered(Collider& other) override;
    void triggerStayed(Collider& other) override;
    void triggerLeft(Collider& other) override;

    bool UsedUp() const { return usedUp; }
    bool Occupied() const { return !inside.empty(); }

private:
    bool counts(const Collider& c) const;

    // Colliders of the visit by id: a body with two colliders is one visitor, and an id does
    // not dangle when the collider is removed (the engine sends its leave first anyway).
    std::vector<uint64_t> inside;
    bool usedUp = false;
};
