/*
 * Feeds argument lists to the command-line parser and checks its three outcomes: a refusal with a
 * message, a filled-in result, and a request for help. The tests go through one helper that
 * supplies the program name, so their lists hold only the options.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the list by value because it puts the program name in front. No null pointer follows the
// last argument, so an option whose value is missing can only be noticed from the count.
std::optional<app::CommandLine> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "solitaire");
    return app::CommandLine::Parse(int(args.size()), args.data(), error);
}

}  // namespace

TEST(CommandLine, RefusesEveryValueThatIsNotExactlyWhatItAsksFor) {
    // Covers trailing text, leading spaces and signs, too few or too many parts, numbers too large
    // for their type, an empty preference name, empty values, options with their value missing,
    // and an unknown option.
    const std::vector<std::vector<const char*>> refused = {
        {"--screen", "720x1280x3"},
        {"--screen", "720x"},
        {"--screen", "x1280"},
        {"--screen", " 720x1280"},
        {"--screen", "+720x1280"},
        {"--screen", "720x99999999999999999999"},
        {"--dpi", "420,1"},
        {"--dpi", "420dpi"},
        {"--dpi", ""},
        {"--safe-area", "1,2,3,4,5"},
        {"--safe-area", "1,2,3"},
        {"--safe-area", "1,2,3,"},
        {"--seed", "-1"},
        {"--seed", " 7"},
        {"--seed", "99999999999999999999999"},
        {"--seed", "7x"},
        {"--now", "2027-01-15"},
        {"--pref", "=1"},
        {"--screen"},
        {"--frobnicate", "1"},
        {"--config-url", ""},
        {"--config-url"},
        {"--open-url-log", ""},
        {"--open-url-log"},
        {"--ads-sim"},
    };
    for (const auto& args : refused) {
        std::string error;
        std::string shown;
        for (const char* arg : args) shown += std::string(arg) + " ";
        EXPECT_FALSE(Parse(args, error)) << shown;
        // A refusal must also say why, so an empty result alone is not enough.
        EXPECT_FALSE(error.empty()) << shown;
    }
}

TEST(CommandLine, TakesWellFormedValues) {
    std::string error;
    const auto cl =
        Parse({"--screen", "1080x2340", "--dpi", "420", "--safe-area", "0,80,1080,2200", "--seed",
               "18446744073709551615", "--pref", "a=b=c", "--config-url", "http://127.0.0.1:9/c.json",
               "--ads-sim", "fill=1,latency=0.2", "--open-url-log", "/tmp/opened.txt", "--headless"},
              error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->options.screen.width, 1080);
    EXPECT_EQ(cl->options.screen.height, 2340);
    EXPECT_EQ(cl->options.screen.dpi, 420.f);
    EXPECT_EQ(cl->options.screen.safeArea.height, 2200.f);
    // 2340 high, less 80 from the top and 2200 of safe height, leaves 60 below.
    EXPECT_EQ(cl->options.screen.safeArea.y, 60.f);  // flipped to the bottom-left origin
    // The largest 64-bit unsigned value, which a signed or floating-point parse would not keep
    // exactly.
    EXPECT_EQ(cl->options.seed, 18446744073709551615ull);
    ASSERT_EQ(cl->prefs.size(), 1u);
    // Only the first "=" splits name from value, so the value may contain more of them.
    EXPECT_EQ(cl->prefs[0].second, "b=c");
    EXPECT_EQ(cl->options.remoteSettingsUrl, "http://127.0.0.1:9/c.json");
    EXPECT_EQ(cl->adsSim, "fill=1,latency=0.2");  // checked by the ad network, which logs a bad one
    EXPECT_EQ(cl->openUrlLog, "/tmp/opened.txt");
    EXPECT_FALSE(cl->help);
}

TEST(CommandLine, HelpIsAnAnswerNotAnError) {
    for (const char* flag : {"--help", "-h"}) {
        std::string error;
        // The unknown option after the help flag would be refused on its own; here it must not
        // turn the answer into an error.
        const auto cl = Parse({"--seed", "1", flag, "--frobnicate"}, error);
        ASSERT_TRUE(cl) << flag;
        EXPECT_TRUE(cl->help);
        EXPECT_TRUE(error.empty());
    }
}
