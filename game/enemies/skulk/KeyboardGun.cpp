/*
 * Fires bullets while a key is held and turns their collisions into enemy damage. PlayerAttack
 * spawns a copy of the template, sets it moving and makes sure it carries a PlayerBullet; from
 * then on the bullet acts alone. The damage comes from the AIData on the struck object's parent,
 * not from the gun. The ray cast with each shot only feeds the log.
 */
#include "game/enemies/skulk/KeyboardGun.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSystem.h"
#include "game/enemies/skulk/AIData.h"
#include "game/enemies/skulk/HealthManagers.h"

namespace Brackwater::Skulk::HealthAndDamage {

TX_REGISTER(PlayerAttack);
TX_REGISTER(PlayerBullet);

void PlayerAttack::describe(Schema<PlayerAttack>& s) {
    s.field("shootKey", &PlayerAttack::shootKey, "held down: one bullet a frame")
        .field("bulletPrefab", &PlayerAttack::bulletPrefab, "a template with a rigid body and a collider")
        .required()
        .field("spawnPoint", &PlayerAttack::spawnPoint, "set at creation to the child named \"BulletSpawnPos\"")
        .field("enemyTag", &PlayerAttack::enemyTag)
        .field("damageAmmount", &PlayerAttack::damageAmmount, "not used")
        .field("bulletRange", &PlayerAttack::bulletRange);
    s.help("Fires bullets from the child \"BulletSpawnPos\" every frame the shoot key is held.");
}

void PlayerAttack::created() {
    Transform* child = transform().find("BulletSpawnPos");
    // Replaces whatever the designer put in spawnPoint; when it is null, shoot uses the shooter's
    // own transform.
    spawnPoint = child ? &child->sceneObject() : nullptr;
    if (!child)
        logWarning("PlayerAttack: no child named \"BulletSpawnPos\"; bullets leave from the shooter itself");
}

void PlayerAttack::update() {
    if (Input::held(shootKey))
        shoot();
}

void PlayerAttack::shoot() {
    if (!bulletPrefab) {
        // Without this flag a held key would log the same error every frame.
        if (!warnedNoTemplate)
            logError("PlayerAttack: bulletPrefab is not set; nothing is fired");
        warnedNoTemplate = true;
        return;
    }
    const Transform& from = spawnPoint ? spawnPoint->transform() : transform();
    SceneObject& bullet = spawn(*bulletPrefab, from.position(), from.rotation());
    // A template that already has a PlayerBullet keeps it and its settings; a second one would
    // make each strike count twice.
    if (!bullet.component<PlayerBullet>())
        bullet.attach<PlayerBullet>();
    // The flight direction is the shooter's, while position and rotation come from the spawn
    // point, so turning the child changes how a bullet is oriented but not where it flies.
    Vector3 forward = transform().forward();
    if (auto* body = bullet.component<RigidBody>())
        body->setVelocity(forward * 100);
    // The bullet must not hit whoever fired it.
    Collider* own = transform().root().sceneObject().component<Collider>();
    // The pair is set for each shot because every spawned copy has its own collider.
    Collider* bulletCollider = bullet.component<Collider>();
    if (own && bulletCollider)
        Physics::ignorePair(*bulletCollider, *own);
    if (auto* render = World::current()->findService<RenderSystem>()) {
        render->debugDraw().color = Color::green;
        render->debugDraw().ray(transform().position(), forward * bulletRange);
    }
    // bulletRange limits this ray and its debug line, not the bullet: at 100 units a second for
    // three seconds, a bullet nothing slows covers about 300 units.
    hit = Physics::castRay(transform().position(), forward, bulletRange);
    if (hit)
        Log::info("Has hit of tag: " + hit->transform().sceneObject().tag());
}

// ---- PlayerBullet ---------------------------------------------------------------------------

void PlayerBullet::describe(Schema<PlayerBullet>& s) {
    s.field("enemyTag", &PlayerBullet::enemyTag, "what the bullet hurts (with an EnemyHealthManager)");
    s.help("A bullet: on striking an object with enemyTag it lowers that enemy's health; removed after 3 s.");
}

void PlayerBullet::created() {
    // The timer starts at creation, and a collision does not shorten it.
    remove(sceneObject(), 3);
}

void PlayerBullet::collisionBegan(Collision& collision) {
    SceneObject& other = collision.sceneObject();
    if (other.tag() != enemyTag)
        return;
    Log::info("Bullet Hit Enemy");
    Transform* parent = other.transform().parent();
    // Damage needs both halves of the enemy's hierarchy: the tagged object that was struck holds
    // the EnemyHealthManager, and its direct parent holds the AIData with the amount.
    Enemy::AIData* data = parent ? parent->sceneObject().component<Enemy::AIData>() : nullptr;
    aiData = data;
    if (!data)
        return;
    if (auto* health = other.component<EnemyHealthManager>())
        health->TakeDamage(data->enemyTakeDamageValue);
}

}  // namespace Brackwater::Skulk::HealthAndDamage
