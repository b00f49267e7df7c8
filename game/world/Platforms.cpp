/*
 * Moves the player through trigger volumes, a collision, button operations and a timed platform.
 * The platform is a small state machine that update advances with two flags and one timer, while
 * its trigger methods attach and detach the player's transform. The trigger handlers test the tag
 * Player first; those that carry or teleport then climb with playerRootOf, so the whole player
 * moves and not a tagged child. LetsJump depends on update as well, because that is where the jump
 * spent by PushUp is given back.
 */
#include "game/world/Platforms.h"

#include "engine/scene/SceneManager.h"
#include "game/world/PlayerRoot.h"

TX_REGISTER(PlataformaMovil);
TX_REGISTER(JumpPadController);
TX_REGISTER(JumpBoost);
TX_REGISTER(LetsJump);
TX_REGISTER(Chipichipi);
TX_REGISTER(TeleportFromJoyvault);
TX_REGISTER(Teleport);

// ---- PlataformaMovil --------------------------------------------------------------------------

void PlataformaMovil::describe(Schema<PlataformaMovil>& s) {
    s.field("tiempoEnZona", &PlataformaMovil::tiempoEnZona, "seconds of waiting before each ride")
        .field("tiempoArriba", &PlataformaMovil::tiempoArriba, "not used")
        .field("tiempoEsperaEnDestino", &PlataformaMovil::tiempoEsperaEnDestino, "seconds at the control point")
        .field("velocidad", &PlataformaMovil::velocidad, "units per second")
        .field("puntoDeControl", &PlataformaMovil::puntoDeControl, "where the ride goes")
        .required();
    s.help(
        "On a trigger volume that is the platform: waits tiempoEnZona s, rides to puntoDeControl at velocidad, "
        "waits tiempoEsperaEnDestino s, then jumps to start + (start - puntoDeControl), not back to the start, "
        "and rides again from there. The player inside the volume is carried; leaving it lets go.");
}

// Both ends of the ride are copied once, in world space. Moving the control point later does not
// change the route, and a control point parented to the platform does not run ahead of it.
void PlataformaMovil::start() {
    posicionInicial = transform().position();
    if (!puntoDeControl) {
        logError("El punto de control no está asignado en la plataforma.");
        return;
    }
    posicionControl = puntoDeControl->position();
}

// Three states: waiting (moviendo false), riding (moviendo true, enDestino false) and resting at
// the control point (both true). The one timer serves both waits, so it is set to 0 at each change
// of state.
void PlataformaMovil::update() {
    float dt = Time::delta();
    if (!moviendo) {
        temporizador += dt;
        if (temporizador >= tiempoEnZona) {
            moviendo = true;
            temporizador = 0;
        }
    } else if (!enDestino) {
        Vector3 p = Vector3::stepTowards(transform().position(), posicionControl, velocidad * dt);
        transform().setPosition(p);
        // This is a squared distance, so the platform counts as arrived within about 0.00001
        // units.
        if ((p - posicionControl).lengthSquared() < 9.9999994e-11f) {
            enDestino = true;
            temporizador = 0;
        }
    } else {
        temporizador += dt;
        if (temporizador >= tiempoEsperaEnDestino) {
            temporizador = 0;
            // posicionInicial is never updated, so each later cycle starts from this same mirrored
            // point. With the start at x = 0 and the control point at x = 10, the jump goes to 0 +
            // (0 - 10) = -10; the first ride covers 10 units and the later ones 20, which take 20
            // s at velocidad 1.
            transform().setPosition(posicionInicial + (posicionInicial - posicionControl));
            moviendo = false;
            enDestino = false;
        }
    }
}

void PlataformaMovil::triggerEntered(Collider& other) {
    if (other.sceneObject().hasTag("Player"))
        playerRootOf(other.sceneObject()).transform().setParent(&transform());
}

// Undoes the parenting of triggerEntered and has to climb to the same root, since that is the
// transform which was attached. The rider ends up with no parent, whatever parent it had before
// boarding.
void PlataformaMovil::triggerLeft(Collider& other) {
    if (!other.sceneObject().hasTag("Player"))
        return;
    Transform& rider = playerRootOf(other.sceneObject()).transform();
    // Only a rider of this platform is let go; the player may already stand on another.
    if (rider.parent() == &transform())
        rider.setParent(nullptr);
}

// ---- JumpPadController, JumpBoost, LetsJump -----------------------------------------------------

