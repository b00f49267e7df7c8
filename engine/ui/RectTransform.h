#pragma once
// The placement of a UI element inside its parent's rectangle: anchors (fractions of the parent
// rectangle), a pivot (fraction of its own), the pivot's offset from the anchors and the size
// beyond the anchors' span. Units are canvas units (pixels times the canvas scale factor).
// Add it with `attach<RectTransform>()`; it takes the place of the plain Transform.
#include "engine/gui/GUI.h"
#include "engine/scene/Transform.h"

namespace tx {

class RectTransform : public Transform {
public:
    Vector2 lowerAnchor{0.5f, 0.5f};
    Vector2 upperAnchor{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 extraSize{100, 100};

    static void describe(Schema<RectTransform>& s);
    void created() override { apply(); }

    void setAnchoredPosition(Vector2 p);
    void setExtraSize(Vector2 s);
    void setAnchors(Vector2 min, Vector2 max);
    void setPivot(Vector2 p);
    /// Sets the size in canvas units whatever the anchors.
    void setSize(Vector2 size);

    /// Own rectangle in local space: x, y is the lower-left corner relative to the pivot.
    Rect rect() const;
    /// Lower-left, upper-left, upper-right, lower-right in world space.
    void worldCorners(Vector3 corners[4]) const;
    /// Recomputes the local position from the fields (after the parent's size changed, or
    /// after scene data set the fields).
    void apply();

protected:
    void onPoseChanged() override;

private:
    Vector2 anchorReference() const;
    bool m_applying = false;
};

}  // namespace tx
