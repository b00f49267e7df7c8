/*
 * Gives an enemy its sight and hearing and reports both to the EnemyAI on its parent. Each update
 * copies the settings from AIData, casts sight rays at the player's colliders, collects what they
 * hit and sets playerDetected if the player is among them. Hearing then writes isSeeking from the
 * player's playing audio sources. Sight only ever raises its flag during update; lowering it is
 * left to turnedOn and to the brain, so a chase outlasts a moment out of view.
 */
#include "game/enemies/skulk/EnemyRadar.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/DebugDraw.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "game/enemies/skulk/AIData.h"
#include "game/enemies/skulk/EnemyAI.h"

namespace Brackwater::Skulk::Enemy {

TX_REGISTER(EnemyRadar);

// A radar sees at most this many objects per half second without growing its list.
constexpr size_t kSeenReserve = 256;

void EnemyRadar::describe(Schema<EnemyRadar>& s) {
    s.help("Made by EnemyAI: the enemy's sight cone (with a line-of-sight ray) and hearing; reports to the brain.");
}

EnemyAI* EnemyRadar::brain() const {
    Transform* body = transform().parent();
    return body ? body->sceneObject().component<EnemyAI>() : nullptr;
}

void EnemyRadar::start() {
    seenObjects.reserve(kSeenReserve);
    created = true;
    Transform* body = transform().parent();
    Transform* root = body ? body->parent() : nullptr;
    aiData = root ? root->sceneObject().component<AIData>() : nullptr;
    if (aiData)
        player = aiData->player;
    transform().setRotation(Quaternion::identity);
}

// Forgets what was seen before the radar went off. If the pending clear did not survive the
// switch-off, a clearPending left true would keep LookForPlayer from starting another, and the
// list would go on growing.
void EnemyRadar::turnedOn() {
    if (created)
        seenObjects.clear();
    clearPending = false;
    if (EnemyAI* b = brain())
        b->playerDetected = false;
}

void EnemyRadar::update() {
    AIData* d = aiData.get();
    if (!d)
        return;
    hearingRadius = d->hearingRadius;
    audibilityThreshold = d->audibilityThreshold;
    viewAngle = d->viewAngle;
    sightDistance = d->sightDistance;
    canHear = d->canHear;
    drawRays = d->drawRays;
    drawVisionCone = d->drawVisionCone;
    drawHearingRadius = d->drawHearingRadius;
    drawOverlapSphere = d->drawOverlapSphere;
    // The brain takes the player from AIData too; one that was filled in late is seen as well.
    if (!player)
        player = d->player;
    EnemyAI* b = brain();
    // The last resort is the player the brain found by its own search, which covers an AIData
    // whose player field is empty.
    if (!player && b)
        player = b->player;

    // Runs before the list is read, so a player seen in this frame is reported in this frame.
    LookForPlayer(transform(), viewAngle, sightDistance);

    SceneObject* p = player.get();
    if (b && p)
        for (const Ref<SceneObject>& o : seenObjects)
            if (o.get() == p)
                b->playerDetected = true;

    if (canHear)
        ListenForPlayer(transform(), audibilityThreshold, hearingRadius);
}

void EnemyRadar::LookForPlayer(Transform& origin, float angleOfView, float distance) {
    // Only the player is looked for, so only the player's own colliders are tested against the
    // sight sphere (as the hearing does): boxes and other enemies in range cost no shape test.
    SceneObject* p = player.get();
    if (!p)
        return;
    Vector3 eye = origin.position();
    Vector3 forward = origin.forward();
    DebugDraw* lines = nullptr;
    if (drawRays)
        if (auto* render = sceneObject().world().findService<RenderSystem>(); render && render->gizmosVisible)
            lines = &render->debugDraw();
    for (const auto& component : p->components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || c->trigger || !Physics::sphereTouches(*c, eye, distance))
            continue;
        Vector3 toward = c->transform().position() - eye;
        float length = toward.length();
        // Something whose origin sits on the radar has no direction to look along.
        if (length <= 1e-5f)
            continue;
        Vector3 direction = toward / length;
        // Half the angle lies on each side of forward: with 90, a collider 44 degrees off passes
        // and one at exactly 45 does not. The negated test also rejects an angle that is not a
        // number.
        if (!(Vector3::angle(toward, forward) < angleOfView / 2))
            continue;
        if (lines) {
            lines->color = Color::blue;
            lines->ray(eye, direction * distance);
        }
        // The first thing on the line is recorded, whatever it is. A wall in between puts the wall
        // in the list, and update finds no match because it compares with the player object
        // itself.
        hit = Physics::castRay(eye, direction, distance, LayerMask::queried(), Triggers::Skip);
        if (!hit)
            continue;
        seenObjects.push_back(&hit->transform().sceneObject());
        // One clear is pending at a time. At 60 frames per second a player in view through one
        // collider adds about 30 entries before it runs.
        if (!clearPending)
            startSequence(ClearSeenObjects());
    }
}

void EnemyRadar::ListenForPlayer(Transform& origin, float threshold, float radius) {
    EnemyAI* b = brain();
    if (!b)
        return;
    SceneObject* p = player.get();
    bool heard = false;
    if (p) {
        // Only the player's own colliders decide, so only they are tested.
        bool inRange = false;
        for (const auto& component : p->components())
            if (auto* c = dynamic_cast<Collider*>(component.get());
                c && !c->trigger && Physics::sphereTouches(*c, origin.position(), radius)) {
                inRange = true;
                break;
            }
        if (inRange) {
            // Volume is compared as set on the source, without regard to distance or walls. At a
            // threshold of 0.35, a source at 0.35 goes unheard and one at 0.4 is heard.
            for (const auto& component : p->components())
                if (auto* source = dynamic_cast<AudioSource*>(component.get());
                    source && source->isPlaying() && source->volume > threshold) {
                    heard = true;
                    break;
                }
        }
    }
    // Written on every call, so silence or leaving the radius ends the seeking as well.
    b->isSeeking = heard;
}

Routine EnemyRadar::ClearSeenObjects() {
    clearPending = true;
    co_await realSeconds(0.5f);
    seenObjects.clear();
    clearPending = false;
}

void EnemyRadar::drawGizmos(DebugDraw& draw) {
    if (drawOverlapSphere) {
        draw.color = Color(0.5f, 0.5f, 1);
        draw.wireSphere(transform().position(), sightDistance);
    }
}

}  // namespace Brackwater::Skulk::Enemy