void JumpPadController::describe(Schema<JumpPadController>& s) {
    s.field("jumpForce", &JumpPadController::jumpForce, "units the capsule is moved along the pad's up");
    s.help("On a trigger volume: the player stepping on is moved jumpForce units along the pad's up direction.");
}

// Makes a single displacement rather than setting a speed. The direction is the pad's own up, so a
// tilted pad also moves the player sideways. The mover is looked up on the touching object itself,
// and a tagged object without a CapsuleMover is ignored.
void JumpPadController::triggerEntered(Collider& other) {
    if (!other.sceneObject().hasTag("Player"))
        return;
    if (CapsuleMover* mover = other.sceneObject().component<CapsuleMover>())
        mover->move(transform().up() * jumpForce);
}

void JumpBoost::describe(Schema<JumpBoost>& s) {
    s.help("A bouncy surface: a rigid body that lands on it gets an upward push for one physics step.");
}

// There is no tag check, so any rigid body is pushed, along world up even if the surface is
// tilted. A collision without a body does nothing.
void JumpBoost::collisionBegan(Collision& c) {
    if (RigidBody* body = c.body())
        body->addForce(Vector3::up * 450, ForceMode::Continuous);
}

void LetsJump::describe(Schema<LetsJump>& s) {
    s.field("jumpSpeed", &LetsJump::jumpSpeed, "upward impulse")
        .field("jumpDelay", &LetsJump::jumpDelay, "seconds before the next jump");
    s.op("PushUp", &LetsJump::PushUp);
    s.needs("RigidBody");
    s.help("A jump for a button: PushUp throws this body up, at most once every jumpDelay seconds.");
}

// canJump is false until this runs, so a PushUp that comes earlier returns before it touches the
// unset body.
void LetsJump::start() {
    body = component<RigidBody>();
    canJump = true;
    jumpTimer = jumpDelay;
}

void LetsJump::PushUp() {
    if (!canJump)
        return;
    canJump = false;
    isJumping = true;
    body->addForce(Vector3(0, jumpSpeed, 0), ForceMode::Impulse);
}

// The timer runs down only while a jump is pending; the other branch gives the jump back and
// refills the timer, and it also runs on idle frames. With jumpDelay 2 and frames of 0.5 s, four
// frames bring the timer to 0 and the fifth allows the next jump.
void LetsJump::update() {
    if (isJumping && jumpTimer > 0) {
        jumpTimer -= Time::delta();
    } else {
        canJump = true;
        isJumping = false;
        jumpTimer = jumpDelay;
    }
}

// ---- teleports ------------------------------------------------------------------------------

void Chipichipi::describe(Schema<Chipichipi>& s) {
    s.field("teleportDestination", &Chipichipi::teleportDestination, "where the player appears").required();
    s.help("On a trigger volume: the player walking in is moved to teleportDestination (the view keeps its turn).");
}

void Chipichipi::triggerEntered(Collider& other) {
    if (!other.sceneObject().hasTag("Player"))
        return;
    logInfo("Player entered teleport trigger");
    TeleportPlayer(playerRootOf(other.sceneObject()).transform());
}

// Sets the position only, so the player keeps its rotation.
void Chipichipi::TeleportPlayer(Transform& node) {
    logInfo("Teleporting player");
    node.setPosition(teleportDestination->position());
}

void TeleportFromJoyvault::describe(Schema<TeleportFromJoyvault>& s) {
    s.field("destino", &TeleportFromJoyvault::destino, "where the player appears").required();
    s.op("TeleportPlayer", &TeleportFromJoyvault::TeleportPlayer);
    s.help("Bind TeleportPlayer to a button or an event: it moves the player to destino.");
}

// A bound operation gets no collider to start from, so the player is searched for by tag. A
// missing destination or player is logged and nothing moves.
void TeleportFromJoyvault::TeleportPlayer() {
    if (!destino) {
        logError("No se ha asignado un destino para el teletransporte.");
        return;
    }
    SceneObject* player = findPlayerRoot();
    if (!player) {
        logError("No se pudo encontrar al jugador en la escena.");
        return;
    }
    player->transform().setPosition(destino->position());
}

void Teleport::describe(Schema<Teleport>& s) {
    s.field("sceneIndex", &Teleport::sceneIndex, "build index of the scene to load");
    s.help("On a trigger volume: the player walking in loads the scene of build index sceneIndex.");
}

// Unlike the other teleports this needs no player root: the whole scene is replaced, and the
// touching object serves only for the tag test.
void Teleport::triggerEntered(Collider& other) {
    if (other.sceneObject().hasTag("Player"))
        SceneManager::loadScene(sceneIndex);
}
