/*
 * Keeps the health of the player and of the enemies, each as one static pool shared by all
 * instances of its class, and shows it on screen. A hit goes through applyDamage, which lowers the
 * pool, moves the slider and plays sound, and leaves a flag that flash turns into a colour at the
 * next update. That flag, the death state and the image belong to the instance that was hit.
 * Creating a manager writes its startingHealth into the pool, so the instance created last decides
 * the value.
 */
#include "game/enemies/skulk/HealthManagers.h"

namespace Brackwater::Skulk::HealthAndDamage {

TX_REGISTER(PlayerHealthManager);
TX_REGISTER(EnemyHealthManager);

// T is the concrete manager, so the inherited fields are registered in that class's own schema.
template <class T>
void HealthDisplay::describeShared(Schema<T>& s) {
    s.template field<float>("startingHealth", &T::startingHealth, "health at creation and after a reset")
        .template field<float>("currentHealth", &T::currentHealth, "shows the shared health; rewritten every frame")
        .template field<Ref<Slider>>("healthSlider", &T::healthSlider)
        .template field<Ref<Image>>("damageImage", &T::damageImage, "full-screen image that flashes on a hit")
        .template field<std::shared_ptr<AudioClip>>("deathAudio", &T::deathAudio)
        .template field<float>("flashSpeed", &T::flashSpeed, "how fast the flash fades")
        .template field<Color>("flashColour", &T::flashColour);
}

void HealthDisplay::fetchAudioSource() {
    audioSource = component<AudioSource>();
}

// The pool is a reference to the derived class's static, so a hit on one instance counts for all.
// With 10 left, a hit of 25 stores -15 and hands -15 to the slider.
void HealthDisplay::applyDamage(float& pool, float amount) {
    damaged = true;
    pool -= amount;  // no lower bound: the bar may show below zero until a reset
    if (healthSlider)
        healthSlider->setValue(pool);
    AudioSource* source = audioSource.get();
    if (deathAudio && source)
        source->play();
    if (pool <= 0 && !isDead) {
        // Latched, so the death branch runs once for this instance however many hits follow.
        isDead = true;
        if (deathAudio && source) {
            // The clip stays the death sound: later hits replay it through the step above.
            source->clip = deathAudio;
            source->play();
        }
    }
}

void HealthDisplay::flash(float pool) {
    if (Image* image = damageImage.get()) {
        // The update after a hit shows the full flashColour; each later one covers a share of the
        // way to transparent. With flashSpeed 5 and a frame of 0.02 s that share is a tenth of
        // what is left.
        if (damaged)
            image->color = flashColour;
        else
            image->color = Color::lerp(image->color, Color::transparent, flashSpeed * Time::delta());
    }
    damaged = false;
    currentHealth = pool;
}

// ---- PlayerHealthManager --------------------------------------------------------------------

void PlayerHealthManager::describe(Schema<PlayerHealthManager>& s) {
    describeShared(s);
    s.op("PlayerTakeDamage", &PlayerHealthManager::PlayerTakeDamage)
        .op("ResetHealth", &PlayerHealthManager::resetHealthOp);
    s.help("The player's health (shared by every instance), its bar, the red hit flash and the death sound.");
}

void PlayerHealthManager::created() {
    fetchAudioSource();
    // Copied to a static because ResetHealth is static and has no instance to read startingHealth
    // from.
    startingH = startingHealth;
    currentPlayerHealth = startingHealth;
    if (healthSlider)
        healthSlider->setValue(currentPlayerHealth);
}

void PlayerHealthManager::update() {
    flash(currentPlayerHealth);
}

void PlayerHealthManager::PlayerTakeDamage(float amount) {
    applyDamage(currentPlayerHealth, amount);
}

// ---- EnemyHealthManager ---------------------------------------------------------------------

void EnemyHealthManager::describe(Schema<EnemyHealthManager>& s) {
    describeShared(s);
    s.op("TakeDamage", &EnemyHealthManager::TakeDamage).op("ResetHealth", &EnemyHealthManager::resetHealthOp);
    s.help("Enemy health lowered by the player's bullets; one pool shared by every enemy; plays the death sound.");
}

void EnemyHealthManager::created() {
    fetchAudioSource();
    startingH = startingHealth;
    currentEnemyHealth = startingHealth;
}

void EnemyHealthManager::update() {
    flash(currentEnemyHealth);
}

void EnemyHealthManager::TakeDamage(float amount) {
    applyDamage(currentEnemyHealth, amount);
}

}  // namespace Brackwater::Skulk::HealthAndDamage
