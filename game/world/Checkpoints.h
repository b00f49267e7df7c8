#pragma once
// Checkpoints: the player walking into one stores it as the place this level starts again from,
// and a level loading with a stored checkpoint puts the player there. Being caught or falling
// calls LevelRestart, which reloads the level after the caught card.
//
// Stored preferences: "Checkpoint" + the level's build index in plain decimal (string: the
// checkpoint object's name). A new game erases them all; a finished level erases its own.
#include <string>

#include "engine/physics/Collider.h"
#include "game/Game.h"
#include "game/world/ObjectiveLine.h"

class Checkpoint : public Behaviour {
public:
    Ref<Transform> spawnPoint;        // where the player stands again, facing its way; this object when empty
    Ref<ObjectiveLine> objectiveLine;  // set to `objective` when the level starts here
    std::string objective;             // empty: the line keeps its start
    Event onReached;                   // the first time the player walks in during this visit of the level
    Event onRestored;                  // the level started here: put back what the player had done before it

    static void describe(Schema<Checkpoint>& s);
    void start() override;
    void triggerEntered(Collider& other) override;

    bool Reached() const { return reached; }

    /// "Checkpoint" followed by the build index.
    static std::string keyFor(int buildIndex);
    /// The stored checkpoint name of the active level; empty when there is none.
    static std::string storedForActiveLevel();
    /// Forgets the active level's checkpoint.
    static void forgetActiveLevel();
    /// Forgets every level's checkpoint (a new game).
    static void forgetAll();

private:
    bool reached = false;
};

/// The way back into a level: Restart (bound to a catch or a fall volume) shows the caught card,
/// which then loads the level again, and the level starts at its last checkpoint. RestartNow
/// skips the card. ForgetCheckpoint is for the level's exit, so the level played again later
/// starts from its beginning.
class LevelRestart : public Behaviour {
public:
    std::string caption;  // the card's big line ("You fell."); empty keeps the card's own
    std::string hint;     // its smaller line; empty keeps the card's own

    static void describe(Schema<LevelRestart>& s);
    void Restart();
    void RestartNow();
    void ForgetCheckpoint();

    bool Restarting() const { return restarting; }

private:
    bool restarting = false;
};
