/*
 * Runs a rope hand as a small state machine, once per frame. UsingHand is the request from the
 * control, while usingHand records that the hand is out. While the control is held a camera ray
 * sets ShotPos, the hand eases towards it, and close to it FreezeDontMove pins it there and
 * Grabbing is set. On release DesfreezeHand keeps it from sticking again while it eases back to
 * the rest pose recorded in start. Movement comes before the state changes, so a new aim point
 * takes effect in the next frame.
 */
#include "game/tethrix/GrabHands.h"

#include "game/tethrix/HandsManager.h"

TX_REGISTER(GrabHands);

void GrabHands::describe(Schema<GrabHands>& s) {
    s.field("Cam", &GrabHands::Cam, "origin and direction of the aim ray")
        .field("hand", &GrabHands::hand)
        .field("MaxHandsDistanceShot", &GrabHands::MaxHandsDistanceShot, "length of the aim ray")
        .field("HandCollisionMask", &GrabHands::HandCollisionMask, "what the aim ray can hit")
        .field("ShootSpeed", &GrabHands::ShootSpeed, "fraction of the remaining way per second")
        .field("RetractSpeed", &GrabHands::RetractSpeed, "x 2 pi: fraction of the way back per frame")
        .field("NotAction", &GrabHands::NotAction, "the hand starts by retracting")
        .field("enterPoint", &GrabHands::enterPoint)
        .field("exitPoint", &GrabHands::exitPoint)
        .field("lineRender", &GrabHands::lineRender, "the rope");
    s.help("A rope hand; hand receivers and sticky items look for it on what enters them.");
}

void GrabHands::start() {
    StartPosition = transform().localPosition();
    rotationStart = transform().localRotation();
}

void GrabHands::RetractStep() {
    // The fraction applies to what is left of the way, so the steps shrink near home. A
    // RetractSpeed of 0.02 gives about 0.126 per call; from 0.16 upwards the fraction is capped at
    // 1 and the hand is home in one step.
    float fraction = math::saturate(RetractSpeed * 2 * math::kPi);
    transform().setLocalPosition(Vector3::lerp(transform().localPosition(), StartPosition, fraction));
    transform().setLocalRotation(rotationStart);
}

// The palm goes flat on the surface: the hand's down direction along the surface normal.
void GrabHands::FaceSurface() {
    Transform& t = transform();
    // The turn is multiplied on the left, so it acts in world space on top of the current
    // rotation. Once the palm lies flat it is no turn at all, which lets this run every frame.
    t.setRotation(Quaternion::rotationBetween(-t.up(), hit.normal) * t.rotation());
}

void GrabHands::update() {
    Transform& t = transform();
    if (lineRender && exitPoint && enterPoint) {
        if (lineRender->positionCount() < 2)
            lineRender->setPositionCount(2);
        lineRender->setPosition(0, exitPoint->position());
        lineRender->setPosition(1, enterPoint->position());
    }

    // Measured before the hand moves in this frame and used again in the release branch below.
    float d = Vector3::distance(t.position(), ShotPos);
    if (d <= 0.6f && !DesfreezeHand)
        FreezeDontMove = true;

    if (usingHand) {
        if (FreezeDontMove) {
            FaceSurface();
            t.setPosition(ShotPos);
            Grabbing = true;
        } else {
            // An easing step never quite arrives, which is why 0.6 units counts as reached and the
            // frozen branch then snaps to the point. A ShootSpeed of 5 and a frame of 0.02 seconds
            // cover a tenth of the remaining way.
            t.setPosition(Vector3::lerp(t.position(), ShotPos, math::saturate(ShootSpeed * Time::delta())));
            FaceSurface();
        }
    }

    // Without a manager the rope has no length limit; the hands still fly and come back.
    HandsManager* manager = HandsManager::instance.get();
    if (!manager && !m_warnedNoManager) {
        m_warnedNoManager = true;
        logWarning("GrabHands: no HandsManager in the scene; the rope has no length limit");
    }
    // With a maximum of 10 this starts at a use of 12. The return skips all the state changes
    // below, so the control is not read while the rope is over its limit.
    if (manager && manager->CurrentUse >= manager->MaxRopeMeMetters + 2) {
        if (t.position() != Vector3::zero)
            RetractStep();
        return;
    }
    if (FreezeDontMove) {
        if (!UsingHand) {
            FreezeDontMove = false;
            // The hand is still within 0.6 of ShotPos here; without this flag the check above
            // would freeze it again in the next frame.
            DesfreezeHand = true;
        }
    } else if (NotAction) {
        RetractStep();
        // The control must be let go before this phase ends, so a control held from the start does
        // not fire the hand.
        if (Vector3::distance(t.localPosition(), StartPosition) <= 1 && !UsingHand) {
            NotAction = false;
            Grabbing = false;
        }
    } else if (UsingHand) {
        if (Cam) {
            Transform& c = Cam->transform();
            // Cast again each frame until the hand freezes, so the target follows the camera
            // during the flight.
            if (auto h = Physics::castRay(c.position(), c.forward(), MaxHandsDistanceShot, HandCollisionMask)) {
                hit = *h;
                ShotPos = h->point;
                ShotRot = h->normal;
                DesfreezeHand = false;
            }
        }
        usingHand = true;  // also without a hit: the hand flies to the last aimed point
    } else {
        // Remembers the state before this frame's changes, so the frame that clears usingHand does
        // not retract twice.
        bool wasOut = usingHand;
        if (usingHand)
            RetractStep();
        if (d <= 0.6f) {
            usingHand = false;
            FreezeDontMove = false;
            Grabbing = false;
            DesfreezeHand = true;
        }
        // A released hand keeps coming back until it is home, not one step and then stop.
        if (!wasOut && !usingHand && Vector3::distance(t.localPosition(), StartPosition) > 1e-4f)
            RetractStep();
    }
}
