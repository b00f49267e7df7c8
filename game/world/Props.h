#pragma once
// Props that react to a key, to the game clock, to an on-screen button or to an event level
// designers bind (a button click, an animation event) rather than to a trigger volume: the
// watch on Tab, delayed and fifth-Space appearances, an object generator with a cool-down, a
// timed toggle, a material cycler, a pushed object, named sounds, a video prop, a follower, a
// fleeing creature and a texture downscaler.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Controls.h"
#include "engine/video/VideoPlayer.h"
#include "game/Game.h"

// ---- keys -----------------------------------------------------------------------------------

/// The player's watch: Tab shows it, Tab again puts it away.
class ZembWatch : public Behaviour {
public:
    Ref<SceneObject> watch;

    static void describe(Schema<ZembWatch>& s);
    void update() override;
    bool MapUp() const { return mapUp; }

private:
    bool mapUp = false;
};

/// Space sets the trigger "Activar" of an animation controller.
class ANIMA : public Behaviour {
public:
    Ref<AnimationController> animator;

    static void describe(Schema<ANIMA>& s);
    void start() override;
    void update() override;
};

/// The fifth press of Space swaps one object for new ones, each with a sound.
class ObjectController : public Behaviour {
public:
    Ref<SceneObject> objetoActivo;
    std::vector<Ref<SceneObject>> objetosNuevos;
    std::shared_ptr<AudioClip> sonidoActivacion;

    static void describe(Schema<ObjectController>& s);
    void start() override;
    void update() override;
    int PressCount() const { return pressCount; }

private:
    Ref<AudioSource> source;
    int pressCount = 0;
};

/// A key that cycles the materials of a renderer.
class MaterialChanger : public Behaviour {
public:
    Ref<Renderer> targetRenderer;
    std::vector<std::shared_ptr<Material>> materials;
    std::string changeMaterialKey = "space";

    static void describe(Schema<MaterialChanger>& s);
    void start() override;
    void update() override;
    int CurrentIndex() const { return currentIndex; }

private:
    int currentIndex = 0;
};

// ---- the clock ------------------------------------------------------------------------------

/// An object, and its sound, that appear once the game has run `tiempoParaActivar` seconds.
class ActivarObjetoYSonido : public Behaviour {
public:
    Ref<SceneObject> objetoAActivar;
    Ref<AudioSource> audioSource;
    float tiempoParaActivar = 3;

    static void describe(Schema<ActivarObjetoYSonido>& s);
    void start() override;
    void update() override;
    bool Activado() const { return activado; }

private:
    bool activado = false;
};

/// An object that appears after `appearDelay` seconds; 3 seconds later the level restarts.
class ObjectAppearAndReset : public Behaviour {
public:
    Ref<SceneObject> objectToAppear;
    float appearDelay = 3;

    static void describe(Schema<ObjectAppearAndReset>& s);
    void update() override;
    void ResetScene();
    bool Appeared() const { return appeared; }

private:
    float elapsed = 0;
    bool appeared = false;
};

// ---- on-screen buttons ----------------------------------------------------------------------

/// A button that drops a random object at a spawn point, then rests for a random while.
class ObjectGenerator : public Behaviour {
public:
    std::vector<Ref<SceneObject>> objectPrefabs;  // templates
    Ref<Transform> spawnPoint;
    Ref<Button> generateButton;
    float minInterval = 1;
    float maxInterval = 5;

    static void describe(Schema<ObjectGenerator>& s);
    void start() override;
    void update() override;
    void Generate();
    float NextAllowedTime() const { return nextAllowedTime; }

private:
    float nextAllowedTime = 0;
};

/// A button that shows an object for `tiempoEspera` seconds; a second click hides it early.
class tvnB : public Behaviour {
public:
    Ref<SceneObject> objeto;
    float tiempoEspera = 5;
    Ref<Button> botonActivacion;

