/*
 * Measures in each frame how far both hands are from their start positions, counts that as rope
 * used and compares it with the limit. Below the limit the controller walks the player and the
 * body is locked; at the limit the controller and its collider go off and the body is drawn to the
 * midpoint between the hands. m_pulling carries the state into the next frame, so the end of a
 * pull can be told from plain walking.
 */
#include "game/tethrix/HandsManager.h"

#include "engine/scene/SceneObject.h"
#include "game/player/FirstPersonController.h"
#include "game/tethrix/GrabHands.h"

TX_REGISTER(HandsManager);

Ref<HandsManager> HandsManager::instance;

void HandsManager::describe(Schema<HandsManager>& s) {
    s.field("MaxRopeMeMetters", &HandsManager::MaxRopeMeMetters, "rope both hands share")
        .field("fillAmount", &HandsManager::fillAmount, "shows the rope used")
        .field("fps", &HandsManager::fps, "the player's controller")
        .required()
        .field("playerBody", &HandsManager::playerBody, "the player's rigid body")
        .required()
        .field("Force", &HandsManager::Force, "pull impulse per frame while the rope is used up")
        .field("Left", &HandsManager::Left)
        .required()
        .field("Right", &HandsManager::Right)
        .required();
    s.help("One per scene: the rope of the two GrabHands, pulling the player when it is used up.");
}

void HandsManager::created() {
    if (!instance)
        instance = this;
}

void HandsManager::SetWalking(bool walking) {
    if (fps) {
        if (Collider* c = fps->sceneObject().component<Collider>())
            c->setEnabled(walking);
        fps->setEnabled(walking);
    }
    if (!playerBody)
        return;
    // Walking: the controller moves a body held still; pulled: the body flies, upright.
    playerBody->constraints = walking ? BodyLock::All : BodyLock::Rotation;
}

void HandsManager::update() {
    float used = 0;
    if (Right)
        used += Vector3::distance(Right->transform().localPosition(), Right->StartPosition);
    if (Left)
        used += Vector3::distance(Left->transform().localPosition(), Left->StartPosition);
    // Hands 31.5 units out each give 63 / 3.14 = 20.05, just past the default limit of 20.
    CurrentUse = used / math::kPi;
    // A limit of 0 cannot be divided by, so the bar shows empty then.
    if (fillAmount)
        fillAmount->fillAmount = std::abs(MaxRopeMeMetters != 0 ? CurrentUse / MaxRopeMeMetters : 0.0f);

    bool wasPulling = m_pulling;
    m_pulling = CurrentUse >= MaxRopeMeMetters;
    if (!m_pulling) {
        // The frozen body keeps the speed the pull left it, and the walker keeps its vertical
        // part: without this the player would sink through the floor for ever.
        if (wasPulling && playerBody)
            playerBody->setVelocity(Vector3::zero);
        SetWalking(true);
        return;
    }
    if (fps && playerBody && Left && Right) {
        Vector3 mid = (Left->transform().position() + Right->transform().position()) * 0.5f;
        Vector3 d = mid - fps->transform().position();
        // A player already at the midpoint gives no direction to normalise, so no impulse is
        // added.
        d = d.length() > 0.00001f ? d.normalized() : Vector3::zero;
        playerBody->addForce(d * Force, ForceMode::Impulse);
    }
    SetWalking(false);
}
