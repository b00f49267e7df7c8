// References to components whose classes have a field of their own named like the handle.
#include <gtest/gtest.h>

#include "tests/support/Sim.h"

using namespace tx;
using tx::test::Sim;

namespace {
class Knobbed : public Behaviour {
public:
    Ref<Transform> handle;  // a designer's field, as on the UI stick
};
}  // namespace

TEST(Ref, ReachesAComponentWithAFieldNamedHandleAndEmptiesWhenItIsDestroyed) {
    Sim sim;
    SceneObject& o = sim.spawn("Stick");
    auto* k = o.attach<Knobbed>();
    Ref<Knobbed> byPointer = k;
    Ref<Knobbed> byReference = *k;
    EXPECT_EQ(byPointer.get(), k);
    EXPECT_EQ(byReference.get(), k);
    sim.world.removeNow(o);
    EXPECT_FALSE(byPointer);
    EXPECT_FALSE(byReference);
}
