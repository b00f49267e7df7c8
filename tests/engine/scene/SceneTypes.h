#pragma once
// Component types the scene tests load from files.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Project.h"
#include "engine/scene/SceneObject.h"

namespace tx::test {

enum class Gait { Walk, Run, Crawl };

struct Stop {
    float wait = 1;
    Ref<SceneObject> marker;
    static void describe(Schema<Stop>& s) { s.field("wait", &Stop::wait).field("marker", &Stop::marker); }
};

/// A sound-like asset read from a text file (the test's own kind of asset).
class TestClip : public Asset {
public:
    std::string text;
};

/// One field of every kind a scene can set; records its lifecycle in `journal()`.
class Every : public Behaviour {
public:
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    Vector2 size{1, 1};
    Vector3 offset{0, 1, 0};
    Vector4 plane;
    Quaternion turn;
    Color tint = Color::white;
    Gait gait = Gait::Walk;
    LayerMask mask;
    Ref<SceneObject> target;
    Ref<Transform> head;
    Ref<Every> peer;
    std::shared_ptr<TestClip> clip;
    std::vector<float> weights;
    std::vector<Stop> stops;
    Event onDone;

    int opens = 0;
    bool targetSetAtCreation = false;
    void Open() { ++opens; }

    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    void created() override {
        targetSetAtCreation = static_cast<bool>(target);
        journal().push_back("created " + name());
    }
    void turnedOff() override { journal().push_back("disable " + name()); }
    void removed() override { journal().push_back("destroy " + name()); }

    static void describe(Schema<Every>& s);
};

/// A behaviour whose door a scene must set.
class Needy : public Behaviour {
public:
    Ref<SceneObject> door;
    static void describe(Schema<Needy>& s) { s.field("door", &Needy::door).required(); }
};

}  // namespace tx::test

TX_ENUM_NAMES(tx::test::Gait, "Walk", "Run", "Crawl");
