/*
 * Computes a UI element's rectangle and local position from its anchors, pivot, offset and size.
 * The parent's rectangle depends on its own parent in turn, so sizes are worked out up the chain
 * at each call and not stored. The setters store a field and then call apply, which writes the
 * local position; a move made through the position goes the other way and rewrites
 * anchoredPosition. A flag keeps the first path from setting off the second.
 */
#include "engine/ui/RectTransform.h"

namespace tx {

void RectTransform::describe(Schema<RectTransform>& s) {
    s.inherit<Transform>()
        .field("lowerAnchor", &RectTransform::lowerAnchor)
        .field("upperAnchor", &RectTransform::upperAnchor)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("extraSize", &RectTransform::extraSize)
        .help("Placement of a UI element in its parent's rectangle, in canvas units.");
}
TX_REGISTER(RectTransform);

namespace {
// A parent that is missing or a plain Transform counts as an empty rectangle at its origin, so the
// anchors then add nothing.
Vector2 parentSize(const Transform* parent) {
    auto* p = dynamic_cast<const RectTransform*>(parent);
    if (!p)
        return {};
    Rect r = p->rect();
    return {r.width, r.height};
}
Vector2 parentMin(const Transform* parent) {
    auto* p = dynamic_cast<const RectTransform*>(parent);
    if (!p)
        return {};
    Rect r = p->rect();
    return {r.x, r.y};
}
}  // namespace

Rect RectTransform::rect() const {
    Vector2 ps = parentSize(parent());
    // Anchors 0 and 1 in a parent 400 wide with extraSize -20 give 400 - 20 = 380; pivot 0.5 then
    // puts the left edge at -190.
    Vector2 size{(upperAnchor.x - lowerAnchor.x) * ps.x + extraSize.x,
                 (upperAnchor.y - lowerAnchor.y) * ps.y + extraSize.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchorReference() const {
    Vector2 ps = parentSize(parent()), pm = parentMin(parent());
    Vector2 aMin{pm.x + lowerAnchor.x * ps.x, pm.y + lowerAnchor.y * ps.y};
    Vector2 aMax{pm.x + upperAnchor.x * ps.x, pm.y + upperAnchor.y * ps.y};
    // The pivot picks the point between the two anchors; when they coincide it makes no difference
    // here.
    return {aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
}

void RectTransform::apply() {
    Vector2 ref = anchorReference();
    Vector3 lp = localPosition();
    Vector3 want{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, lp.z};
    if (want == lp)
        return;
    // Without the flag, onPoseChanged would recompute anchoredPosition from the rounded sum, and
    // it could drift.
    m_applying = true;
    setLocalPosition(want);
    m_applying = false;
}

void RectTransform::onPoseChanged() {
    if (m_applying)
        return;
    // Code moved the element through its position: the anchored position follows.
    Vector2 ref = anchorReference();
    Vector3 lp = localPosition();
    anchoredPosition = {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    anchoredPosition = p;
    apply();
}
void RectTransform::setExtraSize(Vector2 s) {
    extraSize = s;
    apply();
}
void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    lowerAnchor = min;
    upperAnchor = max;
    apply();
}
void RectTransform::setPivot(Vector2 p) {
    pivot = p;
    apply();
}
void RectTransform::setSize(Vector2 size) {
    Vector2 ps = parentSize(parent());
    // Solves rect's size formula for extraSize: 100 wide, with anchors spanning a parent of 400,
    // needs -300.
    setExtraSize({size.x - (upperAnchor.x - lowerAnchor.x) * ps.x, size.y - (upperAnchor.y - lowerAnchor.y) * ps.y});
}

void RectTransform::worldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    Matrix4 m = toWorldMatrix();
    corners[0] = m.applyToPointAffine({r.x, r.y, 0});
    corners[1] = m.applyToPointAffine({r.x, r.yEnd(), 0});
    corners[2] = m.applyToPointAffine({r.xEnd(), r.yEnd(), 0});
    corners[3] = m.applyToPointAffine({r.xEnd(), r.y, 0});
}

}  // namespace tx
