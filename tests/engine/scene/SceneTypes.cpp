/*
 * Makes the scene tests' component types known to the engine: it binds the names used in scene
 * files to the members of Every, registers both behaviours, and installs the loader that turns a
 * text file into a TestClip.
 */
#include "tests/engine/scene/SceneTypes.h"

#include <fstream>
#include <sstream>

namespace tx::test {

void Every::describe(Schema<Every>& s) {
    s.field("flag", &Every::flag)
        .field("count", &Every::count)
        .field("speed", &Every::speed)
        .field("label", &Every::label)
        .field("size", &Every::size)
        .field("offset", &Every::offset)
        .field("plane", &Every::plane)
        .field("turn", &Every::turn)
        .field("tint", &Every::tint)
        .field("gait", &Every::gait)
        .field("mask", &Every::mask)
        .field("target", &Every::target)
        .field("head", &Every::head)
        .field("peer", &Every::peer)
        .field("clip", &Every::clip)
        .field("weights", &Every::weights)
        .field("stops", &Every::stops)
        .field("onDone", &Every::onDone);
    s.op("Open", &Every::Open);
}

TX_REGISTER(Every);
TX_REGISTER(Needy);

namespace {
// The constant is there for its initializer, which registers the loader during static
// initialization, so no test has to call anything first.
const bool kClipLoader [[maybe_unused]] =
    Assets::registerLoader<TestClip>([](const std::string& file, std::string&) -> std::shared_ptr<Asset> {
        auto clip = std::make_shared<TestClip>();
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        clip->text = text.str();
        return clip;
    });
}  // namespace

}  // namespace tx::test
