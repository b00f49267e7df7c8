#pragma once
// What unlocks things: a key taken with an on-screen button once within reach, a keycard
// revealed on contact, and a code keypad that opens an animated door.
#include <memory>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphics.h"
#include "game/Game.h"

/// A key lying in the level: the player's reach (tag "Reach") entering its volume shows the
/// pick-up button; pressing it takes the key and shows it in the inventory.
class PickKey : public Behaviour {
public:
    Ref<SceneObject> keyObject;
    Ref<SceneObject> keyInventory;
    Ref<SceneObject> keyButton;
    Ref<SceneObject> keyText;

    static void describe(Schema<PickKey>& s);
    void start() override;
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;
    /// Takes the key; bound to `keyButton`, which is only shown within reach.
    void PickUpKey();

    bool IsReach() const { return isReach; }

private:
    bool isReach = false;
};

/// A keycard: the player touching its volume shows `card` and hides `prize`, on every touch.
class GetCard : public Behaviour {
public:
    Ref<SceneObject> card;
    Ref<SceneObject> prize;

    static void describe(Schema<GetCard>& s);
    void triggerEntered(Collider& other) override;
};

/// A code keypad: digit buttons write into `Ans`, the confirm button checks it. The right code
/// shows "Correct" and opens the door for half a second, then freezes it where it got to.
class Keypad : public Behaviour {
public:
    Ref<Text> Ans;
    Ref<AnimationController> Door;
    std::string keypadCode = "470285";
    // Heard on each digit, on "Correct" and on "Invalid"; none by default.
    std::shared_ptr<AudioClip> digitSound;
    std::shared_ptr<AudioClip> correctSound;
    std::shared_ptr<AudioClip> invalidSound;
    /// The on-screen panel of the keys; unset, the panel that holds `Ans`. It closes a moment
    /// after "Correct" and stays closed; while it is up, the touch controls it covers hide.
    Ref<SceneObject> panel;
    float closeAfterCorrect = 1.0f;

    static void describe(Schema<Keypad>& s);
    void start() override;
    void update() override;
    void turnedOff() override;
    /// Appends the digit to whatever `Ans` shows (also a previous verdict).
    void AddDigit(int d);
    void CheckCode();
    /// Empties `Ans` for a new attempt (bind it to a clear button).
    void ClearCode();

    bool Solved() const { return m_solved; }

private:
    Routine StopDoor();
    void beep(const std::shared_ptr<AudioClip>& clip);
    void uncoverControls();
    bool m_solved = false;
    float m_sinceCorrect = 0;
    std::vector<Ref<SceneObject>> m_covered;  // controls this panel hid, shown again when it goes
};
