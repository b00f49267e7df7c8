#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphics.h"
#include "game/Game.h"

/// One choice of the switcher: its name, a line on how to drive it, and the objects it needs
/// (its body and its on-screen controls).
struct ControllerChoice {
    std::string name;
    std::string hint;
    std::vector<Ref<SceneObject>> objects;
    /// Mouse-look controllers want the cursor captured; touch controllers want it free.
    bool lockCursor = false;

    static void describe(Schema<ControllerChoice>& s);
};

/// Keeps exactly one controller's objects switched on; number keys 1 to 9 or bound buttons
/// pick another, and a text shows which one is active.
class ControllerSwitcher : public Behaviour {
public:
    std::vector<ControllerChoice> controllers;
    int current = 0;
    Ref<Text> label;
    /// One per controller, in the same order: the active one is tinted.
    std::vector<Ref<Image>> buttons;
    Color activeColor{1, 0.8f, 0.3f, 0.95f};
    Color idleColor{1, 1, 1, 0.55f};

    static void describe(Schema<ControllerSwitcher>& s);
    void start() override;
    void update() override;

    /// Switches to controller `index` (from 0); an index past the list is refused with a warning.
    void Select(int index);

private:
    void Show();
};
