#pragma once
// The player object itself, for behaviours that move or carry it. Enemies put a small marker
// tagged "Player" under the player; moving the marker would leave the player where it is and
// a stray "Player" in the level, so these look past it to the player.
#include "game/Game.h"

/// The top-most object tagged "Player" among `o` and its ancestors; `o` itself when none is.
inline SceneObject& playerRootOf(SceneObject& o) {
    SceneObject* found = &o;
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->sceneObject().hasTag("Player"))
            found = &t->sceneObject();
    return *found;
}

/// An active object tagged "Player" with no ancestor tagged "Player"; nullptr when none.
inline SceneObject* findPlayerRoot() {
    for (SceneObject* o : World::current()->findAllTagged("Player"))
        if (&playerRootOf(*o) == o)
            return o;
    return nullptr;
}
