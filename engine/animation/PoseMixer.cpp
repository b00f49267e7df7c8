/*
 * Turns clip curves into values written to transforms, active flags and component fields. bind
 * resolves each curve to a channel, and clips that drive the same target share that channel, which
 * is what lets them blend. In a frame, add gathers weighted samples per channel, endLayer folds
 * them into the channel's value and clears the sums for the next layer, and apply writes the
 * values out. sendEvent is separate from this and calls operations on an object's components.
 */
#include "engine/animation/PoseMixer.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace tx {
namespace {
// Curve samples of every property travel as a Vector4, so rotations are converted only where
// quaternion maths is needed.
Quaternion asQuaternion(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}
Vector4 asVector(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 xyz(Vector4 v) {
    return {v.x, v.y, v.z};
}
}  // namespace

int PoseMixer::bind(SceneObject& root, const std::shared_ptr<const AnimationClip>& clip) {
    // Clips are matched by pointer alone, not by root, so one mixer serves one root. The slot
    // shares ownership of its clip, so the address cannot pass to another clip while the slot
    // exists.
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].clip == clip)
            return static_cast<int>(i);
    Slot slot{clip, {}};
    for (const Curve& curve : clip->curves)
        slot.channelOfCurve.push_back(channelFor(root, *clip, curve));
    m_slots.push_back(std::move(slot));
    return static_cast<int>(m_slots.size() - 1);
}

// Slot numbers handed out earlier are invalid after this, so clips must be bound again. The record
// of reported faults stays, and binding again does not repeat them.
void PoseMixer::clear() {
    m_channels.clear();
    m_slots.clear();
}

namespace {
// Counted per clip path: faults 1 to 100 are logged in full, the 101st gives the closing line,
// later ones are silent.
constexpr int kMaxCurveFaultLines = 100;
}

int PoseMixer::channelFor(SceneObject& root, const AnimationClip& clip, const Curve& curve) {
    auto report = [&](const std::string& why) {
        // The key leaves out the property, so curves that differ only in that share one line.
        if (!m_reported.insert(clip.path() + "|" + curve.path + "|" + curve.component + "|" + curve.field).second)
            return;
        // A clip of thousands of broken curves gives a readable log, as a scene's faults do.
        const int n = ++m_faultsOfClip[clip.path()];
        if (n <= kMaxCurveFaultLines)
            Log::error(cat("clip '", clip.name, "': ", why, "; that curve is left out"), root.path());
        else if (n == kMaxCurveFaultLines + 1)
            Log::error(cat("clip '", clip.name, "': more curves are left out; only the first ", kMaxCurveFaultLines,
                           " are listed"),
                       root.path());
    };
    Transform* t = curve.path.empty() ? &root.transform() : root.transform().find(curve.path);
    if (!t) {
        report("no object '" + curve.path + "' below " + root.name());
        return -1;
    }
    Channel c;
    c.property = curve.property;
    if (curve.property == CurveProperty::Field) {
        const TypeInfo* type = Registry::find(curve.component);
        Component* comp = type && type->isComponent ? t->sceneObject().component(*type) : nullptr;
        if (!comp) {
            report("no " + curve.component + " on " + t->sceneObject().path());
            return -1;
        }
        const FieldInfo* f = comp->typeInfo().findField(curve.field);
        std::string typeName = f ? f->type->name() : "";
        // apply writes through a raw pointer of the field's type, so only the three types it
        // handles may get a channel.
        if (typeName != "float" && typeName != "int" && typeName != "bool") {
            report(f ? curve.component + "." + curve.field + " is a " + typeName + ", not a float, int or bool"
                     : curve.component + " has no field '" + curve.field + "'");
            return -1;
        }
        c.component = comp;
        c.field = f;
        c.kind = typeName == "float" ? Kind::Float : typeName == "int" ? Kind::Int : Kind::Bool;
    } else {
        c.transform = t;
    }
    for (size_t i = 0; i < m_channels.size(); ++i) {
        const Channel& o = m_channels[i];
        // The property is part of the match because position and scale of one transform need
        // separate channels.
        if (o.property == c.property && o.transform == c.transform && o.component == c.component && o.field == c.field)
            return static_cast<int>(i);
    }
    m_channels.push_back(std::move(c));
    return static_cast<int>(m_channels.size() - 1);
}

