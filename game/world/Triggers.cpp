/*
 * Turns collider callbacks on a trigger volume into scene effects: showing, hiding or removing
 * objects, playing sounds, videos and animations, switching lights and loading scenes. A handler
 * typically filters the collider by tag or by object identity, checks its own once-only or
 * counting state, then acts on references set in the scene. The static describe functions bind
 * those references to field names and help texts, while start or created prepares what the first
 * callback relies on, such as a cached audio source or a video hidden beforehand. Two small bases
 * hold a handler in common and leave the effect or the scene name to a virtual function. State
 * lives in the single behaviour, and delayed effects go through a later call, a sequence or a
 * timed removal.
 */
#include "game/world/Triggers.h"

#include "engine/scene/SceneManager.h"

// WhilePlayerInside and LoadOnObjectEnter have no line in this list because they are abstract;
// only the classes built on them can be placed on an object.
TX_REGISTER(Activate1);
TX_REGISTER(PlayerEnterEvent);
TX_REGISTER(triggerplayerxd);
TX_REGISTER(ScreamerActive);
TX_REGISTER(ScreamerDestroy);
TX_REGISTER(TriggerDesactivarObjeto);
TX_REGISTER(ATMScript);
TX_REGISTER(DUCS);
TX_REGISTER(SCRIPY);
TX_REGISTER(NewBehaviourScript1);
TX_REGISTER(VideoTrigger);
TX_REGISTER(destroyatoy);
TX_REGISTER(ColliderDetection);
TX_REGISTER(Casset1);
TX_REGISTER(Tiggeanim);
TX_REGISTER(FirstTriggerSound);
TX_REGISTER(SoundTrigger);
TX_REGISTER(TriggerSoundManager);
TX_REGISTER(UniversalTrigger);
TX_REGISTER(TriggerAnimation);
// Differs from TriggerAnimation above only in letter case, yet it is a separate behaviour with
// other fields: this one plays a clip through an AnimationPlayer, the other a state of an
// AnimationController.
TX_REGISTER(triggeranimation);
TX_REGISTER(TriggerLightController);

namespace {
// Judges one collider by the tag of its object and remembers nothing, so handlers that must act
// once per visit or per scene keep a flag of their own.
bool isPlayer(const Collider& c) {
    return c.sceneObject().hasTag("Player");
}
}  // namespace

// ---- object activators ----------------------------------------------------------------------

void Activate1::describe(Schema<Activate1>& s) {
    s.field("objectsToActivate", &Activate1::objectsToActivate, "shown on the player's first entry");
    s.help("On a trigger volume: the player's first entry shows every object of objectsToActivate.");
}

void Activate1::triggerEntered(Collider& other) {
    // The flag is tested along with the tag, so objects without the tag pass through without using
    // up the single activation.
    if (usedUp || !isPlayer(other))
        return;
    for (Ref<SceneObject>& o : objectsToActivate)
        o->setActive(true);
    // Set after the loop whatever the list held: a first entry with an empty objectsToActivate
    // still uses the trigger up.
    usedUp = true;
}

void PlayerEnterEvent::describe(Schema<PlayerEnterEvent>& s) {
    s.field("onPlayerEnter", &PlayerEnterEvent::onPlayerEnter, "called when the player walks in")
        .field("once", &PlayerEnterEvent::once, "only the first entry calls it");
    s.help("On a trigger volume: the player walking in calls the operations bound to onPlayerEnter.");
}

void PlayerEnterEvent::triggerEntered(Collider& other) {
    // usedUp blocks only while once is on. With once off it is still set below but no longer
    // consulted, so UsedUp() then just tells that the player has been in at least once.
    if ((once && usedUp) || !isPlayer(other))
        return;
    // Set before the event fires, so a binding that leads to another entry while it runs finds the
    // flag already up and cannot fire a once-only event twice.
    usedUp = true;
    onPlayerEnter.fire();
}

// Runs again on every physics step with the player inside, so act() in a subclass has to tolerate
// being repeated. Leaving calls nothing here: whatever act() did stays done.
void WhilePlayerInside::triggerStayed(Collider& other) {
    if (isPlayer(other))
        act();
}

