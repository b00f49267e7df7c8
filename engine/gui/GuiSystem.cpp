#include "engine/gui/GuiSystem.h"

#include "engine/input/InputSystem.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/gui/Fonts.h"

namespace tx {
namespace {

// Designer key names for the keys ImGui's text editing and navigation read.
struct KeyName {
    ImGuiKey key;
    const char* name;
};
constexpr KeyName kKeys[] = {
    {ImGuiKey_Tab, "tab"},
    {ImGuiKey_LeftArrow, "left"},
    {ImGuiKey_RightArrow, "right"},
    {ImGuiKey_UpArrow, "up"},
    {ImGuiKey_DownArrow, "down"},
    {ImGuiKey_PageUp, "page up"},
    {ImGuiKey_PageDown, "page down"},
    {ImGuiKey_Home, "home"},
    {ImGuiKey_End, "end"},
    {ImGuiKey_Insert, "insert"},
    {ImGuiKey_Delete, "delete"},
    {ImGuiKey_Backspace, "backspace"},
    {ImGuiKey_Space, "space"},
    {ImGuiKey_Enter, "return"},
    {ImGuiKey_Escape, "escape"},
    {ImGuiKey_KeyPadEnter, "enter"},
    {ImGuiKey_A, "a"},
    {ImGuiKey_C, "c"},
    {ImGuiKey_V, "v"},
    {ImGuiKey_X, "x"},
    {ImGuiKey_Y, "y"},
    {ImGuiKey_Z, "z"},
};
constexpr int kCtrl = 100, kShift = 101, kAlt = 102;  // KeysDown slots for the modifiers

bool held(const GuiInput& in, std::string_view name) {
    return std::find(in.keysHeld.begin(), in.keysHeld.end(), name) != in.keysHeld.end();
}

}  // namespace

GuiSystem::GuiSystem(World& world) : m_world(world) {
    // The input service is made first, so it samples the frame's events before the UI reads them.
    world.service<InputSystem>();
    m_feed = [](GuiInput& in) { feedFromInput(in); };
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext(&Fonts::atlas());
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // windows are placed by game code, not remembered between runs
    io.LogFilename = nullptr;
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    // A list past 65,536 vertices (a long text, many canvases) goes on in a new vertex segment
    // instead of failing the library's 16-bit index check; ShortIndexLists hands each segment
    // over on its own, so any renderer can draw it.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i)
        io.KeyMap[kKeys[i].key] = i;
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowBorderSize = 1;
    style.WindowRounding = 6;
    style.ScrollbarSize = 18;
    ImGui::SetCurrentContext(previous ? previous : m_context);
}

GuiSystem::~GuiSystem() {
    if (m_inPass) {  // the world went away mid-pass (an exception in a test): close the frame
        ImGui::SetCurrentContext(m_context);
        ImGui::EndFrame();
    }
    if (ImGui::GetCurrentContext() == m_context)
        ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(m_context);
}

void GuiSystem::feedFromInput(GuiInput& in) {
    const std::vector<Touch>& touches = Input::touches();
    in.touches.assign(touches.begin(), touches.end());
    in.mousePosition = Input::mousePosition();
    for (int b = 0; b < 3; ++b)
        in.mouseButtons[b] = Input::mouseHeld(b);
    in.scroll = Input::wheel();
    in.text = Input::typedText();
    for (const KeyName& k : kKeys)
        if (Input::held(k.name))
            in.keysHeld.emplace_back(k.name);
    for (const char* modifier : {"left shift", "right shift", "left ctrl", "right ctrl"})
        if (Input::held(modifier))
            in.keysHeld.emplace_back(modifier);
}

void GuiSystem::beginFrame() {
    // Cleared in place: the lists keep their capacity, so a held finger allocates nothing.
    m_input.touches.clear();
    m_input.mousePosition = {};
    for (bool& b : m_input.mouseButtons)
        b = false;
    m_input.scroll = {};
    m_input.text.clear();
    m_input.keysHeld.clear();
    if (m_feed)
        m_feed(m_input);
}

void GuiSystem::feedImGui() {
    ImGuiIO& io = ImGui::GetIO();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    io.DisplaySize = {w, h};
    float dt = m_world.time().unscaledDelta;
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    // ImGui's y grows downwards; ours grows upwards.
    io.MousePos = {m_input.mousePosition.x, h - m_input.mousePosition.y};
    for (int b = 0; b < 3; ++b)
        io.MouseDown[b] = m_input.mouseButtons[b];
    io.MouseWheel = m_input.scroll.y;
    io.MouseWheelH = m_input.scroll.x;
    for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i)
        io.KeysDown[i] = held(m_input, kKeys[i].name);
    io.KeyCtrl = io.KeysDown[kCtrl] = held(m_input, "left ctrl") || held(m_input, "right ctrl");
    io.KeyShift = io.KeysDown[kShift] = held(m_input, "left shift") || held(m_input, "right shift");
    io.KeyAlt = io.KeysDown[kAlt] = held(m_input, "left alt") || held(m_input, "right alt");
    if (!m_input.text.empty())
        io.AddInputCharactersUTF8(m_input.text.c_str());
}

