#pragma once
// The backpack device: two hands launched on cables (left and right mouse buttons, or the
// touch buttons), pulls of loose objects and of the player up to handles, and the three
// right-hand kinds (keys 1-3): green power, the purple scanner hand and the flare hand.
//
// Index: HandMove (one hand's flight) - Tethrixkit: launcher fields, hand-kind fields,
// touch buttons, state, operations.
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Rect.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"

class FP_Button;

/// One hand flying to its hit point: the device advances it once a frame after the per-frame
/// steps, so a flight costs no allocation.
struct HandMove {
    Ref<Transform> hand;
    Vector3 target;
    float start = 0;
    long startFrame = 0;
};

/// The Tethrix: fire a hand at a surface and it flies there and holds on; hold the button to
/// pull loose things in or to be pulled up to a handle; press again to take the hand back.
class Tethrixkit : public Behaviour {
public:
    // ---- the launcher
    Ref<AudioSource> audioPlayer;
    std::shared_ptr<AudioClip> handgrab;
    std::shared_ptr<AudioClip> handretract;
    Ref<Transform> leftHand;
    Ref<Transform> rightHand;
    Ref<Transform> ogposleft;
    Ref<Transform> ogposright;
    Ref<Transform> leftHandPlaceholder;
    Ref<Transform> rightHandPlaceholder;
    Ref<Transform> leftRetractParent;
    Ref<Transform> rightRetractParent;
    Ref<LineStrip> leftCableRenderer;
    Ref<LineStrip> rightCableRenderer;
    Ref<Transform> leftCableHolder;
    Ref<Transform> rightCableHolder;
    Ref<RigidBody> rigidbodyObject;
    LayerMask grabbableLayer = LayerMask::none();
    LayerMask purplehandscanner = LayerMask::none();
    LayerMask battery = LayerMask::none();
    LayerMask handleLayer = LayerMask::none();  // "handle" in scenes (the name is taken by the engine)
    LayerMask greenSupply = LayerMask::none();
    LayerMask greenReceiver = LayerMask::none();
    float maxDistance = 5;
    float dragSpeed = 5;
    float delayDrag = 0.4f;
    float upforce = 0.7f;
    float delayBeforeRetract = 0.4f;
    float retractTimer = 0;
    float smoothMoveDuration = 0.36f;

    // ---- the right-hand kinds and their powers
    Ref<SceneObject> GreenHand;
    Ref<SceneObject> PurpleHand;
    Ref<SceneObject> EMPTY;
    Ref<SceneObject> GreenHandParent;
    Ref<SceneObject> PurpleHandParent;
    Ref<LineStrip> GreenLineRenderer;
    Ref<LineStrip> PurpleLineRenderer;
    Ref<LineStrip> EMPTYrenderer;
    float upwardForce = 5;
    Ref<SceneObject> Greenpowereffect;
    Ref<SceneObject> GreenPowerLight;
    Ref<SceneObject> greenhandmeshrenderer;
    std::shared_ptr<Material> GreenGlow;
    std::shared_ptr<Material> normalgreen;
    std::shared_ptr<AudioClip> grabElectricity;
    std::shared_ptr<AudioClip> electricbuzz;
    Ref<SceneObject> FlareProjectile;
    Ref<SceneObject> Barrel;
    float FlareForce = 0.45f;
    float cooldownDuration = 1;
    float flareLifetime = 10;
    std::shared_ptr<AudioClip> flaresound;
    Ref<SceneObject> reloading;
    Ref<TextMesh> textMesh;
    Ref<SceneObject> RightBatteryLocation;
    Ref<SceneObject> LeftBatteryLocation;
    float throwforce = 9;

    // ---- on-screen buttons (touch play); each acts as its mouse button or as the next kind key
    Ref<FP_Button> leftHandButton;
    Ref<FP_Button> rightHandButton;
    Ref<FP_Button> switchHandButton;

    // ---- state (public: the device's other steps, its tests and the overlay read them)
    Ref<SceneObject> leftGrabbedObject;
    Ref<SceneObject> rightGrabbedObject;
    bool leftHandGrabbed = false;
    bool rightHandGrabbed = false;
    bool retractLeftHand = false;
    bool retractRightHand = false;
    bool isDragging = false;
    bool hasbeengrabbed = false;
    bool handleReached = false;
    bool canboost = false;
    bool righthandable = true;
    bool greenhandout = true;
    bool purplehandout = false;
    bool FlareHandOut = false;
    bool HasGreenPower = false;
    float greenpowerTime = 10;
    float flareCooldownTimer = 0;
    float flareammo = 5;
    float reloadTimer = 2.5f;
    bool holdingBattery = false;
    float batterytimer = 0;
    bool canrealesebattery = false;

    static void describe(Schema<Tethrixkit>& s);
    void created() override;
    void start() override;
    void update() override;
    void afterUpdate() override;
    void turnedOff() override;

    void FireHand(Ref<Transform> hand, Ref<SceneObject>& grabbedObject);
    void RetractHand(Ref<Transform> hand, Ref<SceneObject>& grabbedObject, Ref<Transform> parent);
    void DragWithHand(Ref<Transform> hand, Ref<SceneObject> heldObject);
    bool reachesPlayer(const SceneObject& pulled, Vector3 step) const;
    void DrawCable(Ref<Transform> hand, Ref<LineStrip> renderer, Ref<Transform> holder);
    void StartHandMove(Ref<Transform> hand, Vector3 target);
    void ShowFlareAmmo();
    void drawGui() override;
    /// Where the flare count is drawn, in GUI pixels (top left): beside the right-hand button
    /// on touch, in the bottom right corner on keyboard; nothing unless the flare hand is out.
    std::optional<Rect> flareCountRect() const;
    /// Flights still under way (tests and the overlay).
    int handMovesRunning() const { return static_cast<int>(m_moves.size()); }

    /// One button as the device reads it in a frame.
    struct ButtonState {
        bool down = false, held = false, up = false;
    };

private:
    void StepHand(Ref<Transform> hand, Ref<SceneObject>& grabbedObject, Ref<Transform> retractParent,
                  const ButtonState& button, Ref<LineStrip> renderer, Ref<Transform> holder);
    void HandlePull(Ref<Transform> hand, Ref<SceneObject>& heldObject);
    void commonHit(Ref<Transform> hand, Ref<SceneObject>& grabbedObject, const RayHit& hit);
    void batteryHit(Ref<Transform> hand, Ref<SceneObject>& grabbedObject, const RayHit& hit);
    void armRetraction();
    void logLayer(const SceneObject& hit);
    void playSound(const std::shared_ptr<AudioClip>& clip, float volume);
    void greenPowerStep();
    void switchPowerOff();
    void swapStep();
    void setRightKind(int key);
    void flareStep();
    bool stepMove(HandMove& m);
    void takeHandsBackFrom(SceneObject& dying);
    ButtonState readButton(int mouse, const Ref<FP_Button>& touch) const;
    bool isLeft(const Ref<Transform>& hand) const { return hand && hand == leftHand; }
    bool isRight(const Ref<Transform>& hand) const { return hand && hand == rightHand; }

    std::vector<HandMove> m_moves;
    std::string m_line;  // the hit log line, reused
    std::string m_path;  // this object's path, for log lines
    ButtonState m_left, m_right;
    int m_layerHandle = -1, m_layerScanner = -1, m_layerDefault = 0, m_layerSupply = -1, m_layerReceiver = -1;
};
