/*
 * Turns an object towards a player it can see, and plays a sound with a timed object beside it.
 * Sight is an angle test followed by a ray, made anew each frame before the turn; the sting runs
 * as a sequence that waits between its steps. The other two classes only register and describe
 * themselves.
 */
#include "game/enemies/Watchers.h"

#include "engine/physics/Physics.h"

TX_REGISTER(lookedin);
TX_REGISTER(PluviaAudio);
TX_REGISTER(pluviaenemt);
TX_REGISTER(EnemyPatrol);

namespace {
constexpr float kTurnRate = 5;  // share of the remaining turn per second
}

void lookedin::describe(Schema<lookedin>& s) {
    s.field("player", &lookedin::player).field("fieldOfView", &lookedin::fieldOfView, "degrees, edge included");
    s.help("Turns in place towards the player it sees; sets the animator's IsLookingAtPlayer on the first sighting.");
}

void lookedin::start() {
    animator = sceneObject().component<AnimationController>();
}

bool lookedin::seesPlayer() const {
    Vector3 at = transform().position();
    Vector3 to = player->position() - at;
    // Half to each side: 90 allows 45 degrees off the forward direction.
    if (Vector3::angle(transform().forward(), to) > fieldOfView / 2)
        return false;
    std::optional<RayHit> hit = Physics::castRay(at, to);
    // A hit on anything but the player's own transform, or no hit at all, counts as unseen.
    return hit && &hit->transform() == player.get();
}

void lookedin::update() {
    if (!player || !seesPlayer())
        return;
    Vector3 flat = player->position() - transform().position();
    flat.y = 0;
    // A player straight above or below leaves no direction to turn to. The turn eases out: at 0.02
    // s a frame it covers a tenth of what remains.
    if (flat.lengthSquared() > 1e-10f)
        transform().setRotation(
            Quaternion::slerp(transform().rotation(), Quaternion::rotationLookingAt(flat), kTurnRate * Time::delta()));
    if (AnimationController* a = animator.get())
        a->setBoolParameter("IsLookingAtPlayer", true);
}

void PluviaAudio::describe(Schema<PluviaAudio>& s) {
    s.field("Pluvia", &PluviaAudio::Pluvia).required().field("Sub", &PluviaAudio::Sub).required();
    s.op("Start", &PluviaAudio::Start);
    s.help("1 s after the start plays Pluvia and shows Sub for 3 s; Start runs it again.");
}

void PluviaAudio::start() {
    Start();
}

void PluviaAudio::Start() {
    startSequence(Sting());
}

Routine PluviaAudio::Sting() {
    co_await seconds(1);
    // The sound is not waited for: Sub goes off 4 seconds after the sequence began, however long
    // the sound plays.
    Pluvia->play();
    Sub->setActive(true);
    co_await seconds(3);
    Sub->setActive(false);
}

void pluviaenemt::describe(Schema<pluviaenemt>& s) {
    s.help("A marker with no members.");
}
void EnemyPatrol::describe(Schema<EnemyPatrol>& s) {
    s.help("A marker with no members.");
}
