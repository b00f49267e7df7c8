#pragma once
// Animation clips: keyframed curves on the transforms, active flags and component fields of
// an object and its named descendants, events that call operations by name, and an optional
// root-motion track. Clips are data files (content/animations/*.clip.json, docs/animation.md).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Registry.h"

namespace tx {

enum class CurveProperty { Position, Rotation, Scale, Active, Field };
enum class Interpolation { Linear, Step, CubicSpline };

struct Keyframe {
    float time;     // seconds from the clip's start
    Vector4 value;  // position/scale: xyz; rotation: a quaternion; active and fields: x
    // Cubic spline curves only: the slope arriving at and leaving the key [per second].
    Vector4 inTangent, outTangent;
};

struct Curve {
    std::string path;  // "" for the animated object itself, "Torso/Head" for a descendant
    CurveProperty property = CurveProperty::Position;
    std::string component;                                // Field curves: a registered component type ...
    std::string field;                                    // ... and one of its float, int or bool fields
    Interpolation interpolation = Interpolation::Linear;  // active flags and bools always step
    std::vector<Keyframe> keys;                           // sorted by time, never empty

    /// Value at `time` [s]; held constant before the first key and after the last.
    Vector4 sample(float time) const;
};

struct AnimationEvent {
    float time;      // seconds from the clip's start
    std::string op;  // an operation registered by a component of the animated object
    Value arg;
};

/// A pose of the root relative to the clip's start: translation in the object's own axes
/// and a turn about its up axis in degrees.
struct RootMotionKey {
    float time;
    Vector3 position;
    float yaw;
};

class AnimationClip : public Asset {
public:
    std::string name;  // "walk": the file name without ".clip.json" unless the file names one
    float length = 0;  // seconds; the last key's time unless the file says otherwise
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<AnimationEvent> events;     // sorted by time
    std::vector<RootMotionKey> rootMotion;  // empty: the clip does not move its root

    /// Reads a clip; nullptr with `error` naming the JSON path of the first fault.
    static std::shared_ptr<AnimationClip> fromJson(const Json& j, std::string& error);
    /// Reads the clip named after '#' in a path such as "models/skulk.glb#walk" from the file
    /// before it, for files that hold clips of their own (models). Set by the module that
    /// reads such files.
    using EmbeddedReader = std::shared_ptr<AnimationClip> (*)(const std::string& file, const std::string& name,
                                                              std::string& error);
    static void setEmbeddedReader(EmbeddedReader reader);

    /// Length used to turn seconds into normalized time: a clip of length 0 counts as 1 s.
    float duration() const { return length > 0 ? length : 1.0f; }
    /// Clip time [s] at normalized time `n` (1 = one full play): wrapped for looping clips,
    /// clamped to [0, length] for the others.
    float timeAt(double n) const;
    /// Root pose at normalized time `n`, counting whole loops: for a looping clip n = 2.5 is
    /// two full cycles' travel plus half of a third.
    void rootAt(double n, Vector3& position, float& yaw) const;
    /// Calls `fn(event)` for each event the normalized time passes in (from, to]; with
    /// `looping`, times past 1 count the events of every loop passed.
    template <class Fn>
    void eventsBetween(double from, double to, bool looping, Fn&& fn) const;

private:
    void sampleRoot(float time, Vector3& position, float& yaw) const;
};

template <class Fn>
void AnimationClip::eventsBetween(double from, double to, bool looping, Fn&& fn) const {
    if (events.empty() || to <= from)
        return;
    const double len = duration();
    if (!looping) {
        for (const AnimationEvent& e : events) {
            double n = e.time / len;
            if (n > from && n <= to)
                fn(e);
        }
        return;
    }
    // A stall can pass several loops; more than a few would only repeat the same calls.
    constexpr long kMaxLoops = 4;
    long first = static_cast<long>(std::floor(from));
    long last = std::min(static_cast<long>(std::floor(to)), first + kMaxLoops);
    for (long k = first; k <= last; ++k)
        for (const AnimationEvent& e : events) {
            double n = k + e.time / len;
            if (n > from && n <= to)
                fn(e);
        }
}

}  // namespace tx
