#include "app/Runner.h"

#include <cstdio>
#include <iostream>

#include "app/DemoRoom.h"
#include "engine/core/Log.h"

namespace tx::app {

bool parseCommonOptions(Args& args, RunOptions&) {
    if (args.flag("--quiet"))
        Log::setQuiet(true);
    std::string logFile = args.option("--log");
    if (!logFile.empty() && !Log::setFile(logFile)) {
        std::cerr << "tethrix: cannot write the log file " << logFile << "\n";
        return false;
    }
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    char x = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w > 0 &&
           h > 0 && w <= 8192 && h <= 8192;
}

bool startGame(World& world, const RunOptions& opt) {
    // Until scenes load from files, the demo room is built in code.
    if (opt.scene.empty() || opt.scene == "room") {
        buildDemoRoom(world);
        return true;
    }
    if (!opt.scene.empty()) {
        Log::error("scene loading is not available in this build: cannot load '" + opt.scene + "'");
        return false;
    }
    return true;
}
void beforeFrame(World&, const RunOptions&) {}
void afterFrame(World&, const RunOptions&) {}
void finishGame(World& world, const RunOptions&) {
    for (GameObject* o : world.objects())
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled())
                World::guard(b, "onApplicationQuit", [b] { b->onApplicationQuit(); });
}

}  // namespace tx::app
