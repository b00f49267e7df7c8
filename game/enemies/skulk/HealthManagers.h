#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"
#include "game/Game.h"

namespace Brackwater::Skulk::HealthAndDamage {

/// What the player's and the enemies' health managers share: the bar, the red flash over the
/// screen on a hit, and the death sound.
class HealthDisplay : public tx::Behaviour {
public:
    float startingHealth = 100;
    float currentHealth = 100;  // a copy of the class-wide health, for the designer's view
    tx::Ref<tx::Slider> healthSlider;
    tx::Ref<tx::Image> damageImage;
    std::shared_ptr<tx::AudioClip> deathAudio;
    float flashSpeed = 5;
    tx::Color flashColour{1, 0, 0, 0.1f};

    bool dead() const { return isDead; }

protected:
    template <class T>
    static void describeShared(tx::Schema<T>& s);
    void fetchAudioSource();
    /// One hit, in this order: flash, lower the shared pool, bar, sound, death once.
    void applyDamage(float& pool, float amount);
    void flash(float pool);

    tx::Ref<tx::AudioSource> audioSource;
    bool isDead = false;
    bool damaged = false;
};

/// The player's health: a hit from a monster lowers it, shows on the health bar and flashes the
/// screen red; at zero the death sound plays. Receives the message "PlayerTakeDamage".
class PlayerHealthManager : public HealthDisplay {
public:
    /// Shared by every PlayerHealthManager; the enemy brains read it every frame.
    static inline float startingH = 100;
    static inline float currentPlayerHealth = 100;

    static void describe(tx::Schema<PlayerHealthManager>& s);
    void created() override;
    void update() override;

    void PlayerTakeDamage(float amount);
    /// Refills the shared health to the starting value (called by the enemy brain).
    static void ResetHealth() { currentPlayerHealth = startingH; }

private:
    void resetHealthOp() { ResetHealth(); }
};

/// An enemy's health, lowered by the player's bullets; one pool shared by all enemies.
class EnemyHealthManager : public HealthDisplay {
public:
    static inline float startingH = 100;
    static inline float currentEnemyHealth = 100;

    EnemyHealthManager() { currentHealth = 0; }
    static void describe(tx::Schema<EnemyHealthManager>& s);
    void created() override;
    void update() override;

    void TakeDamage(float amount);
    static void ResetHealth() { currentEnemyHealth = startingH; }

private:
    void resetHealthOp() { ResetHealth(); }
};

}  // namespace Brackwater::Skulk::HealthAndDamage