void triggerplayerxd::describe(Schema<triggerplayerxd>& s) {
    s.field("monstr", &triggerplayerxd::monstr, "shown while the player is inside")
        .required()
        .field("objetoAparecer", &triggerplayerxd::objetoAparecer, "shown too")
        .required();
    s.help("On a trigger volume: while the player is inside, monstr and objetoAparecer are shown.");
}
// Showing again on each step means that if something else hides either object during the visit,
// the next step brings it back. Both references have to be set, hence required() in the schema.
void triggerplayerxd::act() {
    monstr->setActive(true);
    objetoAparecer->setActive(true);
}

void ScreamerActive::describe(Schema<ScreamerActive>& s) {
    s.field("monstr", &ScreamerActive::monstr, "shown while the player is inside").required();
    s.help("On a trigger volume: while the player is inside, monstr is shown.");
}
void ScreamerActive::act() {
    monstr->setActive(true);
}

void ScreamerDestroy::describe(Schema<ScreamerDestroy>& s) {
    s.field("monstr", &ScreamerDestroy::monstr, "hidden and removed once the player is inside").required();
    s.help("On a trigger volume: the player inside hides monstr and removes it for the rest of the scene.");
}
void ScreamerDestroy::act() {
    // Once removed there is nothing left to hide: later steps do nothing, without a fault line.
    if (!monstr)
        return;
    // Hidden first, so the monster is out of sight regardless of when the removal itself takes
    // effect.
    monstr->setActive(false);
    tx::remove(*monstr);
}

void TriggerDesactivarObjeto::describe(Schema<TriggerDesactivarObjeto>& s) {
    s.field("objetoADesactivar", &TriggerDesactivarObjeto::objetoADesactivar, "hidden").required();
    s.help("On a trigger volume: something tagged ObjetoQueActiva entering hides objetoADesactivar.");
}
// Keeps no flag: if something shows the object again, the next tagged entry hides it again.
void TriggerDesactivarObjeto::triggerEntered(Collider& other) {
    if (other.sceneObject().hasTag("ObjetoQueActiva"))
        objetoADesactivar->setActive(false);
}

void ATMScript::describe(Schema<ATMScript>& s) {
    s.field("card", &ATMScript::card, "hidden").required().field("pass", &ATMScript::pass, "shown").required();
    s.help("On a trigger volume: something tagged Pass entering shows pass and hides card.");
}
void ATMScript::triggerEntered(Collider& other) {
    if (!other.sceneObject().hasTag("Pass"))
        return;
    pass->setActive(true);
    card->setActive(false);
}

void LoadOnObjectEnter::triggerEntered(Collider& other) {
    // Compares addresses, so only that exact object counts, not a child of it or another object
    // with the same tag. An unset objetoDeseado matches nothing. The scene name comes from the
    // subclass through sceneToLoad().
    if (objetoDeseado && &other.sceneObject() == objetoDeseado.get())
        SceneManager::loadScene(sceneToLoad());
}

void DUCS::describe(Schema<DUCS>& s) {
    // The member is declared in the base, so its address has the type of a LoadOnObjectEnter
    // member even when it is meant for DUCS. The cast turns it into a member pointer of DUCS, the
    // class this schema describes.
    s.field("objetoDeseado", static_cast<Ref<SceneObject> DUCS::*>(&LoadOnObjectEnter::objetoDeseado),
            "the object that sets it off")
        .required();
    s.help("On a trigger volume: objetoDeseado entering loads the scene duct.");
}

void SCRIPY::describe(Schema<SCRIPY>& s) {
    // Needs the same cast as in DUCS, for the same inherited member.
    s.field("objetoDeseado", static_cast<Ref<SceneObject> SCRIPY::*>(&LoadOnObjectEnter::objetoDeseado),
            "the object that sets it off")
        .required();
    s.help("On a trigger volume: objetoDeseado entering loads the scene chasis.");
}

void NewBehaviourScript1::describe(Schema<NewBehaviourScript1>& s) {
    s.field("nombreDeEscenaDestino", &NewBehaviourScript1::nombreDeEscenaDestino, "the scene to load").sceneName();
    s.help("On a trigger volume: the player entering loads the scene nombreDeEscenaDestino.");
}
void NewBehaviourScript1::triggerEntered(Collider& other) {
    if (isPlayer(other))
        SceneManager::loadScene(nombreDeEscenaDestino);
}

