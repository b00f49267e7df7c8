/*
 * Runs small independent props, which share no state with one another. Those driven by a key or
 * the clock poll in update and keep a flag or counter so that an effect happens at the right press
 * or just once. The on-screen button props add a click listener in start and use update for their
 * deadlines. The bound ones expose operations through describe, and several of them fetch a
 * component of their own object in start, which must have run before the operation is called. The
 * two creatures recompute their movement from current positions on every update.
 */
#include "game/world/Props.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"

// Sound has no entry in this list because it is a plain record held by AudioManager, not a
// behaviour.
TX_REGISTER(ZembWatch);
TX_REGISTER(ANIMA);
TX_REGISTER(ObjectController);
TX_REGISTER(MaterialChanger);
TX_REGISTER(ActivarObjetoYSonido);
TX_REGISTER(ObjectAppearAndReset);
TX_REGISTER(ObjectGenerator);
TX_REGISTER(tvnB);
TX_REGISTER(desactivar);
TX_REGISTER(ObjectCustomization);
TX_REGISTER(ActivatorObject);
TX_REGISTER(ButtonAnimation);
TX_REGISTER(ButtonPushController);
TX_REGISTER(EventSound);
TX_REGISTER(AudioManager);
TX_REGISTER(VideoPlayerScript);
TX_REGISTER(PRO);
TX_REGISTER(Escapespa);
TX_REGISTER(potato);

// ---- keys -----------------------------------------------------------------------------------

void ZembWatch::describe(Schema<ZembWatch>& s) {
    s.field("watch", &ZembWatch::watch, "shown and hidden with Tab").required();
    s.help("Tab shows the watch; Tab again puts it away.");
}
// mapUp, not the watch's real state, decides what a press does. It starts false, so the first Tab
// shows the watch; if other code shows or hides the watch, mapUp does not follow.
void ZembWatch::update() {
    if (!Input::pressed("tab"))
        return;
    watch->setActive(!mapUp);
    mapUp = !mapUp;
}

void ANIMA::describe(Schema<ANIMA>& s) {
    s.field("animator", &ANIMA::animator, "gets the trigger Activar on Space").required();
    s.help("Space sets the trigger Activar of animator.");
}
void ANIMA::start() {
    if (!animator)
        logError("El controlador de animación (animator) no está asignado.");
}
void ANIMA::update() {
    if (Input::pressed("space"))
        animator->raiseTrigger("Activar");
}

void ObjectController::describe(Schema<ObjectController>& s) {
    s.field("objetoActivo", &ObjectController::objetoActivo, "hidden at the fifth Space")
        .required()
        .field("objetosNuevos", &ObjectController::objetosNuevos, "shown at the fifth Space, each with the sound")
        .field("sonidoActivacion", &ObjectController::sonidoActivacion);
    s.help("The fifth press of Space hides objetoActivo and shows objetosNuevos, one sound each.");
}
// The AudioSource is optional: update tests it before playing, so without one the objects are
// still swapped, in silence.
void ObjectController::start() {
    source = component<AudioSource>();
    pressCount = 0;
}
void ObjectController::update() {
    if (!Input::pressed("space"))
        return;
    // The count is tested before it is raised, so 4 earlier presses make this the fifth. Counting
    // goes on afterwards, which is why the sixth and later presses do nothing.
    bool fifth = pressCount == 4;
    ++pressCount;
    if (!fifth)
        return;
    objetoActivo->setActive(false);
    // The sound is started inside the loop, so three new objects mean three plays in the same
    // frame.
    for (Ref<SceneObject>& o : objetosNuevos) {
        o->setActive(true);
        if (source && sonidoActivacion)
            source->playOnce(sonidoActivacion);
    }
}

