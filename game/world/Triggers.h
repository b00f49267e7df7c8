#pragma once
// Trigger volumes level designers script a level with: when the player (or a named object)
// enters, stays in or leaves the volume on the same object, they show or hide objects, release
// a monster, play a sound or a voice line, start an animation, flicker lights, show a video or
// load another scene. Families: object activators, sound triggers, animation triggers and the
// light flicker. Each member holds only references set in the scene; once-only flags last as
// long as the scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphics.h"
#include "engine/video/VideoPlayer.h"
#include "game/Game.h"

// ---- family 1: object activators ------------------------------------------------------------

/// Shows every listed object the first time the player walks in.
class Activate1 : public Behaviour {
public:
    std::vector<Ref<SceneObject>> objectsToActivate;

    static void describe(Schema<Activate1>& s);
    void triggerEntered(Collider& other) override;
    bool UsedUp() const { return usedUp; }

private:
    bool usedUp = false;
};

/// Calls what the scene binds to `onPlayerEnter` when the player walks in (a level's way out
/// that stores the next level as open); once, unless `once` is off.
class PlayerEnterEvent : public Behaviour {
public:
    Event onPlayerEnter;
    bool once = true;

    static void describe(Schema<PlayerEnterEvent>& s);
    void triggerEntered(Collider& other) override;
    bool UsedUp() const { return usedUp; }

private:
    bool usedUp = false;
};

/// What the stay-triggers share: each physics step the player is inside, `act` runs.
class WhilePlayerInside : public Behaviour {
public:
    void triggerStayed(Collider& other) override;

protected:
    WhilePlayerInside() = default;
    virtual void act() = 0;
};

/// A scare: while the player is inside, the monster and a second object are shown.
class triggerplayerxd : public WhilePlayerInside {
public:
    Ref<SceneObject> monstr;
    Ref<SceneObject> objetoAparecer;

    static void describe(Schema<triggerplayerxd>& s);

protected:
    void act() override;
};

/// A scare: while the player is inside, the monster is shown.
class ScreamerActive : public WhilePlayerInside {
public:
    Ref<SceneObject> monstr;

    static void describe(Schema<ScreamerActive>& s);

protected:
    void act() override;
};

/// The end of a scare: the player inside hides the monster and removes it for good.
class ScreamerDestroy : public WhilePlayerInside {
public:
    Ref<SceneObject> monstr;

    static void describe(Schema<ScreamerDestroy>& s);

protected:
    void act() override;
};

/// Hides an object when something tagged "ObjetoQueActiva" enters.
class TriggerDesactivarObjeto : public Behaviour {
public:
    Ref<SceneObject> objetoADesactivar;

    static void describe(Schema<TriggerDesactivarObjeto>& s);
    void triggerEntered(Collider& other) override;
};

/// A cash machine: something tagged "Pass" entering swaps the card for the pass.
class ATMScript : public Behaviour {
public:
    Ref<SceneObject> card;
    Ref<SceneObject> pass;

    static void describe(Schema<ATMScript>& s);
    void triggerEntered(Collider& other) override;
};

/// What the scene changers on a volume share: the wanted object entering loads a scene.
class LoadOnObjectEnter : public Behaviour {
public:
    Ref<SceneObject> objetoDeseado;
    void triggerEntered(Collider& other) override;

protected:
    LoadOnObjectEnter() = default;
    virtual const char* sceneToLoad() const = 0;
};

/// `objetoDeseado` entering loads the scene "duct".
class DUCS : public LoadOnObjectEnter {
public:
    static void describe(Schema<DUCS>& s);

protected:
    const char* sceneToLoad() const override { return "duct"; }
};

/// `objetoDeseado` entering loads the scene "chasis".
class SCRIPY : public LoadOnObjectEnter {
public:
    static void describe(Schema<SCRIPY>& s);

protected:
    const char* sceneToLoad() const override { return "chasis"; }
};

/// The player walking in loads the named scene.
class NewBehaviourScript1 : public Behaviour {
public:
    std::string nombreDeEscenaDestino;

    static void describe(Schema<NewBehaviourScript1>& s);
    void triggerEntered(Collider& other) override;
};

/// The player walking in starts a video.
class VideoTrigger : public Behaviour {
public:
    Ref<VideoPlayer> videoPlayer;

    static void describe(Schema<VideoTrigger>& s);
    void triggerEntered(Collider& other) override;
};

/// The player standing inside makes one object vanish after a while and a scare appear here.
class destroyatoy : public Behaviour {
public:
    Ref<SceneObject> objetoAparecer;
    Ref<SceneObject> screamerObjeto;  // a template
    float tiempoDestruccion = 3;

