/*
 * Samples keyframed curves and root motion at a given time, and builds the clips that hold them
 * from JSON. The sampling functions read the first and last key without checking, so they depend
 * on the reading half, which rejects empty curves and keys out of time order. During playback a
 * position counted in clip lengths goes through timeAt to become seconds. Loading starts in the
 * registered loader, which sends a path with '#' to the installed embedded reader and any other
 * path through fromJson.
 */
#include "engine/animation/AnimationClip.h"

#include <filesystem>
#include <fstream>

#include "engine/animation/JsonReader.h"

namespace tx {

// Needs at least one key, in time order. Before the first key and after the last, the end values
// hold.
Vector4 Curve::sample(float time) const {
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Finds the first key strictly later than `time`; the two checks above ensure it is neither
    // the first key nor the end, so `next - 1` exists. Of several keys at the same time, the last
    // becomes `a`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // An Active value is a flag kept in x, so it is never blended, even on a curve marked linear.
    bool step = interpolation == Interpolation::Step || property == CurveProperty::Active;
    if (step || b.time <= a.time)
        return a.value;
    float t = (time - a.time) / (b.time - a.time);
    if (interpolation == Interpolation::CubicSpline) {
        // Hermite segment: the tangents are per second, so they scale with the gap.
        const float gap = b.time - a.time, t2 = t * t, t3 = t2 * t;
        // At t = 0 only a's value counts, at t = 1 only b's, so neighbouring segments meet.
        // Halfway through a gap of 2 seconds the weights are 0.5, 0.25, 0.5 and -0.25.
        const float h00 = 2 * t3 - 3 * t2 + 1, h10 = (t3 - 2 * t2 + t) * gap, h01 = -2 * t3 + 3 * t2,
                    h11 = (t3 - t2) * gap;
        auto mix = [&](float p0, float m0, float p1, float m1) { return h00 * p0 + h10 * m0 + h01 * p1 + h11 * m1; };
        Vector4 v{mix(a.value.x, a.outTangent.x, b.value.x, b.inTangent.x),
                  mix(a.value.y, a.outTangent.y, b.value.y, b.inTangent.y),
                  mix(a.value.z, a.outTangent.z, b.value.z, b.inTangent.z),
                  mix(a.value.w, a.outTangent.w, b.value.w, b.inTangent.w)};
        if (property == CurveProperty::Rotation) {
            // Mixing component by component does not keep unit length, which a rotation needs.
            Quaternion q = Quaternion{v.x, v.y, v.z, v.w}.normalized();
            v = {q.x, q.y, q.z, q.w};
        }
        return v;
    }
    if (property == CurveProperty::Rotation) {
        Quaternion q = Quaternion::slerp({a.value.x, a.value.y, a.value.z, a.value.w},
                                         {b.value.x, b.value.y, b.value.z, b.value.w}, t);
        return {q.x, q.y, q.z, q.w};
    }
    // Position, scale and field curves land here; the components a property leaves at 0 stay 0.
    return {a.value.x + (b.value.x - a.value.x) * t, a.value.y + (b.value.y - a.value.y) * t,
            a.value.z + (b.value.z - a.value.z) * t, a.value.w + (b.value.w - a.value.w) * t};
}

// `n` counts clip lengths. With a length of 4, a looping clip maps 2.25 to 1 second and -0.25 to
// 3, as floor rounds down. At exactly 1 a loop is back at 0, while a clip that does not loop stays
// at its end.
float AnimationClip::timeAt(double n) const {
    if (loop) {
        double f = n - std::floor(n);
        return static_cast<float>(f * length);
    }
    return static_cast<float>(std::clamp(n, 0.0, 1.0) * length);
}

// Needs at least one root key; rootAt checks that. Yaw is blended as a plain number without
// wrapping, so keys of 350 and 370 turn by 20, but 350 and 10 turn back by 340.
void AnimationClip::sampleRoot(float time, Vector3& position, float& yaw) const {
    const auto& k = rootMotion;
    if (time <= k.front().time) {
        position = k.front().position;
        yaw = k.front().yaw;
        return;
    }
    if (time >= k.back().time) {
        position = k.back().position;
        yaw = k.back().yaw;
        return;
    }
    auto next = std::upper_bound(k.begin(), k.end(), time, [](float t, const RootMotionKey& r) { return t < r.time; });
    const RootMotionKey& b = *next;
    const RootMotionKey& a = *(next - 1);
    float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 0;
    position = Vector3::lerpExtended(a.position, b.position, t);
    yaw = a.yaw + (b.yaw - a.yaw) * t;
}

// A looping clip adds up its travel instead of snapping back. If the root moves evenly from 0 to 2
// per cycle, n = 3.25 gives 2 * 3 + 0.5 = 6.5. Without root keys the result is zero.
void AnimationClip::rootAt(double n, Vector3& position, float& yaw) const {
    position = Vector3::zero;
    yaw = 0;
    if (rootMotion.empty())
        return;
    if (!loop) {
        sampleRoot(timeAt(n), position, yaw);
        return;
    }
    Vector3 start, end;
    float startYaw, endYaw;
    // Taken at 0 and `length` rather than from the first and last keys, so a cycle's travel
    // matches the part that plays when the file sets its own length.
    sampleRoot(0, start, startYaw);
    sampleRoot(length, end, endYaw);
    // The same floor as in timeAt: when `within` falls from end to start, the count rises by one,
    // and the sum does not jump. It also holds for negative `n`.
    double cycles = std::floor(n);
    Vector3 within;
    float withinYaw;
    sampleRoot(timeAt(n), within, withinYaw);
    float c = static_cast<float>(cycles);
    position = (end - start) * c + within;
    yaw = (endYaw - startYaw) * c + withinYaw;
}

// ---- reading ------------------------------------------------------------------------------
namespace {

CurveProperty propertyNamed(const std::string& s, JsonReader& r) {
    if (s == "position")
        return CurveProperty::Position;
    if (s == "rotation")
        return CurveProperty::Rotation;
    if (s == "scale")
        return CurveProperty::Scale;
    if (s == "active")
        return CurveProperty::Active;
    if (s == "field")
        return CurveProperty::Field;
    r.failAt("property", "unknown property \"" + s + "\"; expected position, rotation, scale, active or field");
    return CurveProperty::Position;
}

// Packs a value into four floats: vectors leave w at 0, flags and numbers use x alone. Angles
// become a quaternion here, so sampling needs no conversion.
Vector4 keyValue(const Json& v, CurveProperty p, JsonReader& r) {
    switch (p) {
        case CurveProperty::Position:
        case CurveProperty::Scale: {
            Vector3 x = r.vector3(v);
            return {x.x, x.y, x.z, 0};
        }
        case CurveProperty::Rotation: {
            Quaternion q = Quaternion::fromEuler(r.vector3(v, "[pitch, yaw, roll]"));
            return {q.x, q.y, q.z, q.w};
        }
        case CurveProperty::Active:
            if (!v.is_boolean())
                r.fail("expected true or false, got " + detail::jsonKind(v));
            return {v.is_boolean() && v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
        case CurveProperty::Field:
            // On a linear curve, false to true passes through values such as 0.5; step
            // interpolation keeps to 0 and 1.
            if (v.is_boolean())
                return {v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
            return {r.number(v), 0, 0, 0};
    }
    return {};
}

void readCurve(Curve& c, const Json& j, JsonReader& r) {
    r.expectObject(j, "a curve {\"path\", \"property\", \"keys\"}");
    c.path = r.optString(j, "path", "");
    // Either name makes this a field curve; both are then read, and "property" is ignored.
    if (j.contains("component") || j.contains("field")) {
        c.property = CurveProperty::Field;
        c.component = r.string(j, "component");
        c.field = r.string(j, "field");
    } else {
        c.property = propertyNamed(r.string(j, "property"), r);
    }
    // "linear" leaves the curve's default interpolation untouched. Cubic splines cannot be
    // requested here.
    std::string interp = r.optString(j, "interpolation", "linear");
    if (interp == "step")
        c.interpolation = Interpolation::Step;
    else if (interp != "linear")
        r.failAt("interpolation", "unknown interpolation \"" + interp + "\"; expected linear or step");
    const Json& keys = r.array(j, "keys");
    // The pushed names trace the way to the value being read. A fault skips the pops, which does
    // no harm because the reader ends with fromJson.
    r.push("keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        r.push(std::to_string(i));
        const Json& k = keys[i];
        if (!k.is_array() || k.size() != 2)
            r.fail("expected a key [time, value], got " + detail::jsonKind(k));
        float t = r.number(k[0]);
        // Equal times are accepted; two keys at one time make a jump.
        if (!c.keys.empty() && t < c.keys.back().time)
            r.fail("keys must be in time order");
        // The property must be settled before this point, since it decides which form of value is
        // accepted.
        c.keys.push_back({t, keyValue(k[1], c.property, r)});
        r.pop();
    }
    r.pop();
    if (c.keys.empty())
        r.failAt("keys", "a curve needs at least one key");
}

}  // namespace

// Returns the whole clip, or nullptr with the reader's message in `error`; a half-read clip is
// dropped.
std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    JsonReader r;
    try {
        r.expectObject(j, "a clip object");
        clip->name = r.optString(j, "name", "");
        clip->loop = r.optBool(j, "loop", false);
        if (j.contains("curves")) {
            const Json& curves = r.array(j, "curves");
            r.push("curves");
            for (size_t i = 0; i < curves.size(); ++i) {
                r.push(std::to_string(i));
                readCurve(clip->curves.emplace_back(), curves[i], r);
                r.pop();
            }
            r.pop();
        }
        // The default length is the latest curve or root key: curves ending at 1.5 and root motion
        // at 2 give 2. Events do not extend it.
        float last = 0;
        for (const Curve& c : clip->curves)
            last = std::max(last, c.keys.back().time);
        if (j.contains("rootMotion")) {
            const Json& keys = r.array(j, "rootMotion");
            r.push("rootMotion");
            for (size_t i = 0; i < keys.size(); ++i) {
                r.push(std::to_string(i));
                const Json& k = keys[i];
                if (!k.is_array() || k.size() != 3)
                    r.fail("expected a key [time, [x, y, z], yaw], got " + detail::jsonKind(k));
                RootMotionKey key{r.number(k[0]), r.vector3(k[1]), r.number(k[2])};
                if (!clip->rootMotion.empty() && key.time < clip->rootMotion.back().time)
                    r.fail("keys must be in time order");
                clip->rootMotion.push_back(key);
                last = std::max(last, key.time);
                r.pop();
            }
            r.pop();
        }
        clip->length = last;
        // A given length replaces the computed one. A shorter one cuts off later keys, a longer
        // one holds the last values.
        if (j.contains("length")) {
            r.push("length");
            clip->length = r.number(j["length"]);
            if (clip->length < 0)
                r.fail("a length cannot be negative");
            r.pop();
        }
        if (j.contains("events")) {
            const Json& events = r.array(j, "events");
            r.push("events");
            for (size_t i = 0; i < events.size(); ++i) {
                r.push(std::to_string(i));
                const Json& e = events[i];
                r.expectObject(e, "an event {\"time\", \"op\", \"arg\"}");
                AnimationEvent ev{r.numberAt(e, "time"), r.string(e, "op"), {}};
                if (e.contains("arg"))
                    ev.arg = valueFromJson(e["arg"]);
                clip->events.push_back(std::move(ev));
                r.pop();
            }
            r.pop();
            // Unlike keys, events may be listed in any order; those at the same time keep their
            // order in the file.
            std::stable_sort(clip->events.begin(), clip->events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
    } catch (const JsonReader::Fault& f) {
        error = f.what();
        return nullptr;
    }
    return clip;
}

namespace {
AnimationClip::EmbeddedReader g_embeddedReader = nullptr;

// Registration happens as a side effect of initialising this constant.
const bool kClipLoader = Assets::registerLoader<AnimationClip>([](const std::string& full, std::string& error) {
    std::shared_ptr<AnimationClip> clip;
    // Splits at the first '#': "hero.bin#run" asks the reader for "run" in "hero.bin".
    if (size_t hash = full.find('#'); hash != std::string::npos) {
        if (!g_embeddedReader) {
            error = "no reader for clips inside this kind of file";
            return clip;
        }
        return g_embeddedReader(full.substr(0, hash), full.substr(hash + 1), error);
    }
    Json j;
    if (!JsonReader::parseFile(full, ".clip.json", "a clip", j, error))
        return clip;
    clip = AnimationClip::fromJson(j, error);
    // A nameless clip is called after its file, "walk.clip.json" becoming "walk". The cut goes by
    // length, so it counts on the suffix being there.
    if (clip && clip->name.empty()) {
        std::string file = std::filesystem::path(full).filename().string();
        clip->name = file.substr(0, file.size() - std::string(".clip.json").size());
    }
    return clip;
});
}  // namespace

// Must be called before the first path with '#' is loaded; a later call replaces the reader.
void AnimationClip::setEmbeddedReader(EmbeddedReader reader) {
    g_embeddedReader = reader;
}

}  // namespace tx
