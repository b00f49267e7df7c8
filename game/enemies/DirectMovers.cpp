/*
 * Moves six kinds of monster by writing their transform's position in update(), scaled by the
 * frame's duration, with no path planning or collision test. Movement is either a constant-speed
 * step along a direction or, for Patrullador, a fraction of the remaining way. Attacks are timed
 * by a flag that update() raises and that a delayed call or a sequence lowers again, except for
 * SpindlemawAI, whose flag stays up until the level reloads. The strings given to callLater()
 * match the names listed with s.op() in describe(), so the two have to change together.
 */
#include "game/enemies/DirectMovers.h"

#include "engine/scene/SceneManager.h"

TX_REGISTER(flobble);
TX_REGISTER(FLOBBLE);
TX_REGISTER(EN);
TX_REGISTER(SpindlemawAI);
TX_REGISTER(EnemyAI);
TX_REGISTER(Patrullador);

namespace {
// One frame's step from `from` towards `to` at `speed`; nothing when already there.
Vector3 stepTowards(Vector3 from, Vector3 to, float speed) {
    // Normalising drops the distance from the result, so the pace is the same near and far: at
    // speed 3 and a frame of 0.02 s the step is 0.06 units.
    return (to - from).normalized() * speed * Time::delta();
}
}  // namespace

// ---- flobble ------------------------------------------------------------------------------------

void flobble::describe(Schema<flobble>& s) {
    s.field("player", &flobble::player)
        .required()
        .field("movementSpeed", &flobble::movementSpeed)
        .field("flobbleSound", &flobble::flobbleSound, "played on its own AudioSource whenever that falls silent");
    s.needs("AudioSource");
    s.help("Drifts straight at the player for ever (through walls), its sound looping.");
}

void flobble::created() {
    // update() uses this without a test, relying on the AudioSource that describe() declares as
    // needed.
    source = sceneObject().component<AudioSource>();
}

void flobble::update() {
    transform().setPosition(transform().position() +
                            stepTowards(transform().position(), player->position(), movementSpeed));
    // The loop is made by polling: the clip is assigned again at every restart, so a changed
    // flobbleSound is heard from the next restart and does not cut off the one playing.
    if (!source->isPlaying()) {
        source->clip = flobbleSound;
        source->play();
    }
}

// ---- FLOBBLE ------------------------------------------------------------------------------------

void FLOBBLE::describe(Schema<FLOBBLE>& s) {
    s.field("moveSpeed", &FLOBBLE::moveSpeed)
        .field("detectionRange", &FLOBBLE::detectionRange)
        .field("attackRange", &FLOBBLE::attackRange)
        .field("attackCooldown", &FLOBBLE::attackCooldown)
        .field("target", &FLOBBLE::target);
    s.op("ResetAttack", &FLOBBLE::ResetAttack);
    s.help("Turns to its target and glides at it within detectionRange; attacks on a cool-down within attackRange.");
}

// Distance splits the behaviour into three bands. With the default ranges of 2 and 5, a target at
// 1.5 starts the cool-down and is not approached, one at 3 is glided at, and one at 5 or beyond is
// ignored. At exactly 2 it still glides, because the attack test is strict.
void FLOBBLE::update() {
    // Unlike the player fields of its neighbours, target is not declared required, so an empty one
    // simply leaves the creature idle.
    if (!target)
        return;
    float d = Vector3::distance(transform().position(), target->position());
    if (d < attackRange) {
        // The flag goes up together with the delayed call, so update() has one ResetAttack pending
        // at a time. Leaving attackRange does not cancel the cool-down.
        if (!attackCoolingDown) {
            attackCoolingDown = true;
            callLater("ResetAttack", attackCooldown);
        }
    } else if (d < detectionRange) {
        // Turning has to come first, because the step below follows forward(), which is only the
        // direction to the target once lookAt() has run.
        transform().lookAt(*target);
        transform().setPosition(transform().position() + transform().forward() * moveSpeed * Time::delta());
    }
}

// ---- EN -----------------------------------------------------------------------------------------

void EN::describe(Schema<EN>& s) {
    s.field("player", &EN::player)
        .required()
        .field("movementSpeed", &EN::movementSpeed)
        .field("detectionRange", &EN::detectionRange);
    s.help("Follows the player while within detectionRange; starts the frame after noticing, stops beyond it.");
}

void EN::update() {
    if (!chasing) {
        chasing = Vector3::distance(transform().position(), player->position()) < detectionRange;
        return;
    }
    transform().setPosition(transform().position() +
                            stepTowards(transform().position(), player->position(), movementSpeed));
    // Measured again after the step, so this frame's own movement counts. Both tests are strict:
    // at exactly detectionRange an idle creature stays idle and a chasing one goes on chasing.
    if (Vector3::distance(transform().position(), player->position()) > detectionRange)
        chasing = false;
}

// ---- SpindlemawAI -------------------------------------------------------------------------------

