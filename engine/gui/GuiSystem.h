#pragma once
// The immediate-mode GUI service: owns the Dear ImGui context of a world, feeds it this frame's
// pointers and keys, and brackets the frame's `drawGui` passes (frame step 7). After `endGUI` the
// frame's draw data (retained canvases first, then the windows) is ready for the renderer.
//
// Input reaches both UI toolkits through one seam, `setInputFeed`: the game installs a feed that
// reads the Input service; tests install a scripted one. Positions are screen pixels with the
// origin at the bottom left, as Input gives them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/gui/GuiSkin.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

struct ImGuiContext;
struct ImDrawData;
struct ImDrawList;

namespace tx {

/// One frame of pointer and key input as the UI sees it.
struct GuiInput {
    std::vector<Touch> touches;  // every finger; the mouse appears as a finger where Input simulates it
    Vector2 mousePosition;       // pixels, origin bottom-left
    bool mouseButtons[3] = {false, false, false};
    Vector2 scroll;
    std::string text;                   // typed this frame (UTF-8)
    std::vector<std::string> keysHeld;  // designer key names held this frame ("backspace", "left" ...)
};

/// A GUI window or scroll view being drawn: its rectangle this pass and the drag picked up by
/// `dragWindow`.
struct WindowFrame {
    float x = 0, y = 0, width = 0, height = 0;
    float dragX = 0, dragY = 0;
    float layoutY = 0;  // automatic layout cursor
};

struct NamedControl {
    unsigned id = 0;
    bool textField = false;
};

/// The controls named in one pass. Emptied by `reset`, which keeps every entry's room, so a
/// pass that names the same controls as the last allocates nothing; a pass names few.
class ControlNames {
public:
    void reset() { m_count = 0; }
    NamedControl& put(std::string_view name);
    const NamedControl* find(std::string_view name) const;
    /// The name of the first control with this id; empty when none.
    std::string_view nameOf(unsigned id) const;

private:
    std::vector<std::pair<std::string, NamedControl>> m_entries;
    size_t m_count = 0;
};

class GuiSystem : public Service {
public:
    using Feed = std::function<void(GuiInput&)>;

    explicit GuiSystem(World& world);
    ~GuiSystem() override;

    /// Replaces where input comes from. Without a feed the UI sees no pointers.
    void setInputFeed(Feed feed) { m_feed = std::move(feed); }
    /// The game's feed (the default): this frame's state of the Input service.
    static void feedFromInput(GuiInput& in);
    /// This frame's input, sampled at frame step 2.
    const GuiInput& input() const { return m_input; }

    void beginFrame() override;
    void beginGUI() override;
    void endGUI() override;

    /// The last finished frame's draw data (nullptr before the first one).
    ImDrawData* drawData() const;
    /// Draw list for the retained canvases: under every GUI window. Valid during step 7.
    ImDrawList* canvasDrawList() const;
    ImGuiContext* context() const { return m_context; }
    bool inPass() const { return m_inPass; }
    /// True while the pointer is over a GUI window (or a control on the screen).
    bool pointerOverGUI() const { return m_wantMouse; }

    // ---- per-pass state behind the GUI facade (GUI.h)
    struct Pass {
        std::shared_ptr<GuiSkin> skin;
        Color color{1, 1, 1, 1};
        int controlCounter = 0;
        std::string nextControlName;
        ControlNames names;  // named this pass (id 0: not yet)
        std::vector<WindowFrame> frames;                      // the screen, then open windows and scroll views
        int openScrollViews = 0;
    };
    Pass& pass() { return m_pass; }
    /// Names seen in the previous pass, for focus requests made before the control is drawn.
    const ControlNames& previousNames() const { return m_previousNames; }
    /// Asks for keyboard focus on the control with this name when it is next drawn.
    void requestFocus(std::string name) { m_focusRequest = std::move(name); }
    std::string& focusRequest() { return m_focusRequest; }
    /// Scroll offset each scroll view returned last, so a wheel turn is not undone by the
    /// offset passed back in.
    std::unordered_map<unsigned, Vector2> scrollMemory;

private:
    void feedImGui();

    World& m_world;
    ImGuiContext* m_context = nullptr;
    Feed m_feed;
    GuiInput m_input;
    Pass m_pass;
    ControlNames m_previousNames;
    std::string m_focusRequest;
    bool m_inPass = false;
    bool m_frameDone = false;
    bool m_wantMouse = false;
};

/// The frame's draw data with every list of more than 65,536 vertices cut into lists of one
/// vertex segment each, for renderers without a base-vertex draw. Owns the cut lists until the
/// next call.
class ShortIndexLists {
public:
    ShortIndexLists();
    ~ShortIndexLists();
    /// `data` itself when no list needed cutting.
    ImDrawData* split(ImDrawData* data);

private:
    std::vector<std::unique_ptr<ImDrawList>> m_parts;
    std::vector<ImDrawList*> m_lists;
    std::unique_ptr<ImDrawData> m_data;
};

}  // namespace tx
