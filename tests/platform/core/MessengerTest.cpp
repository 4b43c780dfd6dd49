/*
 * Checks the static, typed messenger: listeners are added under a name with a parameter list, and
 * a broadcast must use the same list to reach them. The calls are recorded in `heard`, in the
 * order they happen. The listeners belong to the running app, so the fixture's app has to exist
 * before any call, and a new one for each test starts empty.
 */
#include "engine/App.h"
#include "platform/core/Messenger.h"
#include "platform/core/MessengerHelper.h"
#include "platform/core/MessengerMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pz::Messenger;

namespace {

struct MessengerTest : testing::Test {
    engine::App app;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(MessengerTest, ListenersRunAtOnceInTheOrderAdded) {
    // `who` is captured as a pointer, which stays valid because it points at string literals.
    for (const char* who : {"first", "second", "third"})
        Messenger::AddListener<int, std::string>(
            pz::MESSAGE_ADSDK_EVENT, [this, who](int value, std::string text) {
                heard.push_back(std::string(who) + ":" + std::to_string(value) + text);
            });
    Messenger::Broadcast<int, std::string>(pz::MESSAGE_ADSDK_EVENT, 7, "!");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:7!", "second:7!", "third:7!"}));
}

TEST_F(MessengerTest, ANameNobodyListensToIsIgnored) {
    EXPECT_NO_THROW(Messenger::Broadcast<int>("nobody listens", 1));
    EXPECT_NO_THROW(Messenger::Broadcast(pz::MESSAGE_ADCONFIG_READY));
}

TEST_F(MessengerTest, AddingAnotherSignatureFailsWithBothTypes) {
    // The first listener fixes the signature of "E" as int; the string listener and the one
    // without parameters are both refused when added.
    Messenger::AddListener<int>("E", [](int) {});
    try {
        Messenger::AddListener<std::string>("E", [](std::string) {});
        FAIL() << "no exception";
    } catch (const pz::ListenerException& e) {
        EXPECT_STREQ(
            e.what(),
            "Attempting to add listener with inconsistent signature for event type E. Current listeners "
            "have type Callback<int> and listener being added has type Callback<std::string>");
    }
    EXPECT_THROW(Messenger::AddListener<>("E", [] {}), pz::ListenerException);
}

TEST_F(MessengerTest, BroadcastingAnotherSignatureFails) {
    Messenger::AddListener<std::string>(pz::MESSAGE_ANALYTICS_INIT, [](std::string) {});
    try {
        // Here the check falls on the sender: the one listener takes a string, and the broadcast
        // carries nothing.
        Messenger::Broadcast<>(pz::MESSAGE_ANALYTICS_INIT);
        FAIL() << "no exception";
    } catch (const pz::BroadcastException& e) {
        EXPECT_STREQ(
            e.what(),
            "Broadcasting message \"MESSAGE_ANALYTICS_INIT\" but listeners have a different signature than "
            "the broadcaster.");
    }
}

TEST_F(MessengerTest, ANameWhoseLastListenerLeftTakesANewSignature) {
    const auto id = Messenger::AddListener<int>("E", [](int) {});
    // The signature goes with the last listener. If it stayed, the add below would throw as it
    // does in the test of inconsistent signatures.
    Messenger::RemoveListener(id);
    Messenger::AddListener<>("E", [this] { heard.push_back("new"); });
    Messenger::Broadcast("E");
    EXPECT_EQ(heard, std::vector<std::string>{"new"});
}

TEST_F(MessengerTest, ListenersChangedDuringABroadcastTakeEffectAtTheNext) {
    pz::MessengerListenerId second;
    const auto first = Messenger::AddListener<>("E", [&] {
        heard.push_back("first");
        // Unlike on the EventManager bus, a listener removed in the middle of a broadcast still
        // gets that broadcast, so "second" is heard once more. The one added here has to wait.
        Messenger::RemoveListener(second);
        Messenger::AddListener<>("E", [&] { heard.push_back("added"); });
    });
    second = Messenger::AddListener<>("E", [&] { heard.push_back("second"); });
    Messenger::Broadcast("E");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    // Without this, the next broadcast would run "first" again and add yet another listener.
    Messenger::RemoveListener(first);
    Messenger::Broadcast("E");
    EXPECT_EQ(heard, std::vector<std::string>{"added"});
}

TEST_F(MessengerTest, DisablingTheHelperDropsAllButPermanentNames) {
    Messenger::AddListener<>("passing", [&] { heard.push_back("passing"); });
    Messenger::AddListener<>("kept", [&] { heard.push_back("kept"); });
    // The mark belongs to the name, not to a listener, and is what carries "kept" through the
    // disabling of the helper below.
    Messenger::MarkAsPermanent("kept");
    auto* helper = app.FindObjectOfType<pz::MessengerHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->node().parent(), &app.persistentRoot());
    helper->SetEnabled(false);
    Messenger::Broadcast("passing");
    Messenger::Broadcast("kept");
    EXPECT_EQ(heard, std::vector<std::string>{"kept"});
    EXPECT_FALSE(Messenger::HasListeners("passing"));
}

TEST_F(MessengerTest, EachAppHasItsOwnListeners) {
    Messenger::AddListener<>("E", [&] { heard.push_back("outer app"); });
    {
        // While this app lives, the static calls go to it, so "E" can take an int here although
        // the outer app's "E" takes nothing.
        engine::App other;
        Messenger::AddListener<int>("E", [&](int) { heard.push_back("other app"); });  // no signature clash
        Messenger::Broadcast<int>("E", 1);
    }
    // With the inner app gone the calls reach the outer app again, and its listener is still
    // registered.
    Messenger::Broadcast("E");
    EXPECT_EQ(heard, (std::vector<std::string>{"other app", "outer app"}));
}
