/*
 * Turns rope hands inside a trigger volume into progress and events. The trigger callbacks only
 * set handInside and fire enter or exit; update does the counting, fires stay and complete, and
 * fills the bar, while physicsUpdate keeps the count in range. The other two classes are meant to
 * be bound to those events: one logs them, the other pulls the player towards its own object
 * during the stay and gives the collider back on exit.
 */
#include "game/tethrix/HandReceivers.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

TX_REGISTER(ActionerHand);
TX_REGISTER(TestComplete);
TX_REGISTER(ForceBodyOnHand);

// ---- ActionerHand ----------------------------------------------------------------------------

void ActionerHand::describe(Schema<ActionerHand>& s) {
    s.field("MaxProgress", &ActionerHand::MaxProgress, "progress needed to complete")
        .field("IncreiseAmount", &ActionerHand::IncreiseAmount, "progress per second while a hand is inside")
        .field("RequireHand", &ActionerHand::RequireHand, "Booth accepts either hand")
        .field("CurrentMount", &ActionerHand::CurrentMount)
        .field("ProgressBar", &ActionerHand::ProgressBar, "a filled image showing the progress")
        .field("m_OnEnter", &ActionerHand::m_OnEnter)
        .field("m_OnStayHand", &ActionerHand::m_OnStayHand, "every frame while the hand stays")
        .field("m_OnExitHand", &ActionerHand::m_OnExitHand)
        .field("m_OnComplete", &ActionerHand::m_OnComplete, "every frame while complete");
    s.help("Hand receiver on a trigger volume: fills while a GrabHands of the required kind stays inside.");
}

bool ActionerHand::Accepts(const Collider& other) const {
    // The GrabHands is looked up on the collider's own scene object. A hand whose own kind is
    // Booth is accepted only by a receiver that requires Booth.
    const GrabHands* h = other.sceneObject().component<GrabHands>();
    return h && (RequireHand == Hands::Booth || h->hand == RequireHand);
}

void ActionerHand::triggerEntered(Collider& other) {
    if (!Accepts(other))
        return;
    m_OnEnter.fire();
    handInside = true;
}

// Any accepted hand leaving empties the receiver, even while another one is still inside.
void ActionerHand::triggerLeft(Collider& other) {
    if (!Accepts(other))
        return;
    m_OnExitHand.fire();
    handInside = false;
}

void ActionerHand::update() {
    if (handInside) {
        m_OnStayHand.fire();
        // With an amount of 2 per second and frames of 0.02 seconds each frame adds 0.04, so a
        // MaxProgress of 1 takes about 25 frames.
        CurrentMount += IncreiseAmount * Time::delta();
        // The clamp in physicsUpdate leaves the count at MaxProgress, which still passes this
        // test, so complete keeps firing until the hand leaves. Listeners must cope with repeated
        // calls.
        if (CurrentMount >= MaxProgress)
            m_OnComplete.fire();
    } else {
        // Progress is lost at once when the hand leaves; it does not drain.
        CurrentMount = 0;
    }
    // The check avoids a division by zero; a receiver with a MaxProgress of 0 shows an empty bar.
    if (ProgressBar)
        ProgressBar->fillAmount = MaxProgress != 0 ? CurrentMount / MaxProgress : 0.0f;
}

void ActionerHand::physicsUpdate() {
    CurrentMount = math::clamp(CurrentMount, 0.0f, MaxProgress);
}

// ---- TestComplete ----------------------------------------------------------------------------

void TestComplete::describe(Schema<TestComplete>& s) {
    s.op("LogComplete", &TestComplete::LogComplete)
        .op("LogEnter", &TestComplete::LogEnter)
        .op("LogExit", &TestComplete::LogExit);
    s.help("Logs hand events; bind its operations to a receiver's events.");
}

void TestComplete::LogComplete() {
    Log::info("<color=red>complete hand progress</color>");
}
void TestComplete::LogEnter() {
    Log::info("<color=red>Hand enter</color>");
}
void TestComplete::LogExit() {
    Log::info("<color=red>Hand exit</color>");
}

// ---- ForceBodyOnHand -------------------------------------------------------------------------

void ForceBodyOnHand::describe(Schema<ForceBodyOnHand>& s) {
    s.field("player", &ForceBodyOnHand::player, "the player's node")
        .required()
        .field("TranslateSpeed", &ForceBodyOnHand::TranslateSpeed, "fraction of the way per second");
    s.op("PullPlayer", &ForceBodyOnHand::PullPlayer).op("ReleasePlayer", &ForceBodyOnHand::ReleasePlayer);
    s.help("Bind PullPlayer to a per-frame event (a receiver's stay) and ReleasePlayer to its exit.");
}

void ForceBodyOnHand::PullPlayer() {
    Vector3 from = player->position();
    Vector3 to = transform().position();
    // Within half a unit the player is no longer moved, and the collider stays as the last pull
    // left it, so it comes back only through ReleasePlayer.
    if (Vector3::distance(from, to) <= 0.5f)
        return;
    // A fraction of the remaining way, capped at 1 so a long frame cannot overshoot. With a speed
    // of 2 and 0.02 seconds it is 0.04: from 10 units away the player moves 0.4.
    float t = math::saturate(TranslateSpeed * Time::delta());
    player->setPosition(from + (to - from) * t);
    // The collider is off during the pull, so it does not catch on what lies between the player
    // and this object.
    if (Collider* c = player->sceneObject().component<Collider>())
        c->setEnabled(false);
}

// Must be bound to the exit of the same receiver that drives PullPlayer, or the player is left
// without a collider after a pull.
void ForceBodyOnHand::ReleasePlayer() {
    if (Collider* c = player->sceneObject().component<Collider>())
        c->setEnabled(true);
}