void MaterialChanger::describe(Schema<MaterialChanger>& s) {
    s.field("targetRenderer", &MaterialChanger::targetRenderer, "the renderer whose material changes")
        .field("materials", &MaterialChanger::materials, "cycled in order")
        .field("changeMaterialKey", &MaterialChanger::changeMaterialKey, "the key that changes it");
    s.help("changeMaterialKey gives targetRenderer the next material of materials, round and round.");
}
// Puts the first material on at once, replacing whatever the renderer had. A missing renderer or
// an empty list disables the behaviour, because update uses both without testing them and would
// take a remainder by zero.
void MaterialChanger::start() {
    if (!targetRenderer) {
        logError("No se ha asignado un Renderer al MaterialChanger.");
        setEnabled(false);
        return;
    }
    if (materials.empty()) {
        logError("No se han asignado Materiales al MaterialChanger.");
        setEnabled(false);
        return;
    }
    targetRenderer->setMaterial(materials[static_cast<size_t>(currentIndex)]);
}
void MaterialChanger::update() {
    if (!Input::pressed(changeMaterialKey))
        return;
    // The remainder wraps the index: with 3 materials it goes 0, 1, 2 and back to 0.
    currentIndex = (currentIndex + 1) % static_cast<int>(materials.size());
    targetRenderer->setMaterial(materials[static_cast<size_t>(currentIndex)]);
}

// ---- the clock ------------------------------------------------------------------------------

void ActivarObjetoYSonido::describe(Schema<ActivarObjetoYSonido>& s) {
    s.field("objetoAActivar", &ActivarObjetoYSonido::objetoAActivar, "hidden until the time comes")
        .required()
        .field("audioSource", &ActivarObjetoYSonido::audioSource, "started with it")
        .field("tiempoParaActivar", &ActivarObjetoYSonido::tiempoParaActivar, "seconds since the game started");
    s.help("objetoAActivar appears, with its sound, once the game has run tiempoParaActivar seconds.");
}
void ActivarObjetoYSonido::start() {
    objetoAActivar->setActive(false);
}
// Compares with the game's clock, not with the time since this object started. If the level is
// loaded after tiempoParaActivar has already passed, the object appears at the first update.
// activado keeps the sound from being started again on later frames.
void ActivarObjetoYSonido::update() {
    if (activado || Time::time() < tiempoParaActivar)
        return;
    objetoAActivar->setActive(true);
    if (audioSource)
        audioSource->play();
    activado = true;
}

void ObjectAppearAndReset::describe(Schema<ObjectAppearAndReset>& s) {
    s.field("objectToAppear", &ObjectAppearAndReset::objectToAppear, "shown after appearDelay")
        .required()
        .field("appearDelay", &ObjectAppearAndReset::appearDelay, "seconds");
    s.op("ResetScene", &ObjectAppearAndReset::ResetScene);
    s.help("objectToAppear appears after appearDelay seconds; 3 s later the level starts again.");
}
// Counts its own time from frame deltas, so the delay begins anew when the level is reloaded.
// Nothing here hides objectToAppear beforehand; it has to be inactive in the level for the
// appearance to be seen.
void ObjectAppearAndReset::update() {
    if (appeared)
        return;
    elapsed += Time::delta();
    if (elapsed < appearDelay)
        return;
    objectToAppear->setActive(true);
    // This flag makes the early return above take effect, so the restart is scheduled once. With
    // appearDelay 3 the object shows at about 3 s and the level restarts at about 6 s.
    appeared = true;
    // The string is the operation name given in describe; keep the two the same when renaming.
    callLater("ResetScene", 3);
}
void ObjectAppearAndReset::ResetScene() {
    SceneManager::loadScene(SceneManager::activeSceneBuildIndex());
}

// ---- on-screen buttons ----------------------------------------------------------------------

void ObjectGenerator::describe(Schema<ObjectGenerator>& s) {
    s.field("objectPrefabs", &ObjectGenerator::objectPrefabs, "templates; one is picked at random")
        .field("spawnPoint", &ObjectGenerator::spawnPoint, "where copies appear")
        .required()
        .field("generateButton", &ObjectGenerator::generateButton, "its click generates")
        .required()
        .field("minInterval", &ObjectGenerator::minInterval, "shortest rest [s]")
        .field("maxInterval", &ObjectGenerator::maxInterval, "longest rest [s]");
    s.op("Generate", &ObjectGenerator::Generate);
    s.help("A button that drops a random object of objectPrefabs at spawnPoint, then rests for a random while.");
}
void ObjectGenerator::start() {
    // Held weakly: the button may outlive this behaviour.
    Ref<ObjectGenerator> self(this);
    generateButton->onClick.addListener([self](const Value&) {
        if (self)
            self->Generate();
    });
    // The button begins at rest: the first click has to wait for a random interval too.
    nextAllowedTime = Time::time() + Random::between(minInterval, maxInterval);
}
// Written on every frame, so a value that other code gives to interactable does not last.
void ObjectGenerator::update() {
    generateButton->interactable = Time::time() >= nextAllowedTime;
}
// Does not look at nextAllowedTime itself; the rest is imposed through the button's interactable.
// A call through the bound operation therefore generates at once and starts a new rest.
void ObjectGenerator::Generate() {
    if (objectPrefabs.empty())
        logWarning("objectPrefabs is empty: nothing to generate");
    else {
        // The index relies on the integer form of Random::between leaving out its upper bound:
        // with 3 templates it picks 0, 1 or 2.
        const Ref<SceneObject>& pick =
            objectPrefabs[static_cast<size_t>(Random::between(0, static_cast<int>(objectPrefabs.size())))];
        spawn(*pick, spawnPoint->position(), spawnPoint->rotation());
    }
    // Also reached when the list is empty, so the button rests after a click that generated
    // nothing.
    nextAllowedTime = Time::time() + Random::between(minInterval, maxInterval);
}

