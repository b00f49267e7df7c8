/*
 * Lets the player pick things up by touch, in three ways. Collectable and Coins listen on the
 * pickup's own volume, the first filtering by layer and the second by the Player tag. Experience
 * works from the other side: PlayerXP receives the contact, reads the value from the XPObject it
 * met, marks that object as taken and then tells it to hide.
 */
#include "game/world/Pickups.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Trace.h"

TX_REGISTER(Collectable);
TX_REGISTER(Coins);
TX_REGISTER(PlayerXP);
TX_REGISTER(XPObject);

// ---- Collectable --------------------------------------------------------------------------------

void Collectable::describe(Schema<Collectable>& s) {
    s.field("collectedEffect", &Collectable::collectedEffect, "a template copied where it was collected")
        .field("collectedSound", &Collectable::collectedSound)
        .field("newModel", &Collectable::newModel, "shown once collected")
        .field("playerLayer", &Collectable::playerLayer, "the layers that collect it");
    s.help("On a pickup's trigger volume: a collider on playerLayer collects it (effect, sound, hidden).");
}

void Collectable::triggerEntered(Collider& other) {
    if (playerLayer.contains(other.sceneObject().layer()))
        collect();
}

void Collectable::collect() {
    if (Trace::on())
        Trace::note("pickup: '" + sceneObject().path() + "'");
    Vector3 at = transform().position();
    if (collectedEffect)
        spawn(*collectedEffect, at, Quaternion::identity);
    // Played at a point and not through a source on this object, which is hidden right after.
    if (collectedSound)
        AudioSource::playAt(collectedSound, at);
    sceneObject().setActive(false);
    if (newModel)
        newModel->setActive(true);
}

// ---- Coins --------------------------------------------------------------------------------------

void Coins::describe(Schema<Coins>& s) {
    s.field("objetoActivo", &Coins::objetoActivo, "shown when taken")
        .required()
        .field("objetoInactivo", &Coins::objetoInactivo, "hidden when taken")
        .required()
        .field("sonido", &Coins::sonido, "played once where the coin was");
    s.help("On a coin's trigger volume: the player's first touch shows objetoActivo, hides objetoInactivo, chimes.");
}

void Coins::triggerEntered(Collider& other) {
    // This object is not switched off by the code here, so the flag is what keeps a second touch
    // from chiming again.
    if (recogido || !other.hasTag("Player"))
        return;
    recogido = true;
    if (Trace::on())
        Trace::note("pickup: '" + sceneObject().path() + "'");
    objetoActivo->setActive(true);
    objetoInactivo->setActive(false);
    if (sonido)
        AudioSource::playAt(sonido, transform().position());
}

// ---- PlayerXP, XPObject -------------------------------------------------------------------------

void PlayerXP::describe(Schema<PlayerXP>& s) {
    s.field("xpText", &PlayerXP::xpText, "shows XP: n").required();
    s.help("On the player: touching an XPObject adds its xpValue to the counter in xpText.");
}

void PlayerXP::triggerEntered(Collider& other) {
    // Looked up on the collider's own object, so an XPObject placed on a parent of the collider is
    // not found.
    XPObject* xp = other.sceneObject().component<XPObject>();
    if (!xp || xp->isActivated)
        return;
    // With 10 points so far and an xpValue of 5, the text becomes "XP: 15".
    currentXP += xp->xpValue;
    // Counted and taken even without a text to show it, so the points are never counted twice.
    xp->isActivated = true;
    if (xpText)
        xpText->setText("XP: " + std::to_string(currentXP));
    else
        logWarning("xpText is not set: the XP counter is not shown");
    // Hiding comes last, once the value has been added and the object marked as taken.
    xp->Consume();
}

void XPObject::describe(Schema<XPObject>& s) {
    s.field("xpValue", &XPObject::xpValue);
    s.op("Consume", &XPObject::Consume);
    s.help("Experience points on a trigger volume, taken once by the player's PlayerXP.");
}

// Only hides the object. Bound to an event by itself, it adds no points and leaves isActivated as
// it was; PlayerXP does both before calling it.
void XPObject::Consume() {
    sceneObject().setActive(false);
}
