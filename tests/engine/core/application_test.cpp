/*
 * Calls Application::openLink with a recording opener and checks what becomes of an address:
 * handed over unchanged, refused with a logged error, only logged in a headless run, or reported
 * as failed by the opener. The recorder appends to a global list, which WindowedRun empties on
 * construction. A WindowedRun must stay alive around the calls, because its destructor clears the
 * opener and turns headless mode back on.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Sim.h"

using namespace tx;
using tx::test::Sim;

namespace {

std::vector<std::string> g_opened;
bool recordOpen(const std::string& url) {
    g_opened.push_back(url);
    return true;
}

// Restores the run mode and the opener whatever a test did.
struct WindowedRun {
    explicit WindowedRun(bool headless) {
        g_opened.clear();
        Application::setHeadless(headless);
        Application::setLinkOpener(recordOpen);
    }
    ~WindowedRun() {
        Application::setLinkOpener(nullptr);
        Application::setHeadless(true);
    }
};

struct UrlCase {
    const char* url;
    bool opened;
};

TEST(OpenURL, OnlyPlainWebAddressesReachTheSystemOpenerAsTheyAre) {
    const UrlCase cases[] = {
        {"https://example.org/tethrix", true},
        {"http://example.org/a?b=1&c=2;d", true},  // query characters are harmless without a shell
        {"HTTPS://Example.org/", true},            // schemes are case-blind
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"steam://run/1", false},
        {"https://", false},                 // no host at all
        {"https://example.org/a b", false},  // a space splits an argument in many openers
        {"https://example.org/\n--new-window", false},
        {"https://example.org/\"quoted\"", false},
        {"https://example.org/`id`", false},
        {"", false},
        {" https://example.org", false},
    };
    for (const UrlCase& c : cases) {
        // Rebuilt for each row, because the error count is compared with exactly 0 or 1 for that
        // address alone.
        Sim sim;
        WindowedRun run(false);
        EXPECT_EQ(Application::openLink(c.url), c.opened) << c.url;
        if (c.opened) {
            // Asserted before g_opened[0] is read; the size also shows that the opener ran once,
            // not twice.
            ASSERT_EQ(g_opened.size(), 1u) << c.url;
            EXPECT_EQ(g_opened[0], c.url);
            EXPECT_EQ(sim.errors(), 0) << c.url;
        } else {
            EXPECT_TRUE(g_opened.empty()) << c.url;
            EXPECT_EQ(sim.errors(), 1) << c.url;
            EXPECT_TRUE(sim.logged("refused to open")) << c.url;
        }
    }
}

TEST(OpenURL, AHeadlessRunLogsTheAddressInsteadOfOpeningIt) {
    Sim sim;
    WindowedRun run(true);
    // Logging in place of opening counts as success, so callers see the same result in a headless
    // run.
    EXPECT_TRUE(Application::openLink("https://example.org/credits"));
    EXPECT_TRUE(g_opened.empty());
    EXPECT_TRUE(sim.logged("would open https://example.org/credits"));
    EXPECT_EQ(sim.errors(), 0);
}

TEST(OpenURL, AnOpenerThatFailsIsReportedAsAFailure) {
    Sim sim;
    WindowedRun run(false);
    // Has to follow WindowedRun, whose constructor would otherwise put recordOpen back in its
    // place.
    Application::setLinkOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::openLink("https://example.org/"));
    EXPECT_TRUE(sim.logged("could not open https://example.org/"));
}

}  // namespace
