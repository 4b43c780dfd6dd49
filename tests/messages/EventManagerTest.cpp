/*
 * Runs the message bus inside a live app: a handler is registered under a name, a post calls it
 * before returning, and the calls are written down in `heard` or a local list so that order and
 * number can be compared. GoogleTest builds a new fixture for each test, so the app and its bus
 * start without the listeners of the test before. The later tests change the listeners while a
 * message is being delivered, which is where the order of calls matters most.
 */
#include "engine/App.h"
#include "messages/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flow::EventManager;
using flow::Message;
using flow::MsgType;

namespace {

struct EventManagerTest : testing::Test {
    // Declared ahead of `events` because members are built in this order and the bus hangs from
    // this app's persistent root.
    engine::App app;
    EventManager& events = *EventManager::Instance();
    std::vector<std::string> heard;

    // The callback keeps its own copy of `who`, so Record("screen") adds "screen:Game_Card_Move"
    // when that message arrives.
    flow::MessageHandler Record(std::string who) {
        return [this, who](const Message& m) { heard.push_back(who + ":" + m.name); };
    }
};

}  // namespace

TEST_F(EventManagerTest, HandlersRunBeforeThePostReturnsInTheOrderAdded) {
    events.AddListener(MsgType::Game_Card_Move, Record("screen"));
    events.AddListener(MsgType::Game_Card_Move, Record("second"));
    events.AddListener(MsgType::Game_Undo, Record("undo"));
    events.PostMessage(MsgType::Game_Card_Move);
    EXPECT_EQ(heard, (std::vector<std::string>{"screen:Game_Card_Move", "second:Game_Card_Move"}));
}

TEST_F(EventManagerTest, AChainedUndoRunsToItsEndBeforeTheFirstPostReturns) {
    int remaining = 4;
    std::vector<std::string> order;
    events.AddListener(MsgType::Game_Undo, [&](const Message&) {
        order.push_back("enter " + std::to_string(remaining));
        // The counter is tested first and lowered afterwards: the calls enter with 4, 3, 2, 1 and
        // 0, and the fifth posts nothing and leaves -1. A nested post returns after its handler
        // has finished, so the "leave" entries all come at the end.
        if (remaining-- > 0) events.PostMessage(MsgType::Game_Undo);
        order.push_back("leave");
    });
    events.PostMessage(MsgType::Game_Undo);
    EXPECT_EQ(remaining, -1);
    EXPECT_EQ(order, (std::vector<std::string>{"enter 4", "enter 3", "enter 2", "enter 1", "enter 0", "leave",
                                               "leave", "leave", "leave", "leave"}));
}

TEST_F(EventManagerTest, OnlyStateChangeCarriesData) {
    std::vector<std::optional<int>> states;
    events.AddListener(MsgType::Game_StateChange,
                       [&](const Message& m) { states.push_back(m.DataAs<int>()); });
    events.PostMessageData(MsgType::Game_StateChange, 2);
    events.PostMessage(MsgType::Game_StateChange);
    events.PostMessageData(MsgType::Game_StateChange, std::string("2"));  // not an int: no state
    // The post without data and the one with the string "2" both read as no value: DataAs does not
    // convert.
    EXPECT_EQ(states, (std::vector<std::optional<int>>{2, std::nullopt, std::nullopt}));
}

TEST_F(EventManagerTest, PostsNobodyHearsAreDroppedAndAnyNameWorks) {
    EXPECT_NO_THROW(events.PostMessageData(MsgType::Game_StateChange, 1));
    events.AddListener("Not_In_The_Table", Record("custom"));
    events.PostMessage("Not_In_The_Table");
    EXPECT_EQ(heard, std::vector<std::string>{"custom:Not_In_The_Table"});
}

TEST_F(EventManagerTest, RemovingTakesOutOneRegistrationOnly) {
    const auto handler = Record("shared");
    // The id names one registration, not the callback. The same handler is registered three times,
    // and one registration under each name is left at the end.
    const auto first = events.AddListener(MsgType::UI_MagicWand_VideoUse, handler);
    events.AddListener(MsgType::UI_MagicWand_VideoUse, handler);
    events.AddListener(MsgType::Game_Card_Move, handler);   // the same callback under another name
    events.RemoveListener(MsgType::Game_Card_Move, first);  // not a registration of this name: nothing
    events.RemoveListener(MsgType::UI_MagicWand_VideoUse, first);
    events.PostMessage(MsgType::UI_MagicWand_VideoUse);
    events.PostMessage(MsgType::Game_Card_Move);
    EXPECT_EQ(heard, (std::vector<std::string>{"shared:UI_MagicWand_VideoUse", "shared:Game_Card_Move"}));
}

TEST_F(EventManagerTest, HandlersChangedDuringDeliveryAreSafe) {
    // Declared before the lambda, which holds them by reference; both have their values by the
    // time the post runs it.
    flow::ListenerId second;
    flow::ListenerId self;
    self = events.AddListener(MsgType::Game_Card_Move, [&](const Message& m) {
        heard.push_back("first");
        events.RemoveListener(m.name, self);  // itself, while running
        events.RemoveListener(m.name, second);
        // A handler added during delivery waits for the next post; otherwise
        // "added:Game_Card_Move" would already follow "first" below.
        events.AddListener(m.name, Record("added"));
    });
    second = events.AddListener(MsgType::Game_Card_Move, Record("second"));
    events.PostMessage(MsgType::Game_Card_Move);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});  // removed before its turn: not called
    heard.clear();
    // The first handler removed itself, so this post reaches the added one alone and adds no
    // further handler.
    events.PostMessage(MsgType::Game_Card_Move);
    EXPECT_EQ(heard, std::vector<std::string>{"added:Game_Card_Move"});
}

TEST_F(EventManagerTest, ClearingDuringDeliveryStopsTheRest) {
    events.AddListener(MsgType::Game_Card_Move, [&](const Message&) { events.ClearListeners(); });
    events.AddListener(MsgType::Game_Card_Move, Record("late"));
    events.PostMessage(MsgType::Game_Card_Move);
    events.PostMessage(MsgType::Game_Card_Move);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(events.ListenerCount(MsgType::Game_Card_Move), 0u);
}

TEST_F(EventManagerTest, IsTheAppsOneKeptBus) {
    EXPECT_EQ(EventManager::Instance(), &events);
    EXPECT_EQ(events.node().parent(), &app.persistentRoot());
    // The reload is followed by a frame, so a bus that went away with the old scene would be
    // noticed here.
    app.ReloadScene();
    app.Step(1.f / 60);
    EXPECT_EQ(EventManager::Instance(), &events);
}
