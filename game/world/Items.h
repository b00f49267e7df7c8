#pragma once
// Things the player looks at and uses with E (boxes, messages, keys that unlock boxes), and
// items that stick to a launched rope hand.
#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/ui/Graphics.h"
#include "game/Game.h"
#include "game/tethrix/GrabHands.h"

enum class ItemType : int32_t { Box = 0, Test = 1, Message = 2, Key = 3, gun = 4, patron = 5 };
TX_ENUM_NAMES(ItemType, "Box", "Test", "Message", "Key", "gun", "patron");

/// Something to use with E (tag "Item"): a box opens and shuts, a message shows its text while
/// in view, a key turns its target into a box that can be opened and is used up.
class Item : public Behaviour {
public:
    ItemType type = ItemType::Box;
    Ref<Text> message;
    std::string messageText;
    Ref<SceneObject> obj;

    static void describe(Schema<Item>& s);
    /// Uses the item; called by Interaction.
    void Interaction();

    bool IsOpen() const { return isOpen; }

private:
    bool isOpen = false;
};

/// On the player's view: an item within 2 units in front shows `indicator`, and E uses it.
class Interaction : public Behaviour {
public:
    Ref<Text> indicator;
    Ref<Text> messageText;

    static void describe(Schema<Interaction>& s);
    void update() override;

private:
    uint64_t m_warnedAbout = 0;  // the last tagged collider found without an Item
};

/// An item that sticks to a rope hand touching it and drops when the hand lets go.
class TakeItem : public Behaviour {
public:
    static void describe(Schema<TakeItem>& s);
    void update() override;
    void triggerEntered(Collider& other) override;

    GrabHands* Hand() const { return hand.get(); }

private:
    Ref<GrabHands> hand;
    bool m_held = false;
};
