#pragma once
#include <vector>

#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"

namespace Brackwater::Skulk::Enemy {
class EnemyAI;
}

/// For players who play without sound: when a monster hears or spots the player, a marker at
/// the screen's edge points towards it and a short caption says so. An accessibility option,
/// off until the stored preference "VisibleSoundCues" is 1.
class SoundCues : public Behaviour {
public:
    Ref<RectTransform> marker;  // an arrow image pointing up at rest; turned to face the monster
    Ref<Text> caption;
    float showSeconds = 2.5f;
    float edgeInset = 90;  // canvas units between the marker and the screen's edge

    static void describe(Schema<SoundCues>& s);
    void start() override;
    void update() override;

    /// Switches the cues on or off and stores the choice (for a settings toggle).
    void SetCuesOn(bool on);
    static bool cuesOn();

private:
    struct Watched {
        Ref<Brackwater::Skulk::Enemy::EnemyAI> brain;
        bool heard = false, seen = false;
    };
    void refreshWatched();
    void show(const Brackwater::Skulk::Enemy::EnemyAI& brain, const char* text);
    void hide();

    std::vector<Watched> m_watched;
    float m_until = -1;
    float m_nextRefresh = 0;
    unsigned long long m_prefsRevision = 0;
    bool m_cuesKnown = false, m_cuesOn = false;
};
