#include "engine/backends/gl/GuiRenderer.h"

#include <imgui.h>

#include "engine/backends/gl/GlApi.h"

#include "engine/gui/Fonts.h"
#include "engine/gui/GuiSystem.h"
#include "imgui_impl_opengl3.h"

namespace tx {

namespace {
ImGuiContext* g_initialisedFor = nullptr;
int g_fontVersion = -1;
}

void renderGuiDrawData() {
    ImGuiContext* ctx = ImGui::GetCurrentContext();
    if (!ctx)
        return;
    if (g_initialisedFor != ctx) {
        if (g_initialisedFor)
            shutdownGuiRenderer();
        ImGui_ImplOpenGL3_Init(glContextIsEs() ? "#version 300 es" : "#version 330 core");
        g_initialisedFor = ctx;
    }
    ImGuiIO& io = ImGui::GetIO();
    ImTextureID builtWith = io.Fonts->TexID;  // what this frame's draw lists were made with
    ImGui_ImplOpenGL3_NewFrame();  // makes the shaders and the font texture the first time
    // The shared font atlas grows when a new size is asked for: its texture is made again.
    if (g_fontVersion != Fonts::version()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
        g_fontVersion = Fonts::version();
    }
    // The scene's passes leave sampler objects bound; the GUI's textures (the font atlas has no
    // mip maps) must be sampled with their own settings.
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    ImDrawData* data = ImGui::GetDrawData();
    if (!data || !data->Valid)
        return;
    // Lists made before the font texture existed (or was made again) point at the old one.
    if (builtWith != io.Fonts->TexID)
        for (int l = 0; l < data->CmdListsCount; ++l)
            for (ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
                if (cmd.TextureId == builtWith)
                    cmd.TextureId = io.Fonts->TexID;
    // GLES has no base-vertex draw: lists past 16-bit indices go over one segment at a time.
    static ShortIndexLists shortLists;
    ImGui_ImplOpenGL3_RenderDrawData(shortLists.split(data));
}

void shutdownGuiRenderer() {
    if (g_initialisedFor && ImGui::GetCurrentContext() == g_initialisedFor)
        ImGui_ImplOpenGL3_Shutdown();
    g_initialisedFor = nullptr;
    g_fontVersion = -1;
}

void guiRendererContextReplaced() {
    // The renderer's names died with the old context; shutting it down deletes the same numbers
    // in the new one, harmless while nothing has been made there yet (a name not in use is an
    // error GL reports and does nothing with, so the reports are cleared).
    shutdownGuiRenderer();
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace tx