void tvnB::describe(Schema<tvnB>& s) {
    s.field("objeto", &tvnB::objeto, "shown for tiempoEspera seconds")
        .required()
        .field("tiempoEspera", &tvnB::tiempoEspera, "seconds")
        .field("botonActivacion", &tvnB::botonActivacion, "its click toggles")
        .required();
    s.op("ToggleObject", &tvnB::ToggleObject);
    s.help("A button that shows objeto for tiempoEspera seconds; clicking again hides it at once.");
}
// Hiding the object here makes it agree with visible, which starts false; show and hide change the
// two together from then on. The listener holds a Ref and tests it, as the button may still be
// clicked after this behaviour is gone.
void tvnB::start() {
    objeto->setActive(false);
    Ref<tvnB> self(this);
    botonActivacion->onClick.addListener([self](const Value&) {
        if (self)
            self->ToggleObject();
    });
}
void tvnB::ToggleObject() {
    if (visible)
        hide();
    else
        show();
}
void tvnB::show() {
    objeto->setActive(true);
    visible = true;
    // The deadline is an absolute time: shown at 12 s with tiempoEspera 5, the object is hidden at
    // the first update from 17 s on. Showing it again after an early hide sets a new deadline, so
    // the old one cannot cut it short.
    hideTime = Time::time() + tiempoEspera;
}
void tvnB::hide() {
    objeto->setActive(false);
    visible = false;
}
// The test of visible keeps a deadline that has passed from hiding the object again on every
// frame.
void tvnB::update() {
    if (visible && Time::time() >= hideTime)
        hide();
}

// ---- bound events ---------------------------------------------------------------------------

void desactivar::describe(Schema<desactivar>& s) {
    s.field("objectToDeactivate", &desactivar::objectToDeactivate).required();
    s.op("DeactivateObject", &desactivar::DeactivateObject);
    s.help("Bind DeactivateObject to hide objectToDeactivate.");
}
void desactivar::DeactivateObject() {
    objectToDeactivate->setActive(false);
}

void ObjectCustomization::describe(Schema<ObjectCustomization>& s) {
    s.field("objectToActivate", &ObjectCustomization::objectToActivate)
        .required()
        .field("objectToDeactivate", &ObjectCustomization::objectToDeactivate)
        .required();
    s.op("ApplyCustomization", &ObjectCustomization::ApplyCustomization);
    s.help("Bind ApplyCustomization to show objectToActivate and hide objectToDeactivate.");
}
// Activation comes first, so if both fields name the same object it ends up hidden.
void ObjectCustomization::ApplyCustomization() {
    objectToActivate->setActive(true);
    objectToDeactivate->setActive(false);
}

void ActivatorObject::describe(Schema<ActivatorObject>& s) {
    s.op("MarkActivated", &ActivatorObject::MarkActivated);
    s.help("Bind MarkActivated to raise this object's flag.");
}
// The flag stays up once raised; no method here lowers it.
void ActivatorObject::MarkActivated() {
    isActivated = true;
}