void SpindlemawAI::describe(Schema<SpindlemawAI>& s) {
    s.field("player", &SpindlemawAI::player)
        .required()
        .field("movementSpeed", &SpindlemawAI::movementSpeed)
        .field("attackDistance", &SpindlemawAI::attackDistance)
        .field("attackDelay", &SpindlemawAI::attackDelay, "seconds from the strike to the restart")
        .field("levelToRestart", &SpindlemawAI::levelToRestart)
        .sceneName();
    s.op("RestartLevel", &SpindlemawAI::RestartLevel);
    s.help("Crawls at the player; within attackDistance it strikes and the level restarts attackDelay later.");
}

void SpindlemawAI::start() {
    animator = sceneObject().component<AnimationController>();
}

void SpindlemawAI::update() {
    // Nothing lowers this flag again, so after the strike the creature stands still and update()
    // schedules no second restart.
    if (attacking)
        return;
    // Reach is judged with the height difference included: an offset of (1.5, 2, 0) is 2.5 long
    // and so outside an attackDistance of 2, although the player is only 1.5 away along the
    // ground.
    Vector3 to = player->position() - transform().position();
    if (to.length() <= attackDistance) {
        // The animator is optional: without one the strike still happens and the restart is still
        // scheduled.
        if (AnimationController* a = animator.get())
            a->raiseTrigger("Attack");
        attacking = true;
        callLater("RestartLevel", attackDelay);
        return;
    }
    // Dropped before normalising, so the whole of movementSpeed goes into horizontal motion
    // however high the player stands.
    to.y = 0;  // it keeps to the ground it crawls on
    transform().setPosition(transform().position() + to.normalized() * movementSpeed * Time::delta());
}

void SpindlemawAI::RestartLevel() {
    // RestartLevel is also a registered operation, so it can be called besides the delayed call
    // from update(); the guard makes this instance load the scene once.
    if (restarting)
        return;
    restarting = true;
    SceneManager::loadScene(levelToRestart);
}

// ---- EnemyAI (the global one) -------------------------------------------------------------------

void EnemyAI::describe(Schema<EnemyAI>& s) {
    s.field("target", &EnemyAI::target)
        .required()
        .field("moveSpeed", &EnemyAI::moveSpeed)
        .field("attackRange", &EnemyAI::attackRange)
        .field("attackDelay", &EnemyAI::attackDelay, "seconds between attacks while in reach")
        .field("anim", &EnemyAI::anim, "taken from its own object when it has an animator");
    s.registerAs("GlobalEnemyAI");
    s.help(
        "The global EnemyAI (not the enemy package's brain): faces its target and walks at it; attacks every "
        "attackDelay seconds in reach; sets the bools isMoving and isAttacking.");
}

void EnemyAI::start() {
    // An animator on its own object replaces whatever the field was set to; the configured one is
    // kept only when there is none.
    if (AnimationController* own = sceneObject().component<AnimationController>())
        anim = own;
}

void EnemyAI::update() {
    // Moving and attacking are separate states: if the target leaves reach during the delay, the
    // creature walks with isAttacking still true until Attack() finishes.
    if (Vector3::distance(transform().position(), target->position()) > attackRange) {
        transform().lookAt(*target);
        transform().setPosition(transform().position() + transform().forward() * moveSpeed * Time::delta());
        moving = true;
    } else {
        moving = false;
        if (!attacking) {
            // Raised before the sequence starts, so only one Attack() runs at a time. With a delay
            // above zero the animator sees isAttacking stay true while in reach, since a lowered
            // flag is raised again here before the bools are written.
            attacking = true;
            startSequence(Attack());
        }
    }
    if (AnimationController* a = anim.get()) {
        a->setBoolParameter("isMoving", moving);
        a->setBoolParameter("isAttacking", attacking);
    }
}

Routine EnemyAI::Attack() {
    // The sequence is only the timer between attacks; when it lowers the flag, the next update()
    // in reach starts another.
    co_await seconds(attackDelay);
    attacking = false;
}

// ---- Patrullador --------------------------------------------------------------------------------

void Patrullador::describe(Schema<Patrullador>& s) {
    s.field("puntoDePatrulla", &Patrullador::puntoDePatrulla)
        .required()
        .field("distanciaUmbral", &Patrullador::distanciaUmbral, "closer than this counts as there")
        .field("velocidad", &Patrullador::velocidad, "fraction of the way covered per second");
    s.help("Glides towards its patrol point, slowing as it nears, then follows the point as it moves.");
}

void Patrullador::start() {
    // A copy of the position, so movement of the point is not noticed until update() reads it
    // again on arrival.
    patrolTarget = puntoDePatrulla->position();
}

void Patrullador::update() {
    Vector3 at = transform().position();
    // The step is a share of what remains: with velocidad 2 and a 0.02 s frame it covers 4%, so
    // 0.4 units from 10 away but 0.04 from 1 away. Saturating caps the share at 1, so a long frame
    // of 0.6 s lands on the target instead of passing it. Within distanciaUmbral it stands and
    // reads the point again each frame, setting off once the point is at least that far away.
    if (Vector3::distance(at, patrolTarget) >= distanciaUmbral)
        transform().setPosition(Vector3::lerp(at, patrolTarget, math::saturate(velocidad * Time::delta())));
    else
        patrolTarget = puntoDePatrulla->position();
}
