// An image's fill type set from scene data, where "type" already names the component.
#include <gtest/gtest.h>

#include "engine/ui/Graphics.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

TEST(Image, SceneDataSetsTheFillTypeAsImageType) {
    Sim sim;
    auto faults = loadScene(sim, R"({"objects": [{"id": "bar", "name": "Bar", "components": [
        {"type": "RectTransform"}, {"type": "Image", "drawAs": "Filled", "fillAmount": 0.25}]}]})");
    ASSERT_TRUE(faults.empty()) << faults.front();
    Image* image = objectNamed(sim, "Bar")->component<Image>();
    EXPECT_EQ(image->type, ImageDraw::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}
