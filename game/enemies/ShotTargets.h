#pragma once
#include "game/Game.h"

/// Something that can be shot to pieces: removed when its health runs out.
class Target : public Behaviour {
public:
    float health = 50;

    static void describe(Schema<Target>& s);
    void TakeDamage(float amount);
};

/// A marker with no members.
class TakeDamage : public Behaviour {
public:
    static void describe(Schema<TakeDamage>& s);
};
