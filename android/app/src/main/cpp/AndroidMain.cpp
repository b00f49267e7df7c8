// The Android app's start: SDL's activity loads libmain.so and calls SDL_main (SDL.h names this
// `main` so) on its own thread. The packed content is unpacked into the app's data folder the
// first time (and after an update), then the game runs as `tethrix play` does on desktop: the
// same command, the same frame loop, a GLES 3.0 context, touch input.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/backends/sdl/PackedContent.h"

// app/main.cpp's main, renamed for this build (android/cmake/AndroidBuild.cmake).
int tx_command_line_main(int argc, char** argv);

namespace {
int fail(const std::string& line) {
    SDL_Log("tethrix: %s", line.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tethrix", line.c_str(), nullptr);
    return 1;
}
}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
    // SDL sets the activity's orientation when the window opens and would otherwise pick it from
    // the window's size: landscape both ways and portrait, following the sensor; the touch
    // layouts are stored per aspect.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight Portrait");
    const char* own = SDL_AndroidGetInternalStoragePath();
    if (!own || !*own)
        return fail(std::string("the app's data folder is not available: ") + SDL_GetError());
    const std::string data = own;
    // Beside the stored preferences (Application::storedDataPath), never holding them: an
    // update empties this folder. SDL_RWFromFile tries the data folder before the assets, so
    // the packed files must not share names with what lies here ("content" holds them all).
    const std::string content = data + "/content";
    tx::UnpackResult unpacked = tx::unpackContent("", content);
    if (!unpacked.ok)
        return fail("the game's files could not be unpacked: " + unpacked.error);
    SDL_Log("tethrix: %zu content files %s", unpacked.files, unpacked.copied ? "unpacked" : "already unpacked");

    // Nobody reads stderr on a phone: the log goes to a file (`adb shell run-as org.tethrix.game
    // cat files/tethrix.log`); the last run's stays beside it.
    const std::string log = data + "/tethrix.log";
    std::rename(log.c_str(), (log + ".1").c_str());

    std::vector<std::string> args = {"tethrix", "play", "--content", content, "--log", log};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return tx_command_line_main(static_cast<int>(args.size()), argv.data());
}
