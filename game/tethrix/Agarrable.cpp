/*
 * Shows the monster and plays the sound when a collider tagged "Player" enters the volume; later
 * entries are ignored.
 */
#include "game/tethrix/Agarrable.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

TX_REGISTER(Agarrable);

void Agarrable::describe(Schema<Agarrable>& s) {
    s.field("enemigo", &Agarrable::enemigo, "shown when the player enters")
        .required()
        .field("sonido", &Agarrable::sonido, "played once where this object is")
        .field("triggered", &Agarrable::triggered);
    s.help("One-time scare on a trigger volume: shows the monster and plays the sound once per scene.");
}

void Agarrable::triggerEntered(Collider& other) {
    if (triggered || !other.hasTag("Player"))
        return;
    // Nothing here clears the flag. It is also a schema field, so an object that starts with it
    // true never fires.
    triggered = true;
    enemigo->setActive(true);
    if (sonido)
        AudioSource::playAt(sonido, transform().position());
}
