#pragma once
// What moves or carries the player: a platform on a timed cycle that carries whoever stands on
// it, a jump pad, a bounce surface, a jump bound to a button, and three teleports (by a
// volume, by a bound operation, to another scene).
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"

/// A platform that waits, rides to its control point, waits there, then jumps to the start
/// mirrored away from the control point and begins again; the player standing in its volume
/// rides along.
class PlataformaMovil : public Behaviour {
public:
    float tiempoEnZona = 3;
    float tiempoArriba = 6;  // not read by the cycle
    float tiempoEsperaEnDestino = 2;
    float velocidad = 1;
    Ref<Transform> puntoDeControl;

    static void describe(Schema<PlataformaMovil>& s);
    void start() override;
    void update() override;
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;

    bool Moviendo() const { return moviendo; }
    bool EnDestino() const { return enDestino; }

private:
    Vector3 posicionInicial;
    Vector3 posicionControl;
    bool moviendo = false;
    bool enDestino = false;
    float temporizador = 0;
};

/// A pad that throws the player's capsule up by `jumpForce` units when the player steps on.
class JumpPadController : public Behaviour {
public:
    float jumpForce = 10;

    static void describe(Schema<JumpPadController>& s);
    void triggerEntered(Collider& other) override;
};

/// A bouncy surface: a body that lands on it is pushed up for one physics step.
class JumpBoost : public Behaviour {
public:
    static void describe(Schema<JumpBoost>& s);
    void collisionBegan(Collision& c) override;
};

/// A jump for a button: PushUp throws this body up, at most once every `jumpDelay` seconds.
class LetsJump : public Behaviour {
public:
    float jumpSpeed = 3;
    float jumpDelay = 2;

    static void describe(Schema<LetsJump>& s);
    void start() override;
    void update() override;
    void PushUp();

    bool CanJump() const { return canJump; }

private:
    Ref<RigidBody> body;
    bool canJump = false;
    bool isJumping = false;
    float jumpTimer = 0;
};

/// A teleport volume: the player walking in is moved to `teleportDestination`.
class Chipichipi : public Behaviour {
public:
    Ref<Transform> teleportDestination;

    static void describe(Schema<Chipichipi>& s);
    void triggerEntered(Collider& other) override;
    void TeleportPlayer(Transform& node);
};

/// A teleport for a button or an event: TeleportPlayer moves the player to `destino`.
class TeleportFromJoyvault : public Behaviour {
public:
    Ref<Transform> destino;

    static void describe(Schema<TeleportFromJoyvault>& s);
    void TeleportPlayer();
};

/// A volume that takes the player to the scene of build index `sceneIndex`.
class Teleport : public Behaviour {
public:
    int sceneIndex = 0;

    static void describe(Schema<Teleport>& s);
    void triggerEntered(Collider& other) override;
};