void VideoTrigger::describe(Schema<VideoTrigger>& s) {
    s.field("videoPlayer", &VideoTrigger::videoPlayer, "started when the player enters").required();
    s.help("On a trigger volume: the player entering starts videoPlayer.");
}
void VideoTrigger::triggerEntered(Collider& other) {
    // No once-only flag here: each time the player enters, Play() is called again.
    if (isPlayer(other))
        videoPlayer->Play();
}

void destroyatoy::describe(Schema<destroyatoy>& s) {
    s.field("objetoAparecer", &destroyatoy::objetoAparecer, "removed after tiempoDestruccion")
        .required()
        .field("screamerObjeto", &destroyatoy::screamerObjeto, "a template copied here afterwards")
        .required()
        .field("tiempoDestruccion", &destroyatoy::tiempoDestruccion, "seconds");
    s.help(
        "On a trigger volume: the player inside removes objetoAparecer after a while and a copy of "
        "screamerObjeto appears here; once.");
}
void destroyatoy::triggerStayed(Collider& other) {
    if (usedUp || !isPlayer(other))
        return;
    // Raised before the sequence starts, because this handler is called again on the next physics
    // step, long before the wait in swap() is over; without it each step would start another swap.
    usedUp = true;
    startSequence(swap());
}
// Suspends for tiempoDestruccion seconds and then finishes the swap; with the default of 3, a
// visit starting at second 10 swaps at about second 13. Walking out does not stop it. The position
// and rotation are read after the wait, so the copy appears where the volume is at that moment.
Routine destroyatoy::swap() {
    co_await seconds(tiempoDestruccion);
    tx::remove(*objetoAparecer);
    spawn(*screamerObjeto, transform().position(), transform().rotation());
}

void ColliderDetection::describe(Schema<ColliderDetection>& s) {
    s.field("audioSource", &ColliderDetection::audioSource, "switched on with the first release")
        .required()
        .field("enemy", &ColliderDetection::enemy, "shown on the player's first entry")
        .required()
        .field("signObject", &ColliderDetection::signObject, "shown while the player is inside")
        .required();
    s.help(
        "On a trigger volume: the player inside shows signObject; the first entry also releases enemy "
        "and switches audioSource on.");
}
void ColliderDetection::triggerEntered(Collider& other) {
    // Logged ahead of the tag test, so the line appears for every collider, not just the player's.
    logInfo("I'm the trigger, someone has enter");
    if (!isPlayer(other))
        return;
    // Comes before the usedUp test because triggerLeft hides the sign on each exit, and later
    // visits must show it again even though the release below happens only once.
    signObject->setActive(true);
    if (usedUp)
        return;
    usedUp = true;
    audioSource->setEnabled(true);
    enemy->setActive(true);
}
void ColliderDetection::triggerLeft(Collider& other) {
    logInfo("I'm the trigger, someone has exit");
    // Undoes only the sign; the enemy and the audio source stay on after the first entry.
    if (isPlayer(other))
        signObject->setActive(false);
}

void Casset1::describe(Schema<Casset1>& s) {
    s.field("videoPlayer", &Casset1::videoPlayer, "the object holding the video")
        .required()
        .field("timeToStop", &Casset1::timeToStop, "seconds it stays before it is removed");
    s.help(
        "On a trigger volume: videoPlayer is hidden until the player enters, then shown for timeToStop seconds "
        "and removed.");
}
void Casset1::start() {
    // Hidden from code, so the object may be left visible in the scene while the level is being
    // edited.
    videoPlayer->setActive(false);
}
void Casset1::triggerEntered(Collider& other) {
    // A later entry finds the video gone: nothing to show.
    if (!isPlayer(other) || !videoPlayer)
        return;
    // videoPlayer is the scene object that holds the video, not a player component: this code only
    // makes it visible and gives no play command.
    videoPlayer->setActive(true);
    // The removal is requested now but with a delay, so no timer is kept here. With timeToStop at
    // 5 the object is due to go five seconds after the entry; the default 0 gives it no such time.
    tx::remove(*videoPlayer, static_cast<float>(timeToStop));
}

