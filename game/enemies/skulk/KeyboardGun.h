#pragma once
#include <string>

#include "engine/physics/Physics.h"
#include "game/Game.h"

namespace Brackwater::Skulk::HealthAndDamage {

/// A keyboard gun: while the shoot key is held, a bullet leaves the "BulletSpawnPos" child every
/// frame, straight ahead at 100 units a second.
class PlayerAttack : public tx::Behaviour {
public:
    std::string shootKey = "left ctrl";
    tx::Ref<tx::SceneObject> bulletPrefab;
    tx::Ref<tx::SceneObject> spawnPoint;
    std::string enemyTag;
    float damageAmmount = 10;  // not used by shooting
    float bulletRange = 10;

    static void describe(tx::Schema<PlayerAttack>& s);
    void created() override;
    void update() override;

private:
    void shoot();
    std::optional<tx::RayHit> hit;
    bool warnedNoTemplate = false;
};

/// A bullet from PlayerAttack: hurts an enemy it strikes, and is gone after three seconds.
class PlayerBullet : public tx::Behaviour {
public:
    std::string enemyTag;

    static void describe(tx::Schema<PlayerBullet>& s);
    void created() override;
    void collisionBegan(tx::Collision& collision) override;

private:
    tx::Ref<tx::Behaviour> aiData;  // the AIData of the enemy last hit
};

}  // namespace Brackwater::Skulk::HealthAndDamage
