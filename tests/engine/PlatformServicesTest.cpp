/*
 * Checks what the platform layer lets out of the app and what it reports about the system. Links
 * pass a filter first, then go to an opener program or, when one is set, to a log file. The tests
 * put scripts, logs and desktop entries in temporary directories, so no browser is started and the
 * installed packages are known.
 */
#include "engine/platform/PlatformServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/App.h"
#include "support/TempDir.h"

using namespace engine;

TEST(PlatformServices, OnlyWebAndStoreLinksOpen) {
    struct Case {
        const char* url;
        const char* opened;  // nullptr: refused
    } cases[] = {
        {"https://example.com/page?a=1", "https://example.com/page?a=1"},
        {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
        {"market://details?id=com.studio.solitaire",
         "https://play.google.com/store/apps/details?id=com.studio.solitaire"},
        {"market://details?id=com.studio.solitaire&referrer=x",
         "https://play.google.com/store/apps/details?id=com.studio.solitaire"},
        {"market://details?id=../../etc", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"https://example.com/a b", nullptr},
        {"https://example.com/\n--help", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto opened = PlatformServices::ToOpenableUrl(c.url);
        // A store link is rebuilt as a web address from its id alone, so the extra referrer
        // parameter disappears; an id that is not a plain package name is refused.
        if (c.opened)
            EXPECT_EQ(opened, std::optional<std::string>(c.opened)) << c.url;
        else
            EXPECT_FALSE(opened) << c.url;
    }
}

TEST(PlatformServices, TheOpenerGetsTheLinkAsOneArgumentWithoutAShell) {
    testing_support::TempDir dir;
    const auto record = dir / "argv.txt";
    const auto opener = dir / "opener.sh";
    // The script prints each argument on its own line, so a link split into several arguments
    // would not come back whole as the first line.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                          << record.string() << "\n";
    // The opener is started as a program, so the file needs its execute permission.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    App app;
    auto& platform = app.Service<PlatformServices>();
    platform.SetOpener(opener.string());
    // Shell syntax in a link stays text: it reaches the opener whole and runs nothing.
    ASSERT_TRUE(platform.OpenURL("https://example.com/?q=$(touch${IFS}pwned);x=`id`"));
    EXPECT_FALSE(platform.OpenURL("ftp://example.com"));
    std::string line;
    // The opener runs on its own after OpenURL returns, so the record is polled for up to 200 × 10
    // ms, about two seconds, until a line appears.
    for (int i = 0; i < 200 && line.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::getline(in, line);
    }
    EXPECT_EQ(line, "https://example.com/?q=$(touch${IFS}pwned);x=`id`");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

// The harness's stand-in for the opener: links are written down as the opener would get them, after
// the same check, and nothing is started.
TEST(PlatformServices, WithALinkLogLinksAreWrittenDownInsteadOfOpened) {
    testing_support::TempDir dir;
    App app;
    auto& platform = app.Service<PlatformServices>();
    // No such program exists in the directory, so the successes below can't depend on starting it.
    platform.SetOpener((dir / "never-started").string());
    platform.SetOpenedUrlLog(dir / "opened.txt");
    EXPECT_TRUE(platform.OpenURL("https://example.com/a"));
    EXPECT_TRUE(platform.OpenURL("market://details?id=com.pz.a"));
    EXPECT_FALSE(platform.OpenURL("file:///etc/passwd"));
    std::ifstream in(dir / "opened.txt");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Accepted links appear one per line in call order, the store link already rewritten, and the
    // refused file link leaves no trace.
    EXPECT_EQ(text, "https://example.com/a\nhttps://play.google.com/store/apps/details?id=com.pz.a\n");
}

TEST(PlatformServices, InstalledPackagesAreDesktopEntriesAndNamesNeverBecomePaths) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "share/applications");
    std::ofstream(dir / "share/applications/com.studio.spider.desktop") << "[Desktop Entry]\n";
    std::ofstream(dir / "secret.desktop") << "[Desktop Entry]\n";
    // Both search locations point into the temporary directory, so packages installed on the
    // machine running the test can't affect the answers.
    setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
    setenv("XDG_DATA_DIRS", (dir / "none").c_str(), 1);
    App app;
    auto& platform = app.Service<PlatformServices>();
    EXPECT_TRUE(platform.IsPackageInstalled("com.studio.spider"));
    EXPECT_FALSE(platform.IsPackageInstalled("com.studio.freecell"));
    EXPECT_FALSE(platform.IsPackageInstalled("../secret"));
    EXPECT_FALSE(platform.IsPackageInstalled(""));
    // The variables belong to the whole process, so they are cleared before later tests run, when
    // the directory they name no longer exists.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
}

TEST(PlatformServices, MoveToBackPausesWithoutAWindow) {
    App app;
    auto& platform = app.Service<PlatformServices>();
    // With no handler set, the app is simply paused; once one is set below, the call reaches it.
    platform.MoveToBack();
    EXPECT_TRUE(app.isPaused());
    bool minimised = false;
    platform.SetMoveToBack([&] { minimised = true; });
    platform.MoveToBack();
    EXPECT_TRUE(minimised);
}
