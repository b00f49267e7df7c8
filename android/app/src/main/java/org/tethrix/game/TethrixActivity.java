package org.tethrix.game;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, loading SDL2 and then libmain.so, whose SDL_main
 * (android/app/src/main/cpp/AndroidMain.cpp) unpacks the content and runs the game.
 * Its C++ standard library is loaded first: both native libraries use the shared one.
 */
public class TethrixActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "main"};
    }
}
