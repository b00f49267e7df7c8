#pragma once
// Where an object is: its local pose, its parent and children, and the world pose from them.
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/scene/Component.h"

namespace tx {

enum class Space { World, Local };

class Transform : public Component {
public:
    ~Transform() override;

    // ---- local pose (relative to the parent)
    Vector3 localPosition() const { return m_localPosition; }
    Quaternion localRotation() const { return m_localRotation; }
    Vector3 localScale() const { return m_localScale; }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::fromEuler(degrees)); }

    // ---- world pose
    Vector3 position() const;
    Quaternion rotation() const;
    /// Euler angles of the world rotation, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    /// Approximate world scale (exact without skewed parents).
    Vector3 worldScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::fromEuler(degrees)); }
    void setPose(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    /// Turns the object so its forward is `direction` (and up as close to `up` as possible).
    void setForward(Vector3 direction);

    Matrix4 toWorldMatrix() const;
    Matrix4 toLocalMatrix() const { return toWorldMatrix().inverse(); }
    Vector3 toWorld(Vector3 p) const { return toWorldMatrix().applyToPointAffine(p); }
    Vector3 toLocal(Vector3 p) const { return toLocalMatrix().applyToPointAffine(p); }
    /// Rotation only.
    Vector3 toWorldDirection(Vector3 d) const { return rotation() * d; }
    Vector3 toLocalDirection(Vector3 d) const { return Quaternion::inverse(rotation()) * d; }
    /// Rotation and scale.
    Vector3 toWorldVector(Vector3 v) const { return toWorldMatrix().applyToDirection(v); }
    Vector3 toLocalVector(Vector3 v) const { return toLocalMatrix().applyToDirection(v); }

    void translate(Vector3 t, Space relativeTo = Space::Local);
    void rotate(Vector3 eulerDegrees, Space relativeTo = Space::Local);
    void rotate(Vector3 axis, float degrees, Space relativeTo = Space::Local);
    void rotateAbout(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up);
    void lookAt(const Transform& target, Vector3 worldUp = Vector3::up) { lookAt(target.position(), worldUp); }

    // ---- hierarchy
    Transform* parent() const { return m_parent; }
    Transform& root();
    /// Re-parents; keeps the world pose unless `keepWorldPose` is false.
    /// A parent that is this transform or one of its descendants is refused with a log line.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform& child(int index) const { return *m_children.at(index); }
    const std::vector<Transform*>& children() const { return m_children; }
    /// A direct child by name, or a path "A/B/C" below this transform; nullptr if none.
    Transform* find(std::string_view path) const;
    bool isBelow(const Transform& ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void moveToLast();
    void unparentChildren();

    /// Bumped whenever this transform's world pose may have changed (its own or an ancestor's
    /// move); physics and rendering compare it with what they saw last.
    uint64_t version() const;
    /// Bumped by every pose change of any transform: equal readings mean nothing moved.
    static uint64_t clock();
    /// For walks over moved subtrees (World::drainMoved): true the first time it is called
    /// with `mark`, false after.
    bool visit(uint32_t mark) {
        if (m_visitMark == mark)
            return false;
        m_visitMark = mark;
        return true;
    }

    static void describe(Schema<Transform>& s);

protected:
    /// Called after the local pose changes; RectTransform keeps its layout in step.
    virtual void onPoseChanged() {}

private:
    friend class SceneObject;
    friend class World;
    void touch();

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    uint64_t m_version = 1;
    int m_movedSlot = -1;      // in the world's list of moved transforms, or -1
    uint32_t m_visitMark = 0;  // the last walk of that list that visited this transform
};

}  // namespace tx