void Tiggeanim::describe(Schema<Tiggeanim>& s) {
    s.field("objectToActivate", &Tiggeanim::objectToActivate, "shown for 3 s when playerModel enters")
        .field("playerModel", &Tiggeanim::playerModel, "the object that sets it off")
        .required()
        .field("activationAudioSource", &Tiggeanim::activationAudioSource)
        .field("activateClip", &Tiggeanim::activateClip)
        .field("deactivateClip", &Tiggeanim::deactivateClip);
    // ActivateObject hands the text "DeactivateObject" to callLater, so keep that string, this
    // operation name and the method in step when renaming.
    s.op("ActivateObject", &Tiggeanim::ActivateObject).op("DeactivateObject", &Tiggeanim::DeactivateObject);
    s.help(
        "On a trigger volume: playerModel entering shows objectToActivate with a sound for 3 s; leaving hides "
        "it.");
}
void Tiggeanim::triggerEntered(Collider& other) {
    // The match is by identity: a child of playerModel, or a copy of it, does not count.
    if (!playerModel || &other.sceneObject() != playerModel.get())
        return;
    playerInside = true;
    ActivateObject();
}
void Tiggeanim::triggerLeft(Collider& other) {
    if (!playerModel || &other.sceneObject() != playerModel.get())
        return;
    playerInside = false;
    DeactivateObject();
}
// Each call schedules its own hiding 3 seconds ahead. Enter at second 0, leave at 1 and enter
// again at 2: the object is hidden at 1, shown at 2, and hidden at 3 by the call from the first
// entry; the second entry's call follows at 5.
void Tiggeanim::ActivateObject() {
    if (objectToActivate) {
        objectToActivate->setActive(true);
        playOn(activateClip);
    }
    // Not cancelled by leaving or entering again: every entry schedules its own.
    callLater("DeactivateObject", 3);
}
void Tiggeanim::DeactivateObject() {
    // Reached by leaving, by the delayed call and as an operation. With no object set,
    // ActivateObject still schedules its call, and this test makes that call do nothing.
    if (!objectToActivate)
        return;
    objectToActivate->setActive(false);
    playOn(deactivateClip);
}
// Both clips share one source, so starting one replaces the other as the source's clip. A missing
// source or clip only means silence; the object is still shown or hidden.
void Tiggeanim::playOn(const std::shared_ptr<AudioClip>& clip) {
    if (!activationAudioSource || !clip)
        return;
    activationAudioSource->clip = clip;
    activationAudioSource->play();
}

// ---- sound triggers -------------------------------------------------------------------------

void FirstTriggerSound::describe(Schema<FirstTriggerSound>& s) {
    // Volume is 0 in the header, so the scene has to give it a value for the sound to be heard.
    s.field("Volume", &FirstTriggerSound::Volume)
        .field("SoundToPlay", &FirstTriggerSound::SoundToPlay)
        .required()
        .field("alreadyPlayed", &FirstTriggerSound::alreadyPlayed, "true: it never plays");
    s.needs("AudioSource");
    s.help("On a trigger volume with an AudioSource: the first collider to enter plays SoundToPlay once at Volume.");
}
void FirstTriggerSound::start() {
    audio = component<AudioSource>();
}
// The collider is left unnamed because nothing about it is examined: whatever enters first sets
// the sound off, player or not. alreadyPlayed is also a scene field, so a level can start with the
// sound used up.
void FirstTriggerSound::triggerEntered(Collider&) {
    if (alreadyPlayed)
        return;
    audio->playOnce(SoundToPlay, Volume);
    alreadyPlayed = true;
}

