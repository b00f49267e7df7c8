#pragma once
// A pillar switch and the screen tap that toggles it.
#include "game/Game.h"

/// A switch that is on or off and says so in the log.
class Pillar : public Behaviour {
public:
    bool isActivated = false;

    static void describe(Schema<Pillar>& s);
    void Activate();
    void Deactivate();
};

/// Toggles its pillar when a finger touches down on, or lifts from, this object's 2D shape.
class ObjectActivator : public Behaviour {
public:
    Ref<Pillar> targetPillar;

    static void describe(Schema<ObjectActivator>& s);
    void update() override;
};
