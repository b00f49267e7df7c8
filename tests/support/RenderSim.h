#pragma once
// Rendering helpers for tests: cameras, lit boxes, and an offscreen GL context that skips the
// test (with a message) when there is no display.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backends/gl/GlDevice.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/Sim.h"

namespace tx::test {

inline Camera& spawnCamera(Sim& sim, Vector3 position = {}, Vector3 euler = {}, const char* tag = "MainCamera") {
    SceneObject& o = sim.spawn("Camera", position);
    o.setTag(tag);
    o.transform().setEulerAngles(euler);
    return sim.add<Camera>(o);
}

/// A unit cube with its own material of `color`.
inline SceneObject& spawnBox(Sim& sim, Vector3 position, Color color, const char* shader = "Lit") {
    SceneObject& o = createShape(BasicShape::Cube, &sim.world);
    o.transform().setPosition(position);
    auto m = std::make_shared<Material>(shader);
    m->setColor(color);
    o.component<MeshRenderer>()->setSharedMaterial(m);
    return o;
}

/// A hidden window whose GL device draws "the screen" offscreen at width x height.
class OffscreenGl {
public:
    OffscreenGl(int width, int height) : m_width(width), m_height(height) {
        WindowOptions o;
        o.hidden = true;
        o.requireDisplay = false;
        o.vsync = false;
        o.width = width;
        o.height = height;
        m_window = SdlWindow::open(o, m_error);
        if (m_window) {
            m_window->device().setOffscreenScreen(width, height);
            Screen::setSize(width, height);
        }
    }
    ~OffscreenGl() { m_window.reset(); }
    bool ok() const { return m_window != nullptr; }
    const std::string& error() const { return m_error; }
    GlDevice& device() { return m_window->device(); }
    SdlWindow& window() { return *m_window; }
    std::vector<Rgba8> readScreen() {
        std::vector<Rgba8> px(static_cast<size_t>(m_width) * m_height);
        device().readPixels(nullptr, 0, 0, m_width, m_height, px.data());
        return px;
    }
    Rgba8 pixel(const std::vector<Rgba8>& px, int x, int y) const {
        return px[static_cast<size_t>(y) * m_width + x];
    }

private:
    int m_width, m_height;
    std::string m_error;
    std::unique_ptr<SdlWindow> m_window;
};

#define TX_REQUIRE_GL(gl) \
    if (!(gl).ok())       \
    GTEST_SKIP() << "no display for a GL context (" << (gl).error() << "); CI runs this under Xvfb"

}  // namespace tx::test