void GuiSystem::beginGUI() {
    Fonts::flush();
    ImGui::SetCurrentContext(m_context);
    feedImGui();
    ImGui::NewFrame();
    m_inPass = true;
    // Reset in place: the lists keep their room, so a steady pass allocates nothing.
    m_pass.skin = GuiSkin::defaults();
    m_pass.color = Color{1, 1, 1, 1};
    m_pass.controlCounter = 0;
    m_pass.nextControlName.clear();
    m_pass.names.reset();
    m_pass.frames.clear();
    m_pass.openScrollViews = 0;
    WindowFrame screen;
    screen.width = static_cast<float>(Screen::width());
    screen.height = static_cast<float>(Screen::height());
    screen.layoutY = m_pass.skin->scaledPadding(std::min(Screen::width(), Screen::height()));
    m_pass.frames.push_back(screen);
    // Controls placed outside any window live on an invisible full-screen window beneath the
    // real ones, so screen coordinates and window coordinates work the same way.
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin("##screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(2);
}

void GuiSystem::endGUI() {
    if (!m_inPass)
        return;
    ImGui::SetCurrentContext(m_context);
    // A window or scroll view left open by a faulty drawGui is closed here so the next frame starts clean.
    ImGuiContext& g = *m_context;
    // The stack holds ImGui's implicit fallback window, then our screen window.
    while (g.CurrentWindowStack.Size > 2)
        ImGui::End();
    ImGui::End();
    ImGuiWindow* hovered = g.HoveredWindow;
    m_wantMouse = g.HoveredId != 0 || (hovered && std::string_view(hovered->RootWindow->Name) != "##screen");
    ImGui::Render();
    m_inPass = false;
    m_frameDone = true;
    // Emptied in place (the names swap places): the lists keep their room for the next pass.
    std::swap(m_previousNames, m_pass.names);
    m_pass.names.reset();
    m_pass.frames.clear();
    m_pass.nextControlName.clear();
    m_pass.skin.reset();
    m_pass.color = Color{1, 1, 1, 1};
    m_pass.controlCounter = 0;
    m_pass.openScrollViews = 0;
}

NamedControl& ControlNames::put(std::string_view name) {
    for (size_t i = 0; i < m_count; ++i)
        if (m_entries[i].first == name)
            return m_entries[i].second;
    if (m_count == m_entries.size())
        m_entries.emplace_back();
    auto& e = m_entries[m_count++];
    e.first.assign(name);
    e.second = {};
    return e.second;
}

const NamedControl* ControlNames::find(std::string_view name) const {
    for (size_t i = 0; i < m_count; ++i)
        if (m_entries[i].first == name)
            return &m_entries[i].second;
    return nullptr;
}

std::string_view ControlNames::nameOf(unsigned id) const {
    for (size_t i = 0; i < m_count; ++i)
        if (m_entries[i].second.id == id)
            return m_entries[i].first;
    return {};
}

ImDrawData* GuiSystem::drawData() const {
    if (!m_frameDone)
        return nullptr;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    ImDrawData* d = ImGui::GetDrawData();
    ImGui::SetCurrentContext(previous);
    return d;
}

ImDrawList* GuiSystem::canvasDrawList() const {
    if (!m_inPass)
        return nullptr;
    ImGui::SetCurrentContext(m_context);
    return ImGui::GetBackgroundDrawList();
}

// ---- lists of at most 65,536 vertices -------------------------------------------------------
ShortIndexLists::ShortIndexLists() : m_data(std::make_unique<ImDrawData>()) {}
ShortIndexLists::~ShortIndexLists() = default;

ImDrawData* ShortIndexLists::split(ImDrawData* data) {
    if (!data)
        return nullptr;
    bool segmented = false;
    for (int l = 0; l < data->CmdListsCount && !segmented; ++l)
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
            segmented |= cmd.VtxOffset != 0;
    if (!segmented)
        return data;
    m_lists.clear();
    size_t used = 0;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        ImDrawList& from = *data->CmdLists[l];
        const ImVector<ImDrawCmd>& cmds = from.CmdBuffer;
        for (int c = 0; c < cmds.Size;) {
            // One part per run of commands on the same vertex segment.
            const unsigned first = cmds[c].VtxOffset;
            unsigned end = static_cast<unsigned>(from.VtxBuffer.Size);
            int next = c;
            while (next < cmds.Size && cmds[next].VtxOffset == first)
                ++next;
            if (next < cmds.Size)
                end = cmds[next].VtxOffset;
            if (used == m_parts.size())
                m_parts.push_back(std::make_unique<ImDrawList>(from._Data));
            ImDrawList& part = *m_parts[used++];
            part._Data = from._Data;
            part.Flags = from.Flags;
            part.CmdBuffer.resize(0);
            part.IdxBuffer.resize(0);
            part.VtxBuffer.resize(0);
            const unsigned count = end > first ? end - first : 0;
            part.VtxBuffer.resize(static_cast<int>(count));
            if (count)
                std::memcpy(part.VtxBuffer.Data, from.VtxBuffer.Data + first, count * sizeof(ImDrawVert));
            for (; c < next; ++c) {
                ImDrawCmd cmd = cmds[c];
                const unsigned at = static_cast<unsigned>(part.IdxBuffer.Size);
                if (!cmd.UserCallback && cmd.ElemCount) {
                    part.IdxBuffer.resize(static_cast<int>(at + cmd.ElemCount));
                    std::memcpy(part.IdxBuffer.Data + at, from.IdxBuffer.Data + cmd.IdxOffset,
                                cmd.ElemCount * sizeof(ImDrawIdx));
                }
                cmd.IdxOffset = at;
                cmd.VtxOffset = 0;
                part.CmdBuffer.push_back(cmd);
            }
            m_lists.push_back(&part);
        }
    }
    *m_data = *data;
    m_data->CmdLists = m_lists.data();
    m_data->CmdListsCount = static_cast<int>(m_lists.size());
    return m_data.get();
}

}  // namespace tx
