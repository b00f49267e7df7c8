/*
 * Asks SceneManager for another scene in answer to a trigger, a collision, a click, a delay or a
 * button call. The name comes from a field, from the argument of the button's call or from a
 * literal, while SceneSwitcher works with build indices. Tag tests decide which touching objects
 * count. OpenURL and PND_Script hand web addresses to the application instead of loading scenes.
 */
#include "game/flow/SceneChangers.h"

#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

TX_REGISTER(Changeecenedemo);
TX_REGISTER(ChangeLevel);
TX_REGISTER(ChangeLevelOnCollision);
TX_REGISTER(ChangeScene);
TX_REGISTER(cvna);
TX_REGISTER(Menu);
TX_REGISTER(PendrelChangeSceneByNameWithButton);
TX_REGISTER(GoToDaycare);
TX_REGISTER(SceneSwitcher);
TX_REGISTER(LevelReset);
TX_REGISTER(res);
TX_REGISTER(OpenURL);
TX_REGISTER(PND_Script);

namespace {
// A scene named by a button's binding is checked against the build list as the file loads.
std::string sceneArgFault(const Value& arg) {
    // Serves the operations that receive a scene name as an argument; names held in fields are
    // checked through sceneName() in their schema.
    return sceneNameFault(toString(arg));
}
}  // namespace

void Changeecenedemo::describe(Schema<Changeecenedemo>& s) {
    s.field("nombreDeEscenaDestino", &Changeecenedemo::nombreDeEscenaDestino, "the scene to load")
        .required()
        .sceneName();
    s.help("Loads a scene when a collider tagged Player enters this trigger volume.");
}
void Changeecenedemo::triggerEntered(Collider& other) {
    // Objects without the tag pass through the volume with no effect.
    if (other.sceneObject().hasTag("Player"))
        SceneManager::loadScene(nombreDeEscenaDestino);
}

void ChangeLevel::describe(Schema<ChangeLevel>& s) {
    s.field("levelName", &ChangeLevel::levelName, "the scene to load").required().sceneName();
    s.help("Loads a scene when the player collides with this object.");
}
void ChangeLevel::collisionBegan(Collision& c) {
    // Reacts to the start of a physical contact, not to entry into a trigger volume; the tag is
    // read from the other object.
    if (c.sceneObject().hasTag("Player"))
        SceneManager::loadScene(levelName);
}

void ChangeLevelOnCollision::describe(Schema<ChangeLevelOnCollision>& s) {
    s.field("levelName", &ChangeLevelOnCollision::levelName, "the scene to load").required().sceneName();
    s.help("Loads a scene when the player collides with this object.");
}
void ChangeLevelOnCollision::collisionBegan(Collision& c) {
    // Does the same as ChangeLevel but is a separately registered type, so a change to one does
    // not reach the other.
    if (c.sceneObject().hasTag("Player"))
        SceneManager::loadScene(levelName);
}

void ChangeScene::describe(Schema<ChangeScene>& s) {
    // Not marked required, unlike the names in the collision changers, so it may stay empty until
    // something sets it.
    s.field("sceneName", &ChangeScene::sceneName, "the scene to load").sceneName();
    s.op("GoToScene", &ChangeScene::GoToScene);
    s.help("A button's load of sceneName.");
}
void ChangeScene::GoToScene() {
    // The field is read at the moment of the call, so a name changed before the click is the one
    // loaded.
    SceneManager::loadScene(sceneName);
}

void cvna::describe(Schema<cvna>& s) {
    s.field("sceneToLoad", &cvna::sceneToLoad, "the scene to load")
        .required()
        .sceneName()
        .field("waitTime", &cvna::waitTime, "seconds after start");
    // start() schedules the method by this name, so the two strings have to stay equal.
    s.op("ChangeScene", &cvna::ChangeScene);
    s.help("Loads a scene a while after the scene starts.");
}
void cvna::start() {
    // The delay is read once, here; changing waitTime afterwards does not move the load.
    callLater("ChangeScene", waitTime);
}
void cvna::ChangeScene() {
    SceneManager::loadScene(sceneToLoad);
}

