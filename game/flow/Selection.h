#pragma once
// Menu pickers and level props: cycling through objects or skins with buttons, switching the
// shown model, and a trigger that scatters random props at spawn points.
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/ui/Controls.h"
#include "game/Game.h"

/// Each click of `boton` hides the current object of `objetos` and shows the next (wrapping).
class SELECTA : public Behaviour {
public:
    std::vector<Ref<SceneObject>> objetos;
    Ref<Button> boton;
    int currentIndex = 0;

    static void describe(Schema<SELECTA>& s);
    void start() override;
    void ShowNext();
};

/// Shows one child of `skinsContainer` at a time; buttons step through them.
class SELECTOR : public Behaviour {
public:
    Ref<Transform> skinsContainer;
    int currentSkin = 0;

    static void describe(Schema<SELECTOR>& s);
    void start() override;
    void ShowSkin(int index);
    void StepSkin(int delta);
};

/// Shows model `index` of `models` in `modelContainer` and hides the others.
class ButtonManager : public Behaviour {
public:
    std::vector<Ref<SceneObject>> models;
    Ref<SceneObject> modelContainer;

    static void describe(Schema<ButtonManager>& s);
    void ShowModel(int index);
};

/// Puts a random prop at every spawn point at start, and again each time something tagged
/// "YourObjectTag" enters its trigger volume, up to `maxIterations` times.
class select : public Behaviour {
public:
    std::vector<Ref<SceneObject>> pillarPrefabs;
    std::vector<Ref<Transform>> spawnPoints;
    int maxIterations = 5;
    int spawnCount = 0;

    static void describe(Schema<select>& s);
    void start() override;
    void triggerEntered(Collider& other) override;

private:
    void spawn();
    bool m_reportedEmpty = false;
};