void SoundTrigger::describe(Schema<SoundTrigger>& s) {
    s.field("sound", &SoundTrigger::sound, "played when something tagged Grab enters");
    s.help("On a trigger volume: something tagged Grab entering plays sound on this object's AudioSource.");
}
void SoundTrigger::start() {
    source = component<AudioSource>();
    // Adds a source when the object has none, which is why describe does not list AudioSource as a
    // need, unlike the other two sound triggers.
    if (!source)
        source = sceneObject().attach<AudioSource>();
}
void SoundTrigger::triggerEntered(Collider& other) {
    if (!other.sceneObject().hasTag("Grab"))
        return;
    if (!source || !sound) {
        logWarning("the audio source or the sound is missing: nothing is played");
        return;
    }
    source->clip = sound;
    source->play();
}

void TriggerSoundManager::describe(Schema<TriggerSoundManager>& s) {
    s.field("voiceLines", &TriggerSoundManager::voiceLines, "played one per entry, in turn");
    s.needs("AudioSource");
    s.help("On a trigger volume with an AudioSource: each new entry of the player plays the next voice line.");
}
// Turns off the source's own start so that voice lines are heard on entries only, and does so in
// created rather than start to be ahead of the source's start.
void TriggerSoundManager::created() {
    source = component<AudioSource>();
    if (source)
        source->playOnStart = false;
}
void TriggerSoundManager::triggerEntered(Collider& other) {
    // An empty list has to stop here: below, it would be indexed and its size used as a divisor.
    // playerInside ignores further entries until triggerLeft clears it.
    if (!isPlayer(other) || playerInside || voiceLines.empty())
        return;
    source->clip = voiceLines[static_cast<size_t>(nextLine)];
    source->play();
    playerInside = true;
    // Moves on only after a line was started and wraps at the end: with three lines the entries
    // play 0, 1, 2, then 0 again. nextLine therefore stays a valid index as long as voiceLines
    // does not shrink.
    nextLine = (nextLine + 1) % static_cast<int>(voiceLines.size());
}
void TriggerSoundManager::triggerLeft(Collider& other) {
    if (isPlayer(other))
        playerInside = false;
}

void UniversalTrigger::describe(Schema<UniversalTrigger>& s) {
    s.field("triggerType", &UniversalTrigger::triggerType, "what the player's entry does")
        .field("button", &UniversalTrigger::button, "triggerButton: the image shown")
        .field("myAnim", &UniversalTrigger::myAnim, "triggerAnimation: the controller")
        .field("animationName", &UniversalTrigger::animationName, "triggerAnimation: the state played")
        .field("mySource", &UniversalTrigger::mySource, "triggerSound: the source")
        .field("myClip", &UniversalTrigger::myClip, "triggerSound: the clip played once")
        .field("destroy", &UniversalTrigger::destroy, "remove this object after the first action");
    s.needs("BoxCollider");
    // Looks only at the fields the chosen triggerType uses; an empty string means no complaint.
    // For triggerSound one field is named at a time, mySource first, so with both unset myClip is
    // reported once mySource has been filled in.
    s.check([](const UniversalTrigger& t) -> std::string {
        switch (t.triggerType) {
            case TriggerType::triggerButton:
                return t.button ? "" : "button: triggerButton shows this image, but it is not set";
            case TriggerType::triggerAnimation:
                return t.myAnim ? "" : "myAnim: triggerAnimation plays a state of this controller, but it is not set";
            case TriggerType::triggerSound:
                return t.mySource && t.myClip ? ""
                                              : std::string(t.mySource ? "myClip" : "mySource") +
                                                    ": triggerSound plays myClip on mySource, but it is not set";
        }
        // Reached only when triggerType holds a number outside the three named values; such a
        // value gets no message.
        return "";
    });
    s.help(
        "On a box volume (its BoxCollider is made a trigger at start): the player entering does what triggerType "
        "says, with only that type's fields: triggerButton shows button (hidden again on leaving), "
        "triggerAnimation plays animationName of myAnim, triggerSound plays myClip on mySource; destroy removes "
        "the object after the first entry.");
}
void UniversalTrigger::start() {
    // Overrides whatever the scene set on the box, so a solid box becomes a volume that can be
    // walked into.
    if (BoxCollider* box = component<BoxCollider>())
        box->trigger = true;
    else
        logWarning("no BoxCollider on this object: nothing can enter it");
}
void UniversalTrigger::triggerEntered(Collider& other) {
    if (!isPlayer(other))
        return;
    // A field its type needs but the scene left empty: one line (validate names it too), no crash.
    switch (triggerType) {
        case TriggerType::triggerButton:
            if (button)
                button->setEnabled(true);
            else
                logError("UniversalTrigger: triggerButton with no button set");
            break;
        case TriggerType::triggerAnimation:
            if (myAnim)
                myAnim->play(animationName);
            else
                logError("UniversalTrigger: triggerAnimation with no myAnim set");
            break;
        case TriggerType::triggerSound:
            if (mySource)
                mySource->playOnce(myClip);
            else
                logError("UniversalTrigger: triggerSound with no mySource set");
            break;
    }
    // Comes after the switch, so it applies to each type, even when the branch only logged an
    // error. It removes the whole object, including other behaviours on it.
    if (destroy)
        tx::remove(sceneObject());
}
void UniversalTrigger::triggerLeft(Collider&) {
    if (button)
        button->setEnabled(false);
}

