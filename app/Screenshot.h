#pragma once
// Offscreen pictures of a run: a hidden window's GL context draws "the screen" into a buffer
// of the asked size, and `capture` writes it to a PNG file.
#include <memory>
#include <string>

namespace tx {
class SdlWindow;
}

namespace tx::app {

class Screenshot {
public:
    /// nullptr, with the reason in `error`, without a display or GL.
    /// `gles`: draw through a GLES 3.0 context instead of desktop GL.
    static std::unique_ptr<Screenshot> open(const std::string& file, int width, int height, bool gles,
                                            std::string& error);
    ~Screenshot();
    /// Draws the GUI over the frame just rendered, as `play` does after every frame.
    void drawGui();
    /// Writes the frame drawn last (scene and GUI) to the file; false after a message.
    bool capture();
    bool taken() const { return m_taken; }

private:
    Screenshot() = default;
    std::unique_ptr<SdlWindow> m_window;
    std::string m_file;
    int m_width = 0, m_height = 0;
    bool m_taken = false;
};

}  // namespace tx::app
