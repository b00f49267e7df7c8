#pragma once
// A headless world for tests: build objects in code, step frames with an exact frame time,
// read the log. Modules add their own helpers as free functions in tests/support/*.h.
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace tx::test {

class Sim {
public:
    Sim() {
        Log::clear();
        Log::setQuiet(true);
        world.makeCurrent();
    }
    ~Sim() { Log::setQuiet(false); }

    World world;
    float dt = 1.0f / 60.0f;

    SceneObject& spawn(std::string name = "Object", Vector3 position = {}, Transform* parent = nullptr) {
        SceneObject& o = world.createObject(std::move(name), parent);
        if (parent)
            o.transform().setLocalPosition(position);
        else
            o.transform().setPosition(position);
        return o;
    }
    template <class T>
    T& add(SceneObject& o) {
        return *o.attach<T>();
    }

    void step() { world.frame(dt); }
    void step(float frameTime) { world.frame(frameTime); }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(dt);
    }
    /// Steps whole frames of `dt` until `seconds` of real time have passed.
    void run(float seconds) {
        int n = static_cast<int>(seconds / dt + 0.5f);
        steps(n);
    }

    int errors() const { return Log::count(LogLevel::Error); }
    bool logged(std::string_view fragment) const { return Log::contains(fragment); }
    std::string logText() const {
        std::string s;
        for (const LogLine& l : Log::lines())
            s += Log::format(l) + "\n";
        return s;
    }
};

}  // namespace tx::test
