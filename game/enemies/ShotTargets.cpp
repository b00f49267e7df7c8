/*
 * Takes damage off an object's health and removes the whole object at 0 or below.
 */
#include "game/enemies/ShotTargets.h"

TX_REGISTER(Target);
TX_REGISTER(TakeDamage);

void Target::describe(Schema<Target>& s) {
    s.field("health", &Target::health).op("TakeDamage", &Target::TakeDamage);
    s.help("A damageable object, removed when its health reaches 0.");
}

void Target::TakeDamage(float amount) {
    health -= amount;
    // From 50, two hits of 25 leave exactly 0, which already removes it.
    if (health <= 0)
        remove(sceneObject());
}

void TakeDamage::describe(Schema<TakeDamage>& s) {
    s.help("An empty marker component.");
}
