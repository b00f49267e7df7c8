/*
 * Reacts when a monster, a chosen object or the player gets too close: by loading a scene, showing
 * an object or playing a sound. The collision and trigger handlers act on a single contact and
 * either show the caught card or schedule the next scene. The proximity and sound components
 * measure a distance every frame instead. The components share no state, so each can be used
 * alone.
 */
#include "game/enemies/CatchPlayer.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/CaughtCard.h"

TX_REGISTER(EnemyCollisionHandler);
TX_REGISTER(EnemyCollision);
TX_REGISTER(EnemyProximityHandler);
TX_REGISTER(Restartduct);
TX_REGISTER(SoundDetected);

namespace {
constexpr float kHearingDistance = 10;
constexpr const char* kDuctScene = "duct";
}  // namespace

void EnemyCollisionHandler::describe(Schema<EnemyCollisionHandler>& s) {
    s.field("objectToActivate", &EnemyCollisionHandler::objectToActivate, "the scare shown when caught")
        .field("sceneChangeDelay", &EnemyCollisionHandler::sceneChangeDelay, "seconds from the catch to the load");
    s.op("ChangeScene", &EnemyCollisionHandler::ChangeScene);
    s.help(
        "A monster tagged Enemy running into it shows the scare, vanishes, and the next scene loads after the delay.");
}

void EnemyCollisionHandler::collisionBegan(Collision& collision) {
    if (!collision.sceneObject().hasTag("Enemy"))
        return;
    if (SceneObject* scare = objectToActivate.get())
        scare->setActive(true);
    // The monster goes at once, while the scene change waits, which leaves the scare on screen for
    // sceneChangeDelay seconds. The string matches the operation name registered in describe, so
    // keep the two in step.
    remove(collision.sceneObject());
    callLater("ChangeScene", sceneChangeDelay);
}

void EnemyCollisionHandler::ChangeScene() {
    // With 4 scenes in the build, index 2 leads to 3; from index 3 the next would be 4, which is
    // out of range, so the current scene stays.
    int next = SceneManager::activeSceneBuildIndex() + 1;
    if (next < SceneManager::buildSceneCount())
        SceneManager::loadScene(next);
}

void EnemyCollision::describe(Schema<EnemyCollision>& s) {
    s.field("sceneToRestart", &EnemyCollision::sceneToRestart).sceneName();
    s.help("A monster tagged Enemy running into it shows the caught card, then loads sceneToRestart.");
}

void EnemyCollision::collisionBegan(Collision& collision) {
    if (collision.sceneObject().hasTag("Enemy"))
        CaughtCard::show(world(), sceneToRestart);
}

void EnemyProximityHandler::describe(Schema<EnemyProximityHandler>& s) {
    s.field("player", &EnemyProximityHandler::player)
        .required()
        .field("activationDistance", &EnemyProximityHandler::activationDistance, "edge included")
        .field("objectToActivate", &EnemyProximityHandler::objectToActivate);
    s.help("Shows objectToActivate the first time the player comes within activationDistance; once only.");
}

void EnemyProximityHandler::update() {
    // Only a distance above the limit returns, so with the default of 5 a player at exactly 5 sets
    // it off.
    if (activated || Vector3::distance(transform().position(), player->position()) > activationDistance)
        return;
    if (SceneObject* o = objectToActivate.get())
        o->setActive(true);
    // Set even when objectToActivate is empty, so an object assigned later is not shown.
    activated = true;
}

void Restartduct::describe(Schema<Restartduct>& s) {
    s.field("objetoDeseado", &Restartduct::objetoDeseado, "the one object whose entry restarts the duct").required();
    s.help("On a trigger volume: objetoDeseado entering it shows the caught card, then loads the scene \"duct\".");
}

void Restartduct::triggerEntered(Collider& other) {
    // The player is told what happened before the duct starts again.
    if (objetoDeseado && &other.sceneObject() == objetoDeseado.get())
        CaughtCard::show(world(), kDuctScene);
}

void SoundDetected::describe(Schema<SoundDetected>& s) {
    s.field("obj1", &SoundDetected::obj1)
        .required()
        .field("obj2", &SoundDetected::obj2)
        .required()
        .field("distantion", &SoundDetected::distantion, "shows the last distance between obj1 and obj2");
    s.needs("AudioSource");
    s.help("Plays its AudioSource, over and over, while obj1 and obj2 are within 10 units.");
}

void SoundDetected::start() {
    sfx = sceneObject().component<AudioSource>();
}

void SoundDetected::update() {
    distantion = Vector3::distance(obj1->position(), obj2->position());
    // The isPlaying test lets a sound finish before it starts again, instead of calling play every
    // frame. Nothing here stops it: once the two move beyond 10 units, the current playback runs
    // on and is just not repeated.
    if (distantion <= kHearingDistance && !sfx->isPlaying())
        sfx->play();
}
