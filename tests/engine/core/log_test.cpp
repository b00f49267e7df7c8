// The engine log: its counts hold every line, however many the log keeps.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include "engine/core/Files.h"

using namespace tx;

TEST(Log, AnEarlyErrorStaysCountedAfterItsLineIsNoLongerKept) {
    Log::clear();
    Log::setQuiet(true);
    Log::error("the door lost its hinge");
    Log::warning("a late warning");
    for (int i = 0; i < 25000; ++i)
        Log::info("step");
    EXPECT_FALSE(Log::contains("the door lost its hinge")) << "the log keeps only the last lines";
    EXPECT_EQ(Log::count(LogLevel::Error), 1);
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
    EXPECT_EQ(Log::count(LogLevel::Info), 25000);
    Log::clear();
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
    Log::setQuiet(false);
}

TEST(Files, TextForAFaultLineIsCutToAReadableLength) {
    const std::string huge(200'000, 'x');
    std::string cut = clipped(huge);
    EXPECT_LT(cut.size(), 120u);
    EXPECT_NE(cut.find("(200000 bytes)"), std::string::npos);
    EXPECT_EQ(clipped("speed"), "speed");
    // Never inside a character of several bytes: the line stays valid UTF-8.
    std::string accents;
    for (int i = 0; i < 60; ++i)
        accents += "\xC3\xA9";  // é
    std::string cutAccents = clipped(accents, 81);
    EXPECT_EQ(cutAccents.substr(0, 80), accents.substr(0, 80));
    EXPECT_EQ(cutAccents[80], '.');
}
