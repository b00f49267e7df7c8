#pragma once
// Small props of the device course that answer the device through their own layers and
// volumes: a gate opened by touching its receiver with a powered green hand, and a socket
// that a thrown battery drops into.
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/Game.h"

class Tethrixkit;

/// A receiver: touched with the powered green hand it slides its gate open once, with a
/// sound and a lamp, and stays open.
class ReceiverGate : public Behaviour {
public:
    Ref<Tethrixkit> device;
    Ref<Transform> gate;
    Vector3 openOffset{0, 2.6f, 0};
    float openTime = 1.5f;  // seconds
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> openSound;
    Ref<SceneObject> lamp;

    static void describe(Schema<ReceiverGate>& s);
    void start() override;
    void update() override;
    bool IsOpen() const { return m_opening; }

private:
    bool m_opening = false;
    float m_progress = 0;
    Vector3 m_closed;
};

/// A battery socket: a thrown battery that enters its volume is seated on `seat` for good,
/// its lamp lights and it clunks.
class BatterySocket : public Behaviour {
public:
    LayerMask batteryLayer = LayerMask::none();
    Ref<Transform> seat;
    Ref<SceneObject> lamp;
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> clunk;

    static void describe(Schema<BatterySocket>& s);
    void triggerEntered(Collider& other) override;
    bool Filled() const { return m_filled; }

private:
    bool m_filled = false;
};