void ButtonAnimation::describe(Schema<ButtonAnimation>& s) {
    s.op("PlayPress", &ButtonAnimation::PlayPress);
    s.needs("AnimationController");
    s.help("Bind PlayPress to set the trigger ButtonPressed of this object's AnimationController.");
}
void ButtonAnimation::start() {
    animator = component<AnimationController>();
}
// Uses the controller fetched in start, so it must not be called before start has run.
void ButtonAnimation::PlayPress() {
    animator->raiseTrigger("ButtonPressed");
}

void ButtonPushController::describe(Schema<ButtonPushController>& s) {
    s.field("pushForce", &ButtonPushController::pushForce);
    s.op("StartPush", &ButtonPushController::StartPush).op("StopPush", &ButtonPushController::StopPush);
    s.needs("RigidBody");
    s.help("Between StartPush and StopPush this body is pushed with pushForce the way it faced at StartPush.");
}
void ButtonPushController::start() {
    body = component<RigidBody>();
}
// The direction is stored now and not read again during the push, so a body that turns while being
// pushed keeps going the old way. A second StartPush without a StopPush aims the push anew.
void ButtonPushController::StartPush() {
    pushDirection = transform().forward();
    isPushing = true;
}
// Ends the force but leaves the body's velocity alone, so the body may go on moving.
void ButtonPushController::StopPush() {
    isPushing = false;
}
void ButtonPushController::update() {
    if (isPushing)
        body->addForce(pushDirection * pushForce, ForceMode::Continuous);
}

void EventSound::describe(Schema<EventSound>& s) {
    s.field("myClip", &EventSound::myClip).required();
    s.op("PlayEventSound", &EventSound::PlayEventSound);
    s.needs("AudioSource");
    s.help("Bind PlayEventSound to play myClip once on this object's AudioSource.");
}
void EventSound::start() {
    source = component<AudioSource>();
}
// Needs the source that start fetches, and myClip must be set.
void EventSound::PlayEventSound() {
    source->playOnce(myClip, 1);
}

// source is left out of the schema because AudioManager::created fills it in.
void Sound::describe(Schema<Sound>& s) {
    s.field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("volume", &Sound::volume)
        .field("pitch", &Sound::pitch);
}

void AudioManager::describe(Schema<AudioManager>& s) {
    s.field("sounds", &AudioManager::sounds, "named sounds, each on a source of its own");
    s.op("Play", &AudioManager::Play);
    s.help("Play(name) starts the sound of that name; a name with no sound plays nothing.");
}
// Gives each record a source of its own, so that volume and pitch can differ from sound to sound.
// A record's volume and pitch default to 0, so they must be set for the sound to be heard.
void AudioManager::created() {
    // The loop goes by reference because the new source is stored in the record; with a copy, Play
    // would find no source.
    for (Sound& record : sounds) {
        AudioSource* source = sceneObject().attach<AudioSource>();
        // Keeps the new source from sounding by itself before Play asks for it.
        source->playOnStart = false;
        source->clip = record.clip;
        source->volume = record.volume;
        source->pitch = record.pitch;
        record.source = source;
    }
}
// Searches in list order and stops at the first match, so a second record with the same name is
// never played. The comparison is exact, including upper and lower case.
void AudioManager::Play(std::string name) {
    for (Sound& record : sounds)
        if (record.name == name) {
            record.source->play();
            return;
        }
}

void VideoPlayerScript::describe(Schema<VideoPlayerScript>& s) {
    s.field("videoPlayer", &VideoPlayerScript::videoPlayer, "plays the shipped video").required();
    s.help("Plays video.mp4 of the read-only data folder on videoPlayer and removes this object when it ends.");
}
// The listener is added before Play, so the end of the video cannot be missed. It holds a Ref to
// the scene object and tests it, since the object may have been removed while the video was
// running.
void VideoPlayerScript::start() {
    Ref<SceneObject> self(sceneObject());
    videoPlayer->finished.addListener([self](const Value&) {
        if (self)
            remove(*self);
    });
    videoPlayer->file = Application::readOnlyDataPath() + "/video.mp4";
    videoPlayer->Play();
}

// ---- creatures ------------------------------------------------------------------------------

