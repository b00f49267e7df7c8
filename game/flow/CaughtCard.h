#pragma once
// What being caught looks like: the scare holds the screen for a moment, a short card says what
// happened over the scare's sting, and the attempt starts again, from the level's last
// checkpoint when it has one.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/Game.h"

/// A level's way back after a catch. Checkpoints derive from it: the first active one is asked
/// when the card ends; it puts the player back and returns true, or returns false (no
/// checkpoint reached yet) and the scene loads again.
class CaughtRestart : public Behaviour {
public:
    virtual bool restartAfterCatch() = 0;
};

/// The card shown when a creature catches the player; made by `CaughtCard::show`.
class CaughtCard : public Behaviour {
public:
    std::string caption = "It caught you.";
    std::string hint = "Back to the last safe place...";
    float scareSeconds = 0.6f;  // red, before the card
    float cardSeconds = 2.2f;   // the card, before the restart
    std::string restartScene;   // empty: the scene that is playing

    static void describe(Schema<CaughtCard>& s);
    /// Shows the card in `world` and restarts `scene` (empty: the active one) when it ends.
    /// A catch while a card is up changes nothing. Returns the card.
    static CaughtCard& show(World& world, std::string scene = {});

    void start() override;
    void update() override;
    void removed() override;
    void drawGui() override;

    /// Real seconds since the catch.
    float shownFor() const { return m_shownFor; }
    bool restarted() const { return m_restarted; }

private:
    void restart();
    float m_shownFor = 0;
    bool m_restarted = false;
};
