/*
 * Stores only the local pose and works out world poses on demand by walking the parent links.
 * World-space setters convert to local values and end in the local setters, which call `touch` to
 * stamp the transform and report it to the world. Descendants are not stamped; they notice a moved
 * ancestor through `version`. Parent and child links are raw pointers that must agree on both
 * sides.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace tx {

TX_REGISTER(Transform);

namespace {
// Shared by all transforms, so a later change has a larger stamp than any earlier one, whichever
// transform it was made on.
uint64_t g_transformClock = 1;
}

Transform::~Transform() {
    // The world's list of moved transforms still refers to this one while the slot is set, so it
    // must be taken out before the memory goes.
    if (m_movedSlot >= 0 && m_sceneObject)
        m_sceneObject->world().forgetMoved(*this);
}

void Transform::describe(Schema<Transform>& s) {
    s.help("Position, rotation and scale relative to the parent (set in the object's \"transform\").");
}

void Transform::touch() {
    m_version = ++g_transformClock;
    // A transform already in the moved list is not reported a second time.
    if (m_movedSlot < 0 && m_sceneObject)
        m_sceneObject->world().noteMoved(*this);
    onPoseChanged();
}
uint64_t Transform::clock() { return g_transformClock; }
uint64_t Transform::version() const {
    // The newest stamp on the way to the root decides: own stamp 5 under a parent stamped 9 gives
    // 9, so moving a parent costs nothing per child.
    uint64_t v = m_version;
    for (Transform* p = m_parent; p; p = p->m_parent)
        v = std::max(v, p->m_version);
    return v;
}

void Transform::setLocalPosition(Vector3 p) {
    m_localPosition = p;
    touch();
}
void Transform::setLocalRotation(Quaternion q) {
    m_localRotation = q.normalized();
    touch();
}
void Transform::setLocalScale(Vector3 s) {
    m_localScale = s;
    touch();
}

Matrix4 Transform::toWorldMatrix() const {
    Matrix4 m = Matrix4::compose(m_localPosition, m_localRotation, m_localScale);
    return m_parent ? m_parent->toWorldMatrix() * m : m;
}
Vector3 Transform::position() const {
    return m_parent ? m_parent->toWorldMatrix().applyToPointAffine(m_localPosition) : m_localPosition;
}
Quaternion Transform::rotation() const {
    Quaternion q = m_localRotation;
    for (Transform* p = m_parent; p; p = p->m_parent)
        q = p->m_localRotation * q;
    return q;
}
// Multiplies the scales axis by axis and leaves the rotations out, hence approximate under rotated
// parents with uneven scale.
Vector3 Transform::worldScale() const {
    Vector3 s = m_localScale;
    for (Transform* p = m_parent; p; p = p->m_parent)
        s = Vector3::scale(s, p->m_localScale);
    return s;
}
void Transform::setPosition(Vector3 p) {
    setLocalPosition(m_parent ? m_parent->toLocal(p) : p);
}
void Transform::setRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(m_parent ? Quaternion::inverse(m_parent->rotation()) * q : q);
}
void Transform::setPose(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}
void Transform::setForward(Vector3 d) { setRotation(Quaternion::rotationLookingAt(d, Vector3::up)); }

void Transform::translate(Vector3 t, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Local ? toWorldDirection(t) : t));
}
void Transform::rotate(Vector3 euler, Space relativeTo) {
    Quaternion q = Quaternion::fromEuler(euler);
    // Multiplying on the right turns about the object's own axes; on the left, about the world's.
    if (relativeTo == Space::Local)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}
void Transform::rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Local)
        setLocalRotation(m_localRotation * Quaternion::aroundAxis(degrees, axis));
    else
        setRotation(Quaternion::aroundAxis(degrees, axis) * rotation());
}
void Transform::rotateAbout(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::aroundAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}
void Transform::lookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Within about a millionth of a unit there is no usable direction, so the rotation stays as it
    // is.
    if (d.lengthSquared() > 1e-12f)
        setRotation(Quaternion::rotationLookingAt(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}
bool Transform::isBelow(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor)
            return true;
    return false;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == m_parent)
        return;
    // `isBelow` counts the transform itself, so this one test refuses both self-parenting and
    // cycles, which would make the walks to the root endless.
    if (parent && parent->isBelow(*this)) {
        Log::error("cannot parent an object to itself or to one of its children", sceneObject().path());
        return;
    }
    // The world pose has to be read before the links change, as it is computed through the old
    // parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = worldScale();
    if (m_parent)
        std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent ? parent->worldScale() : Vector3::one;
        // World scale 6 under a parent of scale 2 becomes local 3. A zero parent scale cannot be
        // divided out, so the world value is kept as the local one.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    } else {
        touch();
    }
    sceneObject().world().activationChanged(sceneObject());
}

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first live child with the name is taken and there is no backtracking: with two
        // children "A", the path "A/B" looks only below the first.
        for (Transform* c : t->m_children)
            if (c->sceneObject().name() == part && c->sceneObject().alive()) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    if (!m_parent)
        return 0;
    auto& c = m_parent->m_children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}
void Transform::setSiblingIndex(int index) {
    if (!m_parent)
        return;
    auto& c = m_parent->m_children;
    // Removed before the index is applied, so the index counts the other siblings: moving A to 1
    // in A, B, C gives B, A, C. Too large an index is clamped to the end, which `moveToLast`
    // relies on.
    std::erase(c, this);
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}
void Transform::moveToLast() { setSiblingIndex(1 << 30); }
void Transform::unparentChildren() {
    // Iterates over a copy, because `setParent` erases each child from m_children.
    auto children = m_children;
    for (Transform* c : children)
        c->setParent(nullptr, true);
}

}  // namespace tx
