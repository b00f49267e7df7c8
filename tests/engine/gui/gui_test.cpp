#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/gui/GUI.h"
#include "tests/support/UiSim.h"

using namespace tx;
using namespace tx::test;

TEST(Gui, Smoke) {
    Sim sim;
    uiScreen(sim);
    struct W : Behaviour {
        bool clicked = false;
        void onGUI() override { clicked |= GUI::button({10, 10, 100, 40}, "Hi"); }
    };
    auto& w = sim.add<W>(sim.spawn());
    guiClick(sim, {50, 30});
    EXPECT_TRUE(w.clicked) << sim.logText();
}