    static void describe(Schema<tvnB>& s);
    void start() override;
    void update() override;
    void ToggleObject();
    bool Visible() const { return visible; }

private:
    void show();
    void hide();
    bool visible = false;
    float hideTime = 0;
};

// ---- bound events ---------------------------------------------------------------------------

/// DeactivateObject hides an object.
class desactivar : public Behaviour {
public:
    Ref<SceneObject> objectToDeactivate;
    static void describe(Schema<desactivar>& s);
    void DeactivateObject();
};

/// ApplyCustomization shows one object and hides another.
class ObjectCustomization : public Behaviour {
public:
    Ref<SceneObject> objectToActivate;
    Ref<SceneObject> objectToDeactivate;
    static void describe(Schema<ObjectCustomization>& s);
    void ApplyCustomization();
};

/// MarkActivated raises a flag (nothing reads it).
class ActivatorObject : public Behaviour {
public:
    static void describe(Schema<ActivatorObject>& s);
    void MarkActivated();
    bool IsActivated() const { return isActivated; }

private:
    bool isActivated = false;
};

/// PlayPress sets the trigger "ButtonPressed" of this object's animation controller.
class ButtonAnimation : public Behaviour {
public:
    static void describe(Schema<ButtonAnimation>& s);
    void start() override;
    void PlayPress();

private:
    Ref<AnimationController> animator;
};

/// Between StartPush and StopPush this body is pushed along the way it faced at the start.
class ButtonPushController : public Behaviour {
public:
    float pushForce = 10;
    static void describe(Schema<ButtonPushController>& s);
    void start() override;
    void update() override;
    void StartPush();
    void StopPush();
    bool IsPushing() const { return isPushing; }

private:
    Ref<RigidBody> body;
    bool isPushing = false;
    Vector3 pushDirection;
};

/// PlayEventSound plays a clip once on this object's audio source.
class EventSound : public Behaviour {
public:
    std::shared_ptr<AudioClip> myClip;
    static void describe(Schema<EventSound>& s);
    void start() override;
    void PlayEventSound();

private:
    Ref<AudioSource> source;
};

/// One named sound of an AudioManager.
struct Sound {
    std::string name;
    std::shared_ptr<AudioClip> clip;
    float volume = 0;
    float pitch = 0;
    Ref<AudioSource> source;  // made by the manager

    static void describe(Schema<Sound>& s);
};

/// Sounds by name: Play("door") starts the source of the record named "door".
class AudioManager : public Behaviour {
public:
    std::vector<Sound> sounds;
    static void describe(Schema<AudioManager>& s);
    void created() override;
    void Play(std::string name);
};

/// Plays the shipped video on its player and removes its object when the video ends.
class VideoPlayerScript : public Behaviour {
public:
    Ref<VideoPlayer> videoPlayer;
    static void describe(Schema<VideoPlayerScript>& s);
    void start() override;
};

// ---- creatures ------------------------------------------------------------------------------

/// Walks after a target on the ground plane and stops `minDistance` short of it.
class PRO : public Behaviour {
public:
    Ref<Transform> target;
    float movementSpeed = 5;
    float minDistance = 3;
    static void describe(Schema<PRO>& s);
    void update() override;
};

/// A creature that runs from the player once it sees the player close by.
class Escapespa : public Behaviour {
public:
    Ref<Transform> player;
    float minDistance = 5;
    float runSpeed = 3.5f;
    static void describe(Schema<Escapespa>& s);
    void update() override;
    bool IsFleeing() const { return isFleeing; }

private:
    bool seesPlayer() const;
    float detectionRange = 10;
    bool isFleeing = false;
};

// ---- textures -------------------------------------------------------------------------------

/// At start, shrinks (or grows) the main textures of every material under this object to
/// `targetResolution` squared, for every user of those materials.
class potato : public Behaviour {
public:
    int targetResolution = 512;
    static void describe(Schema<potato>& s);
    void start() override;
};