    static void describe(Schema<destroyatoy>& s);
    void triggerStayed(Collider& other) override;
    bool UsedUp() const { return usedUp; }

private:
    Routine swap();
    bool usedUp = false;
};

/// A sign shown while the player is inside, and a monster with its sound released on the
/// first entry only.
class ColliderDetection : public Behaviour {
public:
    Ref<AudioSource> audioSource;
    Ref<SceneObject> enemy;
    Ref<SceneObject> signObject;

    static void describe(Schema<ColliderDetection>& s);
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;
    bool UsedUp() const { return usedUp; }

private:
    bool usedUp = false;
};

/// A cassette: its video object is hidden until the player walks in, then shown for
/// `timeToStop` seconds and removed.
class Casset1 : public Behaviour {
public:
    Ref<SceneObject> videoPlayer;
    int timeToStop = 0;

    static void describe(Schema<Casset1>& s);
    void start() override;
    void triggerEntered(Collider& other) override;
};

/// The player model walking in shows an object with a sound for 3 seconds; leaving hides it.
class Tiggeanim : public Behaviour {
public:
    Ref<SceneObject> objectToActivate;
    Ref<SceneObject> playerModel;
    Ref<AudioSource> activationAudioSource;
    std::shared_ptr<AudioClip> activateClip;
    std::shared_ptr<AudioClip> deactivateClip;

    static void describe(Schema<Tiggeanim>& s);
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;
    void ActivateObject();
    void DeactivateObject();
    bool PlayerInside() const { return playerInside; }

private:
    void playOn(const std::shared_ptr<AudioClip>& clip);
    bool playerInside = false;
};

// ---- family 2: sound triggers ---------------------------------------------------------------

/// The first collider to walk in plays a sound once.
class FirstTriggerSound : public Behaviour {
public:
    float Volume = 0;
    std::shared_ptr<AudioClip> SoundToPlay;
    bool alreadyPlayed = false;

    static void describe(Schema<FirstTriggerSound>& s);
    void start() override;
    void triggerEntered(Collider& other) override;

private:
    Ref<AudioSource> audio;
};

/// Something grabbable (tag "Grab") entering plays a sound.
class SoundTrigger : public Behaviour {
public:
    std::shared_ptr<AudioClip> sound;

    static void describe(Schema<SoundTrigger>& s);
    void start() override;
    void triggerEntered(Collider& other) override;

private:
    Ref<AudioSource> source;
};

/// Every new entry of the player plays the next voice line, starting over after the last.
class TriggerSoundManager : public Behaviour {
public:
    std::vector<std::shared_ptr<AudioClip>> voiceLines;

    static void describe(Schema<TriggerSoundManager>& s);
    void created() override;
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;
    int NextLine() const { return nextLine; }

private:
    Ref<AudioSource> source;
    bool playerInside = false;
    int nextLine = 0;
};

enum class TriggerType : int32_t { triggerButton = 0, triggerAnimation = 1, triggerSound = 2 };
TX_ENUM_NAMES(TriggerType, "triggerButton", "triggerAnimation", "triggerSound");

/// One volume for three jobs: the player walking in shows a button, plays an animation state
/// or plays a sound; optionally only once.
class UniversalTrigger : public Behaviour {
public:
    TriggerType triggerType = TriggerType::triggerButton;
    Ref<Image> button;
    Ref<AnimationController> myAnim;
    std::string animationName;
    Ref<AudioSource> mySource;
    std::shared_ptr<AudioClip> myClip;
    bool destroy = false;

    static void describe(Schema<UniversalTrigger>& s);
    void start() override;
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;
};

// ---- family 3: animation triggers -------------------------------------------------------------

/// The player walking in plays the state "NombreDeLaAnimacion".
class TriggerAnimation : public Behaviour {
public:
    Ref<AnimationController> anim;

    static void describe(Schema<TriggerAnimation>& s);
    void triggerEntered(Collider& other) override;
};

/// The player walking in plays a clip of an object's animation player.
class triggeranimation : public Behaviour {
public:
    Ref<SceneObject> Obj;
    std::string NameAnimation;

    static void describe(Schema<triggeranimation>& s);
    void triggerEntered(Collider& other) override;
};

// ---- family 4: light flicker ----------------------------------------------------------------

/// A room's lights flicker when a chosen object walks in: one random light for a second, then
/// dark. At most `maxLightChanges` times.
class TriggerLightController : public Behaviour {
public:
    std::vector<Ref<Light>> lights;
    int maxLightChanges = 5;
    Ref<SceneObject> modelToActivate;

    static void describe(Schema<TriggerLightController>& s);
    void triggerEntered(Collider& other) override;
    void DeactivateLight();
    int LightChanges() const { return lightChanges; }

private:
    int lightChanges = 0;
};
