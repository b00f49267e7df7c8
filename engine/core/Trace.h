#pragma once
// The moments a designer follows a headless run by (`tethrix run --trace`): scene loads and
// changes, the player entering a trigger volume, doors, pickups. Nobody listens in a normal
// run, and then a caller builds no text: test `Trace::on()` before composing a line.
#include <functional>
#include <string>

namespace tx {

class Trace {
public:
    using Sink = std::function<void(const std::string& what)>;
    static void setSink(Sink sink) { sink_() = std::move(sink); }
    static bool on() { return static_cast<bool>(sink_()); }
    static void note(const std::string& what) {
        if (on())
            sink_()(what);
    }

private:
    static Sink& sink_() {
        static Sink s;
        return s;
    }
};

}  // namespace tx
