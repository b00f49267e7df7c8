/*
 * Casts a ray ahead of a hand when its button is clicked and hangs the hand on the object it hits.
 * At the start it notes where each hand hung and joins the buttons to grab and release; each frame
 * it draws a hand that is still grabbing back towards its ray origin. A removal watcher moves a
 * hand off an object that is being destroyed. Both sides run through the same four helpers, each
 * with its own Side record.
 */
#include "game/tethrix/Tethrix.h"

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

TX_REGISTER(Tethrix);

void Tethrix::describe(Schema<Tethrix>& s) {
    s.field("grabDistance", &Tethrix::grabDistance, "reach of each hand's ray")
        .field("grabSpeed", &Tethrix::grabSpeed, "fraction of the way per second while grabbing")
        .field("grabbableLayer", &Tethrix::grabbableLayer)
        .field("tethrixHandLeft", &Tethrix::tethrixHandLeft)
        .required()
        .field("tethrixHandRight", &Tethrix::tethrixHandRight)
        .required()
        .field("handLocationLeft", &Tethrix::handLocationLeft, "the left ray starts here")
        .required()
        .field("handLocationRight", &Tethrix::handLocationRight, "the right ray starts here")
        .required()
        .field("buttonLeft", &Tethrix::buttonLeft)
        .field("buttonRight", &Tethrix::buttonRight);
    s.op("GrabLeft", &Tethrix::GrabLeft)
        .op("ReleaseLeft", &Tethrix::ReleaseLeft)
        .op("GrabRight", &Tethrix::GrabRight)
        .op("ReleaseRight", &Tethrix::ReleaseRight);
    s.help(
        "Button hands: each button's click grabs with its hand and then "
        "releases it.");
}

void Tethrix::created() {
    // The callback holds a Ref, which reads empty once this object is gone, so a late call does
    // nothing.
    Ref<Tethrix> self = this;
    world().watchRemovals(*this, [self](SceneObject& dying) {
        if (!self)
            return;
        self->TakeBack(self->left, self->tethrixHandLeft.get(), dying);
        self->TakeBack(self->right, self->tethrixHandRight.get(), dying);
    });
}

void Tethrix::start() {
    auto record = [](Side& side, Transform* hand) {
        if (!hand)
            return;
        side.originalParent = hand->parent();
        side.originalLocalPosition = hand->localPosition();
        side.originalLocalRotation = hand->localRotation();
    };
    record(left, tethrixHandLeft.get());
    record(right, tethrixHandRight.get());
    Ref<Tethrix> self = this;
    // Grab first, then release: one click does both.
    if (buttonLeft) {
        buttonLeft->onClick.addListener([self](const Value&) {
            if (self)
                self->GrabLeft();
        });
        buttonLeft->onClick.addListener([self](const Value&) {
            if (self)
                self->ReleaseLeft();
        });
    }
    if (buttonRight) {
        buttonRight->onClick.addListener([self](const Value&) {
            if (self)
                self->GrabRight();
        });
        buttonRight->onClick.addListener([self](const Value&) {
            if (self)
                self->ReleaseRight();
        });
    }
}

void Tethrix::Grab(Side& side, Transform* hand, Transform* from) {
    if (!hand || !from)
        return;
    // A miss changes nothing: an earlier hold and its recorded parent stay as they are.
    auto hit = Physics::castRay(from->position(), from->forward(), grabDistance, grabbableLayer);
    if (!hit)
        return;
    hand->setParent(&hit->transform());
    hand->setLocalPosition(Vector3::zero);
    side.grabbing = true;
    // Noted after the attach, so this is the touched object itself, and Release leaves the hand
    // hanging there.
    side.recordedParent = hand->parent();
}

void Tethrix::Release(Side& side, Transform* hand) {
    if (!side.grabbing)
        return;
    side.grabbing = false;
    if (hand)
        hand->setParent(side.recordedParent.get());
}

void Tethrix::Follow(Side& side, Transform* hand, Transform* to) {
    if (!side.grabbing || !hand || !to)
        return;
    // The share covered follows the frame time: at grabSpeed 5, a frame of 0.02 s moves the hand a
    // tenth of the remaining way. The clamp to 1 keeps a long frame from overshooting.
    hand->setPosition(Vector3::lerp(hand->position(), to->position(), math::saturate(Time::delta() * grabSpeed)));
}

void Tethrix::TakeBack(Side& side, Transform* hand, SceneObject& dying) {
    // Acts only for a hand somewhere under the dying object; a hand that is itself the one being
    // removed is left alone.
    if (!hand || !hand->isBelow(dying.transform()) || &hand->sceneObject() == &dying)
        return;
    // The new parent must outlive the removal: the recorded one is tried first, then the original,
    // and the hand gets no parent if both are going too.
    Transform* home = side.recordedParent.get();
    if (!home || home == &dying.transform() || home->isBelow(dying.transform()))
        home = side.originalParent.get();
    if (home && (home == &dying.transform() || home->isBelow(dying.transform())))
        home = nullptr;
    hand->setParent(home, false);
    hand->setLocalPosition(side.originalLocalPosition);
    hand->setLocalRotation(side.originalLocalRotation);
    side.grabbing = false;
    side.recordedParent = home;
}

void Tethrix::GrabLeft() {
    Grab(left, tethrixHandLeft.get(), handLocationLeft.get());
}
void Tethrix::ReleaseLeft() {
    Release(left, tethrixHandLeft.get());
}
void Tethrix::GrabRight() {
    Grab(right, tethrixHandRight.get(), handLocationRight.get());
}
void Tethrix::ReleaseRight() {
    Release(right, tethrixHandRight.get());
}

void Tethrix::update() {
    Follow(left, tethrixHandLeft.get(), handLocationLeft.get());
    Follow(right, tethrixHandRight.get(), handLocationRight.get());
}
