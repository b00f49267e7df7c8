#pragma once
// The touch layout editor of the settings screen: the rig's own touch controls shown over the
// screen, each dragged to a new place and resized by its corner or a pinch, the result stored
// for this screen's aspect as soon as a finger lifts.
#include <map>

#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"
#include "game/player/TouchLayout.h"

/// "Touch layout" on the settings screen: the player's own controls to drag, resize, mirror
/// for the left hand and reset, kept for the next level.
class TouchLayoutEditor : public Behaviour {
public:
    /// The rig whose touch canvas is edited, and that canvas's id in its file.
    std::string rigPrefab = "prefabs/player.json";
    std::string canvasId = "touchCanvas";
    /// Hidden while editing (the settings panel), shown again on Close.
    Ref<SceneObject> hideWhileEditing;
    /// Reset, Left-handed and Done: shown while editing.
    Ref<SceneObject> toolbar;
    Ref<Toggle> leftHandedToggle;
    /// The preview's canvas order; the toolbar's canvas should be above it.
    int drawOrder = 30;

    static void describe(Schema<TouchLayoutEditor>& s);
    void turnedOff() override;

    void Open();
    void Close();
    /// Back to the rig's made layout for this screen (the handedness stays).
    void Reset();
    void SetLeftHanded(bool on);

    bool isOpen() const { return m_preview.get() != nullptr; }
    /// The copy of the rig's touch canvas being edited; nullptr while closed.
    SceneObject* preview() const { return m_preview.get(); }
    /// Places as shown (mirrored for a left-handed player), in canvas units.
    const TouchLayout& shown() const { return m_shown; }
    Vector2 canvasSize() const { return m_size; }
    /// The preview's controls with their made placement.
    const std::vector<TouchControl>& controls() const { return m_controls; }
    /// Screen pixels per canvas unit of the preview.
    float pixelsPerUnit() const;

    /// Moves a control by `delta` canvas units, as far as it can go without leaving the screen
    /// or landing on another control (sliding along it); false if it cannot move at all.
    bool move(const std::string& name, Vector2 delta);
    /// Gives a control a new width, its height following its picture's shape (the look area
    /// takes both), the lower-left corner kept; false if that size does not fit.
    bool resize(const std::string& name, Vector2 size);
    /// Stores what is shown, in its right-handed form, for this screen's aspect.
    void commit();

private:
    bool tryPlace(const std::string& name, Rect r);
    void show();
    void addHandles();

    Ref<SceneObject> m_preview;
    Ref<SceneObject> m_backdrop;
    std::vector<TouchControl> m_controls;
    TouchLayout m_shown;
    Vector2 m_size;
    bool m_left = false;
};

/// On the grab area or the corner of one control in the editor's preview: one finger drags
/// it (or, on the corner, resizes it), two fingers pinch it larger or smaller.
class TouchLayoutHandle : public Behaviour, public PointerListener {
public:
    Ref<TouchLayoutEditor> editor;
    std::string control;
    bool corner = false;
    bool area = false;

    static void describe(Schema<TouchLayoutHandle>& s);
    unsigned pointerEvents() const override;
    void pointerPressed(PointerEvent& e) override;
    void dragStarted(PointerEvent& e) override { e.use(); }
    void dragged(PointerEvent& e) override;
    void pointerReleased(PointerEvent& e) override;

private:
    std::map<int, Vector2> m_fingers;  // screen pixels
    bool m_changed = false;
};