void PoseMixer::add(int slot, float time, float weight) {
    // Slot -1, meaning nothing bound, is accepted and ignored.
    if (slot < 0 || weight <= 0)
        return;
    const Slot& s = m_slots[slot];
    const auto& curves = s.clip->curves;
    for (size_t i = 0; i < curves.size(); ++i) {
        int ci = s.channelOfCurve[i];
        if (ci < 0)
            continue;
        Channel& c = m_channels[ci];
        Vector4 v = curves[i].sample(time);
        if (c.discrete()) {
            // Flags and whole numbers cannot be averaged, so the heaviest sample wins: of weights
            // 0.3 and 0.7 the second is kept. On a tie the sample added first stays.
            if (weight > c.heaviest) {
                c.heaviest = weight;
                c.sum = v;
            }
        } else if (c.property == CurveProperty::Rotation) {
            // Keep every sample in one hemisphere so opposite signs of a rotation add up.
            float sign = c.weight > 0 && Quaternion::dot(asQuaternion(c.sum), asQuaternion(v)) < 0 ? -1.0f : 1.0f;
            c.sum = {c.sum.x + v.x * weight * sign, c.sum.y + v.y * weight * sign, c.sum.z + v.z * weight * sign,
                     c.sum.w + v.w * weight * sign};
        } else {
            // Only the sum is kept here; endLayer divides it. Values 2 and 6 with weights 0.25 and
            // 0.75 add up to 5 over a weight of 1.
            c.sum = {c.sum.x + v.x * weight, c.sum.y + v.y * weight, c.sum.z + v.z * weight, c.sum.w + v.w * weight};
        }
        c.weight += weight;
    }
}

void PoseMixer::endLayer(float layerWeight) {
    for (Channel& c : m_channels) {
        // A channel this layer did not touch keeps the value from the layers below.
        if (c.weight <= 0)
            continue;
        Vector4 v = c.sum;
        // Normalizing removes the total weight from a rotation, so it needs no division.
        if (c.property == CurveProperty::Rotation)
            v = asVector(asQuaternion(v).normalized());
        else if (!c.discrete())
            v = {v.x / c.weight, v.y / c.weight, v.z / c.weight, v.w / c.weight};
        // With no value from a lower layer there is nothing to blend with, so the layer's mix is
        // taken whole.
        if (!c.has || layerWeight >= 1) {
            c.value = v;
        } else if (c.discrete()) {
            if (layerWeight >= 0.5f)
                c.value = v;
        } else if (c.property == CurveProperty::Rotation) {
            c.value = asVector(Quaternion::slerp(asQuaternion(c.value), asQuaternion(v), layerWeight));
        } else {
            float w = layerWeight;
            // A value of 10 below, a mix of 20 and a layer weight of 0.25 give 12.5.
            c.value = {c.value.x + (v.x - c.value.x) * w, c.value.y + (v.y - c.value.y) * w,
                       c.value.z + (v.z - c.value.z) * w, c.value.w + (v.w - c.value.w) * w};
        }
        c.has = c.has || layerWeight > 0;
        c.sum = {};
        c.weight = 0;
        c.heaviest = 0;
    }
}

void PoseMixer::apply() {
    for (Channel& c : m_channels) {
        if (!c.has)
            continue;
        // Cleared before the target is looked up, so a channel whose target is gone does not carry
        // its value into the next frame.
        c.has = false;
        if (c.field) {
            Component* comp = c.component.get();
            if (!comp)
                continue;
            void* p = c.field->address(static_cast<Object*>(comp));
            switch (c.kind) {
                case Kind::Float:
                    *static_cast<float*>(p) = c.value.x;
                    break;
                case Kind::Int:
                    *static_cast<int*>(p) = static_cast<int>(std::lround(c.value.x));
                    break;
                case Kind::Bool:
                    *static_cast<bool*>(p) = c.value.x > 0.5f;
                    break;
            }
            continue;
        }
        Transform* t = c.transform.get();
        if (!t)
            continue;
        switch (c.property) {
            case CurveProperty::Position:
                t->setLocalPosition(xyz(c.value));
                break;
            case CurveProperty::Rotation:
                t->setLocalRotation(asQuaternion(c.value));
                break;
            case CurveProperty::Scale:
                t->setLocalScale(xyz(c.value));
                break;
            case CurveProperty::Active:
                t->sceneObject().setActive(c.value.x > 0.5f);
                break;
            // Field curves were handled above and never get here; the case only completes the
            // switch.
            case CurveProperty::Field:
                break;
        }
    }
}

void PoseMixer::sendEvent(SceneObject& target, const AnimationClip& clip, const AnimationEvent& event) {
    // Handles, not pointers: a receiver may add or destroy components.
    bool received = false;
    std::vector<Ref<Component>> receivers;
    // The receivers are gathered before the first call, so a component added by one of them does
    // not get this event.
    for (const auto& c : target.components())
        if (c->alive() && c->typeInfo().findOp(event.op))
            receivers.emplace_back(c.get());
    for (Ref<Component>& r : receivers)
        if (Component* c = r.get()) {
            const OpInfo* op = c->typeInfo().findOp(event.op);
            World::guard(c, op->name.c_str(), [&] { op->call(static_cast<Object*>(c), event.arg); });
            received = true;
        }
    if (!received && m_reported.insert(clip.path() + "|event|" + event.op).second)
        Log::error(cat("animation event '", event.op, "' of clip '", clip.name,
                       "' has no receiver: no component here registers that operation"),
                   target.path());
}

}  // namespace tx
