#include "app/Runner.h"

#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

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

bool loadReplay(const std::string& path, RunOptions& opt) {
    Recording recording;
    std::vector<std::string> errors;
    if (!loadRecording(path, recording, errors)) {
        for (const std::string& e : errors)
            std::cerr << "tethrix: " << e << "\n";
        return false;
    }
    opt.replay = std::make_shared<Replay>(std::move(recording));
    return true;
}

double nextFrameTime(const RunOptions& opt, double fallback) {
    return opt.replay ? opt.replay->nextFrameTime(fallback) : fallback;
}

bool startGame(World&, const RunOptions& opt) {
    // The recorded screen size, so pixel positions mean what they meant.
    if (opt.replay && opt.replay->recording().screenWidth > 0)
        Screen::setSize(opt.replay->recording().screenWidth, opt.replay->recording().screenHeight);
    if (!opt.scene.empty()) {
        Log::error("scene loading is not available in this build: cannot load '" + opt.scene + "'");
        return false;
    }
    return true;
}
void beforeFrame(World& world, const RunOptions& opt) {
    if (opt.replay)
        opt.replay->feed(world);
}
void afterFrame(World&, const RunOptions&) {}
void finishGame(World& world, const RunOptions&) {
    for (GameObject* o : world.objects())
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled())
                World::guard(b, "onApplicationQuit", [b] { b->onApplicationQuit(); });
}

}  // namespace tx::app
