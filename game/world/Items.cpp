/*
 * Lets the player use objects in view with E, and lets a rope hand carry objects off. Each frame
 * Interaction casts a short ray from its own transform; when it meets a collider tagged Item, the
 * Item component there does the work, branching on its type. An Item may change another one: a
 * used key rewrites its target's type, which alone decides what the next E does there. TakeItem is
 * independent of both: contact attaches it to the hand, and its own update watches for the
 * release.
 */
#include "game/world/Items.h"

#include "engine/animation/AnimationController.h"
#include "engine/input/Input.h"

TX_REGISTER(Item);
TX_REGISTER(Interaction);
TX_REGISTER(TakeItem);

// ---- Item ---------------------------------------------------------------------------------------

void Item::describe(Schema<Item>& s) {
    // "type" names the component in scene data, so the item's kind is "itemType" there.
    s.field("itemType", &Item::type)
        .field("message", &Item::message, "Message: the text that shows messageText")
        .field("messageText", &Item::messageText)
        .field("obj", &Item::obj, "Key: the item it turns into an openable Box");
    s.op("Interaction", &Item::Interaction);
    // Using a Message or a Key goes straight through message or obj with no test there, so they
    // are demanded here. Box and Test need no reference.
    s.check([](const Item& i) -> std::string {
        if (i.type == ItemType::Message && !i.message)
            return "a Message item needs message (the text that shows it)";
        if (i.type == ItemType::Key && !i.obj)
            return "a Key item needs obj (the item it unlocks)";
        return {};
    });
    s.help(
        "Used with E through Interaction: Box opens and shuts (bools Open and Close of the first animation "
        "controller up from here), Test vanishes, Message shows messageText, Key makes obj a Box and vanishes.");
}

void Item::Interaction() {
    // Each kind is tested afresh, in this order.
    if (type == ItemType::Box) {
        // Flipped before the controller is looked up, so IsOpen changes even when none is found.
        // The first use of a shut box gives Open true and Close false, the second the reverse.
        isOpen = !isOpen;
        AnimationController* animator = sceneObject().componentAbove<AnimationController>();
        if (!animator) {
            logWarning("a Box item needs an AnimationController on its object or a parent");
        } else {
            animator->setBoolParameter("Open", isOpen);
            animator->setBoolParameter("Close", !isOpen);
        }
    }
    if (type == ItemType::Test)
        remove(sceneObject());
    if (type == ItemType::Message)
        message->setText(messageText);
    if (type == ItemType::Key) {
        Item* target = obj->component<Item>();
        if (!target) {
            logWarning(cat("the key's obj '", obj->path(), "' has no Item to unlock"));
            return;  // the key is kept: nothing was unlocked
        }
        // Only the type changes. The target keeps its own isOpen, so one never used as a box is
        // still shut and the next E opens it.
        target->type = ItemType::Box;
        remove(sceneObject());
    }
}

// ---- Interaction --------------------------------------------------------------------------------

void Interaction::describe(Schema<Interaction>& s) {
    s.field("indicator", &Interaction::indicator, "shown while an item is in view")
        .required()
        .field("messageText", &Interaction::messageText, "cleared when no message item is in view")
        .required();
    s.help("On the player's camera: an Item (tag Item) within 2 units shows indicator; E uses it.");
}

void Interaction::update() {
    std::optional<RayHit> hit = Physics::castRay(transform().position(), transform().forward(), 2);
    if (hit && hit->collider->hasTag("Item")) {
        indicator->setEnabled(true);
        // Held as a Ref because E may remove the item's own object (Test, Key), and the item is
        // tested again after that use.
        Ref<Item> item = hit->collider->component<Item>();
        if (!item) {
            // Once per object, not every frame it stays in view.
            if (hit->collider->objectId() != m_warnedAbout) {
                m_warnedAbout = hit->collider->objectId();
                logWarning(cat("'", hit->collider->sceneObject().path(), "' is tagged Item but has no Item component"));
            }
        } else {
            if (Input::pressed("e"))
                item->Interaction();
            // A message stays up only while its item is in view.
            if (item && item->type == ItemType::Message)
                return;
        }
    } else {
        indicator->setEnabled(false);
    }
    // Reached on a miss and for items of other kinds, so a message goes in the first frame its
    // item is out of view.
    messageText->setText("");
}

// ---- TakeItem -----------------------------------------------------------------------------------

void TakeItem::describe(Schema<TakeItem>& s) {
    s.help("On an item with a trigger volume: a rope hand (GrabHands) touching it carries it until it lets go.");
}

void TakeItem::triggerEntered(Collider& other) {
    GrabHands* grab = other.component<GrabHands>();
    if (!grab)
        return;
    transform().setParent(&other.transform(), true);
    hand = grab;
    // Kept apart from hand so that update can tell an item never picked up from one whose hand has
    // vanished: both have an empty hand.
    m_held = true;
}

void TakeItem::update() {
    // A hand whose component went away has let go too.
    if (m_held && (!hand || !hand->Grabbing)) {
        // The item ends up with no parent, whatever it hung under before it was carried.
        transform().setParent(nullptr, true);
        hand.reset();
        m_held = false;
    }
}
