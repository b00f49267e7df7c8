#pragma once
// Binds clips to the objects below one root and mixes their weighted samples into the pose a
// frame writes back. Shared by the animator (states, cross-fades, blends, layers) and
// the legacy player (one clip at a time).
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/SceneObject.h"

namespace tx {

class PoseMixer {
public:
    /// Binds every curve of `clip` to `root` or its descendant; returns the clip's slot (the
    /// same one for a clip bound before). A curve whose target is missing is reported once
    /// and left out.
    int bind(SceneObject& root, const std::shared_ptr<const AnimationClip>& clip);
    /// Forgets every binding (the controller changed).
    void clear();

    // One frame: for each layer, beginLayer, add its clips' samples, endLayer; then apply.
    /// Adds `slot`'s curves sampled at clip time `time` [s] with `weight` (> 0).
    void add(int slot, float time, float weight);
    /// Folds the layer's mix into the pose: layer weight 1 overrides the layers below.
    void endLayer(float layerWeight);
    /// Writes the mixed values of every channel touched this frame.
    void apply();

    /// Calls `event.op` on every component of `target` that registers it; a clip whose event
    /// has no receiver is reported once.
    void sendEvent(SceneObject& target, const AnimationClip& clip, const AnimationEvent& event);

private:
    enum class Kind { Float, Int, Bool };
    struct Channel {
        CurveProperty property;
        Ref<Transform> transform;  // transform curves and active flags
        Ref<Component> component;  // field curves
        const FieldInfo* field = nullptr;
        Kind kind = Kind::Float;
        // this layer: weighted sum (continuous) or the heaviest sample (discrete)
        Vector4 sum;
        float weight = 0;
        float heaviest = 0;
        // across layers
        Vector4 value;
        bool has = false;
        bool discrete() const { return property == CurveProperty::Active || (field && kind != Kind::Float); }
    };
    struct Slot {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<int> channelOfCurve;  // -1: left out
    };

    int channelFor(SceneObject& root, const AnimationClip& clip, const Curve& curve);

    std::vector<Channel> m_channels;
    std::vector<Slot> m_slots;
    std::set<std::string> m_reported;
    std::map<std::string, int> m_faultsOfClip;  // lines written per clip file, capped
};

}  // namespace tx
