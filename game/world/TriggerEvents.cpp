#include "game/world/TriggerEvents.h"

#include <algorithm>

#include "engine/core/Project.h"

TX_REGISTER(TriggerEvents);

void TriggerEvents::describe(Schema<TriggerEvents>& s) {
    s.field("onEnter", &TriggerEvents::onEnter, "called when a visitor comes in")
        .field("onStay", &TriggerEvents::onStay, "called each physics step a visitor is inside")
        .field("onLeave", &TriggerEvents::onLeave, "called when the last visitor goes out")
        .field("tag", &TriggerEvents::tag, "only colliders with this tag count; empty: any")
        .field("only", &TriggerEvents::only, "when set, only this object and its children count")
        .field("once", &TriggerEvents::once, "only the first visit calls anything");
    // A mistyped tag would leave the volume silent for good: say so when the level is checked.
    s.check([](const TriggerEvents& t) -> std::string {
        const std::vector<std::string>& tags = Project::settings().tags;
        if (t.tag.empty() || std::find(tags.begin(), tags.end(), t.tag) != tags.end())
            return "";
        return "tag: no tag \"" + t.tag + "\" in project.json, so nothing would set this volume off";
    });
    s.help(
        "On a trigger volume: a visitor (with the tag, and the object when set) coming in, staying and going out "
        "calls the operations bound to onEnter, onStay and onLeave; with once, only the first visit does.");
}

bool TriggerEvents::counts(const Collider& c) const {
    const SceneObject& o = c.sceneObject();
    if (!tag.empty() && !o.hasTag(tag))
        return false;
    if (SceneObject* who = only.get())
        return o.transform().isBelow(who->transform());
    return true;
}

void TriggerEvents::triggerEntered(Collider& other) {
    if (usedUp || !counts(other))
        return;
    uint64_t id = other.objectId();
    if (std::find(inside.begin(), inside.end(), id) != inside.end())
        return;
    inside.push_back(id);
    if (inside.size() == 1)
        onEnter.fire();
}

void TriggerEvents::triggerStayed(Collider& other) {
    // One call a step for the whole visit: only the collider that came in first speaks.
    if (!usedUp && !inside.empty() && inside.front() == other.objectId())
        onStay.fire();
}

void TriggerEvents::triggerLeft(Collider& other) {
    auto it = std::find(inside.begin(), inside.end(), other.objectId());
    if (it == inside.end())
        return;
    inside.erase(it);
    if (!inside.empty())
        return;
    if (once)
        usedUp = true;  // before the calls: a binding that moves the visitor back in is not a second visit
    onLeave.fire();
}