// ---- animation triggers ---------------------------------------------------------------------

void TriggerAnimation::describe(Schema<TriggerAnimation>& s) {
    s.field("anim", &TriggerAnimation::anim, "plays its state NombreDeLaAnimacion").required();
    s.help("On a trigger volume: the player entering plays the state NombreDeLaAnimacion of anim.");
}
void TriggerAnimation::triggerEntered(Collider& other) {
    // The state name is fixed in the code, so the controller in anim must have a state with
    // exactly this name; there is no field to change it.
    if (isPlayer(other))
        anim->play("NombreDeLaAnimacion");
}

void triggeranimation::describe(Schema<triggeranimation>& s) {
    s.field("Obj", &triggeranimation::Obj, "the object whose AnimationPlayer plays")
        .required()
        .field("NameAnimation", &triggeranimation::NameAnimation, "the clip played");
    s.help("On a trigger volume: the player entering plays the clip NameAnimation of Obj's AnimationPlayer.");
}
void triggeranimation::triggerEntered(Collider& other) {
    if (!isPlayer(other))
        return;
    // Looked up at each entry instead of being kept, so an AnimationPlayer added to Obj during
    // play is found as well.
    if (AnimationPlayer* player = Obj->component<AnimationPlayer>())
        player->play(NameAnimation);
    else
        logWarning(cat("'", Obj->path(), "' has no AnimationPlayer: nothing plays"));
}

// ---- light flicker --------------------------------------------------------------------------

void TriggerLightController::describe(Schema<TriggerLightController>& s) {
    s.field("lights", &TriggerLightController::lights, "the room's lights")
        .field("maxLightChanges", &TriggerLightController::maxLightChanges, "flickers at most this often")
        .field("modelToActivate", &TriggerLightController::modelToActivate, "the object that sets it off")
        .required();
    s.op("DeactivateLight", &TriggerLightController::DeactivateLight);
    s.help(
        "On a trigger volume: modelToActivate entering leaves one random light on for a second, then all go "
        "dark.");
}
void TriggerLightController::triggerEntered(Collider& other) {
    // The count is compared before it is raised: with the default of 5, entries see 0 to 4 and
    // flicker, and the sixth sees 5 and is turned away. A limit of 0 allows none.
    if (!modelToActivate || &other.sceneObject() != modelToActivate.get() || lightChanges >= maxLightChanges)
        return;
    // No lights, no flicker: there is nothing to pick from.
    if (lights.empty())
        return;
    // Everything goes off first so that exactly one light is on after the pick, whatever was lit
    // before.
    for (Ref<Light>& l : lights)
        l->setEnabled(false);
    // Relies on the upper bound being left out of the draw: with four lights the index must be 0
    // to 3.
    lights[static_cast<size_t>(Random::between(0, static_cast<int>(lights.size())))]->setEnabled(true);
    callLater("DeactivateLight", 1);
    // Counted only once a flicker has happened, so entries by other objects or with an empty list
    // do not use up the limit.
    ++lightChanges;
}
// Switches off all the lights instead of only the picked one, so it needs no memory of which that
// was. Their state before the flicker is not restored: the room stays dark.
void TriggerLightController::DeactivateLight() {
    for (Ref<Light>& l : lights)
        l->setEnabled(false);
}
