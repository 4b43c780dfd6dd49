// The forced redirect at start-up: the replacement app's store page opens unless that app is
// installed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/core/AdWorld.h"
#include "engine/platform/PlatformServices.h"
#include "support/TempDir.h"

namespace {

// Gives each case its own desktop: installed apps are looked up in a temporary folder, and
// addresses are opened by a script that writes them down. The environment variables belong to the
// whole process, so SetUp saves them and TearDown puts them back.
struct AdSdkRedirectWorld : ads_testing::AdWorld {
    testing_support::TempDir desktop;  // the XDG folders, with the opener's record beside them
    std::string savedHome, savedDirs;

    void SetUp() override {
        AdWorld::SetUp();
        // Copied into a string, since the pointer from getenv may become invalid once setenv
        // changes the variable. A variable that was unset leaves the string empty, which TearDown
        // takes as the sign to unset it again.
        if (const char* h = std::getenv("XDG_DATA_HOME")) savedHome = h;
        if (const char* d = std::getenv("XDG_DATA_DIRS")) savedDirs = d;
        setenv("XDG_DATA_HOME", desktop.path().c_str(), 1);
        // This folder is never created, so an app counts as installed only through the
        // applications folder made below.
        setenv("XDG_DATA_DIRS", (desktop / "none").c_str(), 1);
        std::filesystem::create_directories(desktop / "applications");
        const auto opener = desktop / "opener.sh";
        // The script appends its first argument as one line to opened.txt. It has to be made
        // executable before it can serve as the opener.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " << (desktop / "opened.txt").string()
                              << "\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        app->Service<engine::PlatformServices>().SetOpener(opener.string());
    }
    void TearDown() override {
        savedHome.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
        savedDirs.empty() ? unsetenv("XDG_DATA_DIRS") : setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1);
    }
    // What the opener was given, waiting up to `patience` for it to run.
    std::string Opened(std::chrono::milliseconds patience) {
        const auto until = std::chrono::steady_clock::now() + patience;
        std::string line;
        // The opener runs on its own time, so the record is polled every 10 ms. It is read at
        // least once, and an empty result means that no line came within the whole wait.
        do {
            std::ifstream in(desktop / "opened.txt");
            if (std::getline(in, line)) return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < until);
        return "";
    }
};

}  // namespace

TEST_F(AdSdkRedirectWorld, ForceRedirectOpensTheUnescapedAddressOfAnAppNotInstalled) {
    auto values = TwoNetworks();
    values["app_opts"] = "force_redirect=1;redirect_url=https%3A%2F%2Fexample.com%2Fstore?id=com.pz.next";
    Start(values);
    // %3A has become a colon and each %2F a slash; the part that was not escaped passes unchanged.
    EXPECT_EQ(Opened(std::chrono::seconds(5)), "https://example.com/store?id=com.pz.next");
    EXPECT_TRUE(sdk().isAdInited);  // the ads start all the same
}

TEST_F(AdSdkRedirectWorld, NoRedirectWhenTheAppIsInstalledOrTheModeIsNotOne) {
    std::ofstream(desktop / "applications/com.pz.next.desktop") << "[Desktop Entry]\n";
    auto values = TwoNetworks();
    values["app_opts"] = "force_redirect=1;redirect_url=https://example.com/store?id=com.pz.next";
    Start(values);
    Restart();
    values["app_opts"] = "force_redirect=2;redirect_url=https://example.com/store?id=com.pz.other";
    Start(values);
    // One look covers both starts, since the record would still hold an address opened by the
    // first. Proving that nothing comes costs the full 300 ms.
    EXPECT_EQ(Opened(std::chrono::milliseconds(300)), "");
}
