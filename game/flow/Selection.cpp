/*
 * Shows one item of a set at a time and scatters random props. SELECTA steps through a list on
 * button clicks, SELECTOR through the children of a container, and ButtonManager moves the model
 * with a given index into a container; all three work by switching objects active or inactive. The
 * select class stands apart: it spawns at start and again on tagged trigger entries, until a limit
 * makes it switch its own collider off.
 */
#include "game/flow/Selection.h"

TX_REGISTER(SELECTA);
TX_REGISTER(SELECTOR);
TX_REGISTER(ButtonManager);
TX_REGISTER_AS(class select, select_props);  // "class": a C library function shares the name

// ---- SELECTA ----------------------------------------------------------------------------------

void SELECTA::describe(Schema<SELECTA>& s) {
    s.field("objetos", &SELECTA::objetos, "the objects shown one at a time")
        .field("boton", &SELECTA::boton, "the button that shows the next one")
        .field("currentIndex", &SELECTA::currentIndex);
    s.op("ShowNext", &SELECTA::ShowNext);
    s.help("Each click of boton hides the current object of objetos and shows the next (wrapping).");
}

void SELECTA::start() {
    // The listener holds a Ref and tests it, so a click that comes after this component is gone
    // does nothing.
    Ref<SELECTA> self = this;
    boton->onClick.addListener([self](const Value&) {
        if (self)
            self->ShowNext();
    });
}

void SELECTA::ShowNext() {
    const int n = static_cast<int>(objetos.size());
    if (n == 0)
        return;
    // A designer-set index outside the list hides nothing and the list starts over.
    if (currentIndex >= 0 && currentIndex < n && objetos[static_cast<size_t>(currentIndex)])
        objetos[static_cast<size_t>(currentIndex)]->setActive(false);
    // With 3 objects, 1 goes to 2, 2 wraps to 0, and both -4 and 7 restart at 0.
    currentIndex = currentIndex + 1 >= n || currentIndex < 0 ? 0 : currentIndex + 1;
    objetos[static_cast<size_t>(currentIndex)]->setActive(true);
}

// ---- SELECTOR ---------------------------------------------------------------------------------

void SELECTOR::describe(Schema<SELECTOR>& s) {
    s.field("skinsContainer", &SELECTOR::skinsContainer, "its children are the skins")
        .field("currentSkin", &SELECTOR::currentSkin);
    s.op("ShowSkin", &SELECTOR::ShowSkin).op("StepSkin", &SELECTOR::StepSkin);
    s.help("Shows one child of skinsContainer at a time; buttons step through them.");
}

void SELECTOR::start() {
    // Puts the children in a known state, whichever of them the scene was saved with as active.
    ShowSkin(currentSkin);
}

// Visits every child, so an index outside the range hides them all. It does not store the index:
// StepSkin sets currentSkin before calling.
void SELECTOR::ShowSkin(int index) {
    Transform& box = *skinsContainer;
    for (int i = 0; i < box.childCount(); ++i)
        box.child(i).sceneObject().setActive(i == index);
}

void SELECTOR::StepSkin(int delta) {
    Transform& box = *skinsContainer;
    const int n = box.childCount();
    if (n == 0)
        return;  // nothing to show, and no last child to wrap to
    if (currentSkin >= 0 && currentSkin < n)
        box.child(currentSkin).sceneObject().setActive(false);
    currentSkin += delta;
    // Overshoot goes to the nearest opposite end and is not carried over: with 4 skins, 3 plus 2
    // gives 0, and 1 minus 3 gives 3.
    if (currentSkin < 0)
        currentSkin = n - 1;
    else if (currentSkin >= n)
        currentSkin = 0;
    ShowSkin(currentSkin);
}

// ---- ButtonManager ----------------------------------------------------------------------------

void ButtonManager::describe(Schema<ButtonManager>& s) {
    s.field("models", &ButtonManager::models).field("modelContainer", &ButtonManager::modelContainer);
    s.op("ShowModel", &ButtonManager::ShowModel);
    s.help("Shows model index of models in modelContainer and hides the others.");
}

void ButtonManager::ShowModel(int index) {
    // Hiding comes before the range check, so an index outside the list leaves no model shown.
    for (const Ref<SceneObject>& m : models)
        if (m)
            m->setActive(false);
    if (index < 0 || index >= static_cast<int>(models.size()))
        return;
    SceneObject& model = *models[static_cast<size_t>(index)];
    model.setActive(true);
    // Taken before the move, because the new parent's scale enters into the result afterwards.
    const Vector3 scale = model.transform().worldScale();
    model.transform().setParent(&modelContainer->transform(), true);
    // Keeps its world rotation (setParent does) and its world size.
    const Vector3 parentScale = modelContainer->transform().worldScale();
    // An axis on which the container has scale 0 keeps the model's own value instead of dividing
    // by zero.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    // A model of world size 2 in a container of scale 4 gets local scale 0.5, and 4 x 0.5 is 2
    // again.
    model.transform().setLocalScale(
        {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)});
    // The move kept the world position, so this step is what brings the model to the container's
    // origin.
    model.transform().setLocalPosition(Vector3::zero);
}

// ---- select -----------------------------------------------------------------------------------

void select::describe(Schema<select>& s) {
    s.field("pillarPrefabs", &select::pillarPrefabs, "templates, one picked at random per spawn point")
        .field("spawnPoints", &select::spawnPoints)
        .field("maxIterations", &select::maxIterations, "entries that spawn again")
        .field("spawnCount", &select::spawnCount);
    s.help("Spawns random props at its points at start and when something tagged YourObjectTag enters.");
}

void select::start() {
    spawn();
}

void select::spawn() {
    if (pillarPrefabs.empty()) {
        // Spawning is tried again on each counted entry; the flag keeps the warning to one line.
        if (!m_reportedEmpty)
            logWarning("no pillarPrefabs to spawn from; nothing is spawned");
        m_reportedEmpty = true;
        return;
    }
    for (const Ref<Transform>& point : spawnPoints) {
        if (!point)
            continue;
        // Drawn anew for each point, so one template can appear at several points; an empty slot
        // leaves its point bare this time.
        const Ref<SceneObject>& t =
            pillarPrefabs[static_cast<size_t>(Random::between(0, static_cast<int>(pillarPrefabs.size())))];
        if (t)
            tx::spawn(*t, point->position(), point->rotation());
    }
}

void select::triggerEntered(Collider& other) {
    if (!other.sceneObject().hasTag("YourObjectTag"))
        return;
    ++spawnCount;
    // The spawn at start is not counted. With a limit of 5, entries 1 to 5 spawn, and the sixth
    // only logs and disables the collider.
    if (spawnCount <= maxIterations) {
        spawn();
        return;
    }
    Log::info("Objeto invisible aparecido");
    // With its collider off, this object's trigger takes no further entries.
    if (Collider* own = component<Collider>())
        own->setEnabled(false);
}
