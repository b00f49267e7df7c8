/*
 * Remembers, per level, the name of the last checkpoint the player walked into and puts the player
 * there when that level loads again. Entering a volume writes its object's name to the
 * preferences; on the next load each checkpoint's start compares the stored name with its own, and
 * the match moves the player. The restart calls only reload the level, at once or through the
 * caught card, so the stored string carries the place across.
 */
#include "game/world/Checkpoints.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/CaughtCard.h"
#include "game/world/PlayerRoot.h"

TX_REGISTER(Checkpoint);
TX_REGISTER(LevelRestart);

void Checkpoint::describe(Schema<Checkpoint>& s) {
    s.field("spawnPoint", &Checkpoint::spawnPoint, "where the player starts again; this object when empty")
        .field("objectiveLine", &Checkpoint::objectiveLine, "shows objective when the level starts here")
        .field("objective", &Checkpoint::objective, "the line to show then; empty keeps the start line")
        .field("onReached", &Checkpoint::onReached, "called the first time the player walks in")
        .field("onRestored", &Checkpoint::onRestored, "called when the level starts here");
    s.help(
        "On a trigger volume: the player walking in stores it (by the object's name) as where this level starts "
        "again; a level loading with it stored puts the player at spawnPoint and calls onRestored.");
}

std::string Checkpoint::keyFor(int buildIndex) {
    return "Checkpoint" + std::to_string(buildIndex);
}

std::string Checkpoint::storedForActiveLevel() {
    int level = SceneManager::activeSceneBuildIndex();
    return level < 0 ? std::string() : Preferences::readString(keyFor(level));
}

void Checkpoint::forgetActiveLevel() {
    int level = SceneManager::activeSceneBuildIndex();
    if (level >= 0)
        Preferences::erase(keyFor(level));
}

void Checkpoint::forgetAll() {
    for (int i = 0, n = SceneManager::buildSceneCount(); i < n; ++i)
        Preferences::erase(keyFor(i));
}

void Checkpoint::start() {
    std::string stored = storedForActiveLevel();
    // The name is the only identity: two checkpoints with the same name in one level would both
    // match and both move the player, and renaming an object orphans what was stored under its old
    // name.
    if (stored.empty() || stored != sceneObject().name())
        return;
    reached = true;  // walking through it again is no news
    if (SceneObject* player = findPlayerRoot()) {
        const Transform& at = spawnPoint ? *spawnPoint : transform();
        // Only the yaw is taken, so a spawn point tilted to (20, 90, 0) still leaves the player
        // upright, facing 90.
        player->transform().setPose(at.position(), Quaternion::fromEuler(0, at.eulerAngles().y, 0));
    } else {
        logWarning("checkpoint '" + sceneObject().name() + "': no player in the level to place");
    }
    if (ObjectiveLine* l = objectiveLine.get(); l && !objective.empty())
        l->Show(objective);
    onRestored.fire();
}

void Checkpoint::triggerEntered(Collider& other) {
    if (!other.sceneObject().hasTag("Player"))
        return;
    int level = SceneManager::activeSceneBuildIndex();
    // Written on each entry of the player, ahead of the reached test, so the latest volume wins:
    // after A, B and A again the level restarts at A, though A's onReached fired once.
    if (level >= 0)
        Preferences::writeString(keyFor(level), sceneObject().name());
    if (reached)
        return;
    reached = true;
    onReached.fire();
}

void LevelRestart::describe(Schema<LevelRestart>& s) {
    s.field("caption", &LevelRestart::caption, "the caught card's line; empty keeps the card's own")
        .field("hint", &LevelRestart::hint, "the card's smaller line; empty keeps the card's own");
    s.op("Restart", &LevelRestart::Restart)
        .op("RestartNow", &LevelRestart::RestartNow)
        .op("ForgetCheckpoint", &LevelRestart::ForgetCheckpoint);
    s.help(
        "Bind Restart to a catch or a fall: the caught card shows, then the level loads again at its last "
        "checkpoint (RestartNow: at once). Bind ForgetCheckpoint to the level's exit.");
}

void LevelRestart::Restart() {
    if (restarting)
        return;  // a second catch during the card changes nothing
    restarting = true;
    // The card loads the level again when it ends (a second catch under it changes nothing).
    CaughtCard& card = CaughtCard::show(world());
    if (!caption.empty())
        card.caption = caption;
    if (!hint.empty())
        card.hint = hint;
}

void LevelRestart::RestartNow() {
    // Unlike Restart, this does not test the flag, so it also works while the card shows; setting
    // it keeps a later Restart from raising a card.
    restarting = true;
    SceneManager::reloadActiveScene();
}

void LevelRestart::ForgetCheckpoint() {
    Checkpoint::forgetActiveLevel();
}