void Menu::describe(Schema<Menu>& s) {
    s.op("GoToScene", &Menu::GoToScene).argCheck(sceneArgFault);
    s.help("A button's load of the scene it names.");
}
// The name travels with the call and nothing is stored, so one component can serve several buttons
// with different scenes.
void Menu::GoToScene(std::string sceneName) {
    SceneManager::loadScene(sceneName);
}

void PendrelChangeSceneByNameWithButton::describe(Schema<PendrelChangeSceneByNameWithButton>& s) {
    s.op("GoToScene", &PendrelChangeSceneByNameWithButton::GoToScene).argCheck(sceneArgFault);
    s.help("A button's load of the scene it names.");
}
void PendrelChangeSceneByNameWithButton::GoToScene(std::string sceneName) {
    SceneManager::loadScene(sceneName);
}

void GoToDaycare::describe(Schema<GoToDaycare>& s) {
    s.help("Loads \"Daycare\" when a collider tagged DaycarePass enters this trigger volume.");
}
void GoToDaycare::triggerEntered(Collider& other) {
    // Tag and scene name are both literals, so renaming either in the project needs an edit here
    // too.
    if (other.sceneObject().hasTag("DaycarePass"))
        SceneManager::loadScene("Daycare");
}

void SceneSwitcher::describe(Schema<SceneSwitcher>& s) {
    s.op("NextScene", &SceneSwitcher::NextScene).op("PreviousScene", &SceneSwitcher::PreviousScene);
    s.help("Buttons for the next and previous scene of the build list.");
}
void SceneSwitcher::NextScene() {
    // There is no wrapping: with 5 scenes, index 4 asks for 5, and it is left to the scene manager
    // to turn that down.
    SceneManager::loadScene(SceneManager::activeSceneBuildIndex() + 1);
}
void SceneSwitcher::PreviousScene() {
    // The first scene, index 0, asks for -1 in the same way.
    SceneManager::loadScene(SceneManager::activeSceneBuildIndex() - 1);
}

void LevelReset::describe(Schema<LevelReset>& s) {
    s.help("Reloads the scene when its UI element is clicked.");
}
void LevelReset::pointerClicked(PointerEvent&) {
    // Loading the active scene by its own name starts it afresh.
    SceneManager::loadScene(SceneManager::activeSceneName());
}

void res::describe(Schema<res>& s) {
    s.field("remainingSeconds", &res::remainingSeconds);
    s.help("Loads \"SampleScene\" after a three-second countdown.");
}
void res::start() {
    startSequence(countdown());
}
Routine res::countdown() {
    // Overwrites whatever value the field was given in the scene, so the countdown starts from
    // three regardless.
    remainingSeconds = 3;
    while (true) {
        co_await seconds(1);
        // The wait comes before the subtraction: the field reads 2, 1 and 0 after one, two and
        // three seconds, and the load follows at 0.
        remainingSeconds -= 1;
        if (remainingSeconds <= 0) {
            SceneManager::loadScene("SampleScene");
            // Ends the routine, so the load is requested once and not again every second.
            co_return;
        }
    }
}

void OpenURL::describe(Schema<OpenURL>& s) {
    s.field("URL", &OpenURL::URL, "an http or https address");
    s.op("OpenLink", &OpenURL::OpenLink);
    s.help("A button's web address.");
}
void OpenURL::OpenLink() {
    Application::openLink(URL);
}

void PND_Script::describe(Schema<PND_Script>& s) {
    s.field("pressPlayWindow", &PND_Script::pressPlayWindow, "hidden when the scene starts");
    s.op("OpenAddress", &PND_Script::OpenAddress);
    s.help("Hides its \"press play\" window when the scene starts; opens web addresses for buttons.");
}
void PND_Script::start() {
    // The window reference must be assigned, since it is used without a test.
    pressPlayWindow->setActive(false);
}
void PND_Script::OpenAddress(std::string url) {
    // The address comes from the button's binding and is passed on unchanged.
    Application::openLink(url);
}