void PRO::describe(Schema<PRO>& s) {
    s.field("target", &PRO::target, "followed")
        .required()
        .field("movementSpeed", &PRO::movementSpeed, "units per second")
        .field("minDistance", &PRO::minDistance, "stops this close");
    s.help("Walks after target on the ground plane, turning towards it, and stops minDistance short of it.");
}
// Leaves the height out, so the follower keeps its own y and a target straight above counts as
// reached. Within minDistance it returns before the turn as well, and so stops facing the target.
void PRO::update() {
    Vector3 h = target->position() - transform().position();
    h.y = 0;
    float length = h.length();
    if (length <= minDistance)
        return;
    // Avoids dividing by a length near zero, which can get this far when minDistance is 0 or less.
    Vector3 direction = length > 0.00001f ? h / length : Vector3::zero;
    float dt = Time::delta();
    // For an offset of (6, 5, 8), h is (6, 0, 8) with length 10 and the direction is (0.6, 0,
    // 0.8); at speed 5 and a frame of 0.02 s the step is 0.1 units. The step is not clipped, so
    // the last one may end slightly inside minDistance.
    transform().setPosition(transform().position() + direction * movementSpeed * dt);
    // Turns by a share of the remaining angle, not at a fixed rate: a frame of 0.02 s gives a
    // factor of 0.2.
    transform().setRotation(Quaternion::lerp(transform().rotation(), Quaternion::rotationLookingAt(h), dt * 10));
}

void Escapespa::describe(Schema<Escapespa>& s) {
    s.field("player", &Escapespa::player, "what it runs from")
        .required()
        .field("minDistance", &Escapespa::minDistance, "how far each flight aims")
        .field("runSpeed", &Escapespa::runSpeed, "units per second");
    s.help("A creature that runs from the player once it sees the player within 10 units.");
}
// Casts against all layers and accepts the hit only if it carries the tag Player, so a wall in
// between hides the player. A line that hits nothing counts as not seen.
bool Escapespa::seesPlayer() const {
    std::optional<RayHit> hit = Physics::castLine(transform().position(), player->position(), LayerMask::all());
    return hit && hit->collider->sceneObject().hasTag("Player");
}
void Escapespa::update() {
    Vector3 own = transform().position();
    Vector3 p = player->position();
    // The distance is tested first, so the line is cast only when the player is within
    // detectionRange.
    if (Vector3::distance(own, p) < detectionRange && seesPlayer()) {
        Vector3 d = own - p;
        float length = d.length();
        // If both stand on the same spot there is no direction to flee in; the zero vector makes
        // the goal the current position, and the creature stays put.
        d = length > 0.00001f ? d / length : Vector3::zero;
        // The goal is worked out again on every update from the current position, so minDistance
        // is not a total distance to cover. With runSpeed 3.5 and a frame of 0.02 s the step is
        // 0.07 units towards a goal 5 units away. Height is kept in the direction, so a player
        // above or below also drives the creature down or up.
        Vector3 goal = own + d * minDistance;
        transform().setPosition(Vector3::stepTowards(own, goal, runSpeed * Time::delta()));
        isFleeing = true;
    } else if (isFleeing) {
        isFleeing = false;
    }
}

// ---- textures -------------------------------------------------------------------------------

void potato::describe(Schema<potato>& s) {
    s.field("targetResolution", &potato::targetResolution, "pixels per side");
    s.help(
        "At start, every main texture of the materials under this object becomes targetResolution squared, "
        "for every user of those materials.");
}
// Replaces textures on the shared materials themselves, not on copies. A texture that is not
// square becomes square too: 1024 by 256 turns into 512 by 512 with the default setting.
void potato::start() {
    if (targetResolution < 1) {
        logWarning("targetResolution below 1: textures are left as they are");
        return;
    }
    for (Renderer* r : sceneObject().componentsBelow<Renderer>(true))
        for (const std::shared_ptr<Material>& m : r->sharedMaterials) {
            if (!m)
                continue;
            auto texture = std::dynamic_pointer_cast<Texture>(m->baseTexture());
            // The size test also covers a material used by several renderers: after the first
            // visit its texture already has the target size and is skipped. The cast gives null
            // for a missing base texture or one of another type, and such a material is left
            // alone.
            if (!texture || (texture->width() == targetResolution && texture->height() == targetResolution))
                continue;
            // Works on a copy, so the original texture keeps its size. Two materials that share
            // one texture get a copy each.
            std::shared_ptr<Texture> smaller = texture->scaledCopy(targetResolution, targetResolution);
            smaller->apply();
            m->setBaseTexture(smaller);
        }
}
