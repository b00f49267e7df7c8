/*
 * Renders into an offscreen buffer behind a hidden window and saves the result as a PNG. `open`
 * sets both the device and `Screen` to the asked size, so layout and pixels agree. After a frame
 * is rendered, `drawGui` must come before `capture`, which reads back whatever has been drawn by
 * then.
 */
#include "app/Screenshot.h"

#include <stb_image_write.h>

#include <iostream>
#include <vector>

#include "engine/backends/gl/GlDevice.h"
#include "engine/backends/gl/GuiRenderer.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace tx::app {

std::unique_ptr<Screenshot> Screenshot::open(const std::string& file, int width, int height, bool gles,
                                             std::string& error) {
    WindowOptions o;
    o.gles = gles;
    o.hidden = true;
    o.requireDisplay = false;
    o.vsync = false;
    o.width = width;
    o.height = height;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(o, error);
    if (!window)
        return nullptr;
    window->device().setOffscreenScreen(width, height);
    Screen::setSize(width, height);
    std::unique_ptr<Screenshot> s(new Screenshot());
    s->m_window = std::move(window);
    s->m_file = file;
    s->m_width = width;
    s->m_height = height;
    return s;
}

Screenshot::~Screenshot() {
    // Runs while `m_window` still exists, since members are destroyed after this body.
    shutdownGuiRenderer();
}

void Screenshot::drawGui() {
    renderGuiDrawData();
}

bool Screenshot::capture() {
    // Set before anything can fail, so `taken` also reports a failed attempt.
    m_taken = true;
    std::vector<Rgba8> pixels(static_cast<size_t>(m_width) * m_height);
    if (!m_window->device().readPixels(nullptr, 0, 0, m_width, m_height, pixels.data())) {
        std::cerr << "tethrix run: could not read the rendered picture\n";
        return false;
    }
    // Alpha left by blending would make parts of the PNG see-through.
    for (Rgba8& p : pixels)
        p.a = 255;
    // GL's rows run bottom to top; PNG's top to bottom.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(m_file.c_str(), m_width, m_height, 4, pixels.data(), m_width * 4)) {
        std::cerr << "tethrix run: cannot write " << m_file << "\n";
        return false;
    }
    Log::info("screenshot written to " + m_file);
    return true;
}

}  // namespace tx::app
