#pragma once
// The doors level designers place on a door or on a trigger volume beside it. They differ in
// what opens them (the player walking in, any collider, E inside a volume, looking at the door
// and pressing the door button) and in how the door moves (an animation state, a bool of its
// animation controller, a smooth turn per frame or per physics step, an instant turn).
// None of them knows about the others.
#include "engine/animation/AnimationController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphics.h"
#include "game/Game.h"

// ---- animated doors toggled by name ---------------------------------------------------------

/// What Door and Door1 share: each toggle plays the "Open" or "Close" state of the door's own
/// animation controller.
class AnimatedDoor : public Behaviour {
public:
    void created() override;
    void ToggleDoor();
    bool IsOpen() const { return isOpen; }

protected:
    AnimatedDoor() = default;
    template <class T>
    static void describeToggle(Schema<T>& s) {
        s.op("ToggleDoor", static_cast<void (T::*)()>(&AnimatedDoor::ToggleDoor));
    }

private:
    Ref<AnimationController> animator;
    bool isOpen = false;
};

/// A door that swings open or shut each time the player looks at it and presses the door button.
class Door : public AnimatedDoor {
public:
    static void describe(Schema<Door>& s);
};

/// The same door for designers to bind to a button or an event of their own.
class Door1 : public AnimatedDoor {
public:
    static void describe(Schema<Door1>& s);
};

// ---- the look ray and the door button --------------------------------------------------------

/// What DoorRaycast and DoorRaycast1 share: on the player's view, a ray that finds a door
/// (tag "Door"), turns the crosshair red and shows the door button, whose press toggles it.
class DoorLook : public Behaviour {
public:
    int rayLength = 5;
    LayerMask layerMaskInteract;
    /// Added to the ray's layers, despite the name; an unknown name adds layer 31.
    std::string excludelayerName;
    Ref<SceneObject> doorButton;
    Ref<Image> Crosshair;

    void update() override;
    /// Toggles the captured door; nothing before a door was captured.
    void Door();

    ::Door* CurrentDoor() const { return currentDoor.get(); }
    bool LookingAtDoor() const { return lookingAtDoor; }
    bool DoorCaptured() const { return doorCaptured; }

protected:
    DoorLook() = default;
    template <class T>
    static void describeShared(Schema<T>& s) {
        s.field("rayLength", static_cast<int T::*>(&DoorLook::rayLength))
            .field("layerMaskInteract", static_cast<LayerMask T::*>(&DoorLook::layerMaskInteract))
            .field("excludelayerName", static_cast<std::string T::*>(&DoorLook::excludelayerName),
                   "one more layer the ray hits")
            .field("doorButton", static_cast<Ref<SceneObject> T::*>(&DoorLook::doorButton),
                   "shown while a door is in view; bind its click to Door")
            .required()
            .field("Crosshair", static_cast<Ref<Image> T::*>(&DoorLook::Crosshair), "red while a door is in view")
            .required();
        s.op("Door", static_cast<void (T::*)()>(&DoorLook::Door));
    }

private:
    Ref<::Door> currentDoor;
    bool lookingAtDoor = false;
    bool doorCaptured = false;
};

/// On the player's camera: look at a door and press the door button to open or close it.
class DoorRaycast : public DoorLook {
public:
    static void describe(Schema<DoorRaycast>& s);
};

/// The same look ray, for a second view or button.
class DoorRaycast1 : public DoorLook {
public:
    static void describe(Schema<DoorRaycast1>& s);
};

// ---- doors turned by code -------------------------------------------------------------------

/// A door that swings open smoothly once the player walks into its volume, and stays open.
class AbrirPuerta : public Behaviour {
public:
    Ref<SceneObject> puerta;
    float anguloAbierto = 90;
    float velocidadApertura = 5;

    static void describe(Schema<AbrirPuerta>& s);
    void start() override;
    void update() override;
    void triggerEntered(Collider& other) override;

    bool Abriendo() const { return abriendo; }

private:
    bool abriendo = false;
    Quaternion rotacionInicial;
};

/// A door that swings open in the physics step once the player walks into its volume.
class OpenDoorOnCollision : public Behaviour {
public:
    Ref<Transform> door;
    float openAngle = -90;
    float openSpeed = 2;

    static void describe(Schema<OpenDoorOnCollision>& s);
    void physicsUpdate() override;
    void triggerEntered(Collider& other) override;

    bool IsOpening() const { return isOpening; }
    bool IsOpen() const { return isOpen; }

private:
    bool isOpening = false;
    bool isOpen = false;
};

/// A door that snaps open the first time the player walks into its volume.
class Doorbeta : public Behaviour {
public:
    Ref<SceneObject> door;
    float rotationAngle = 90;

    static void describe(Schema<Doorbeta>& s);
    void triggerEntered(Collider& other) override;

    bool IsOpen() const { return isOpen; }

private:
    bool isOpen = false;
};

/// A lab door that slides open while anything is in its volume (player, monster, thrown
/// crate) and shut when something leaves: its parent's "isOpening" bool.
class ballisticsLabDoorScript_qvt : public Behaviour {
public:
    static void describe(Schema<ballisticsLabDoorScript_qvt>& s);
    void start() override;
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;

private:
    Ref<AnimationController> animator;
};

/// A locked door with a prompt: inside its volume E (or a tap on the prompt) latches it, and
/// with the key opens and closes it. It turns to world yaw -90 (open) or 0 (shut), so place it at yaw 0.
class DoorScript : public Behaviour {
public:
    /// The key, shared by every DoorScript door; cleared when a scene loads.
    static inline bool doorKey = false;

    static void describe(Schema<DoorScript>& s);
    void update() override;
    void drawGui() override;
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;
    /// Gives the player the key of every DoorScript door (bind it to a key pickup).
    void GiveKey();

    bool Open() const { return open; }
    bool Close() const { return close; }
    bool InTrigger() const { return inTrigger; }
    /// The prompt shown while inside the volume.
    const char* Prompt() const;

private:
    bool open = false;
    bool close = false;
    bool inTrigger = false;
    bool m_tapped = false;
};
