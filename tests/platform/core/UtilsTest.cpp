/*
 * Checks the parsing of whole numbers with a fallback, the pause on stepping aside, and the bounds
 * of random numbers.
 */
#include "platform/core/Utils.h"

#include <gtest/gtest.h>

#include "engine/App.h"

TEST(Utils, ParserIntReadsAWholeIntWithSignAndBlanksAndNothingElse) {
    // The fallback is -1. 2147483647 is the largest int and still parses, while 99999999999 does
    // not fit and gives the fallback.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"24", 24},  {" 48 ", 48}, {"-5", -5},  {"+72", 72}, {"\t9\n", 9},        {"", -1},
        {"abc", -1}, {"12x", -1},  {"1 2", -1}, {"+-3", -1}, {"99999999999", -1}, {"2147483647", 2147483647},
        {"3.5", -1}, {"-", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pz::Utils::ParserInt(c.text, -1), c.expected) << '"' << c.text << '"';
}

TEST(Utils, SentToBackStepsAsideAndGetRandomIntStaysInRange) {
    engine::App app;
    pz::Utils::SentToBack();
    EXPECT_TRUE(app.isPaused()) << "without a window the app is paused";
    for (int i = 0; i < 200; ++i) {
        const int n = pz::Utils::GetRandomInt(5);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 5);
    }
    // An empty range has no number below its bound; the answer is 0.
    EXPECT_EQ(pz::Utils::GetRandomInt(0), 0);
}
