/*
 * Checks keyframe clips on two levels: sampled and parsed on their own, then played on a small
 * node tree in an app stepped by hand. A step there lasts 1/60 s, so expected poses and events
 * follow from frame counts, 18 for the 0.3 s flip. The shared fixture registers that flip and a
 * handler logging the frame in which its end event came.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/Image.h"

using namespace engine;
using Property = AnimationClip::Property;

namespace {

struct AnimationWorld : ::testing::Test {
    App app{AppOptions{.seed = 1}};
    Node& card = app.CreateNode("card");
    Node& inner = card.CreateChild("Inner");
    Animation& player = *card.AddComponent<Animation>();
    std::vector<std::string> log;

    AnimationWorld() {
        // A flip: the inner picture narrows to nothing and widens again, then tells the card.
        AnimationClip show("AM_Card_Show", 0.3f);
        show.AddKey("Inner", Property::ScaleX, 0, 1)
            .AddKey("Inner", Property::ScaleX, 0.15f, 0)
            .AddKey("Inner", Property::ScaleX, 0.3f, 1)
            .AddEvent(0.3f, "OnFlipStop");
        player.AddClip(show);
        player.SetEventHandler("OnFlipStop",
                               [this] { log.push_back("flip@" + std::to_string(app.clock().frameCount())); });
    }
};

}  // namespace

TEST(AnimationClip, SamplesLinearlyAndClampsOutsideItsKeys) {
    AnimationClip clip("c");
    // The key for time 1 is added before the one for time 0, so the samples hold only if the track
    // orders its keys: 0.25 lies between 0 and 10 and gives 2.5, and 1.5 is halfway from 10 to
    // -10.
    clip.AddKey("", Property::PositionX, 1, 10)
        .AddKey("", Property::PositionX, 0, 0)
        .AddKey("", Property::PositionX, 2, -10);
    const auto& track = clip.tracks().at(0);
    EXPECT_EQ(track.Sample(-1), 0);
    EXPECT_FLOAT_EQ(track.Sample(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(track.Sample(1.5f), 0);
    EXPECT_EQ(track.Sample(5), -10);
    EXPECT_FLOAT_EQ(clip.length(), 2);  // from its last key
}

TEST(AnimationClip, FromJsonSkipsWhatIsMalformed) {
    const auto json = nlohmann::json::parse(R"({
        "name": "AM_Card_Shake", "length": 0.4,
        "tracks": [
            {"path": "", "property": "positionX", "keys": [[0, 0], [0.1, -8], {"time": 0.2, "value": 8}, "junk"]},
            {"property": "wobble", "keys": [[0, 1]]},
            {"property": "alpha"}
        ],
        "events": [{"time": 0.4, "function": "OnShakeStop"}, {"time": 0.1}, 7]
    })");
    // A bad entry costs only itself: "junk" leaves three keys, the unknown property and the track
    // without keys leave one track, and the event without a function and the bare 7 leave one
    // event.
    const auto clip = AnimationClip::FromJson(json);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->name(), "AM_Card_Shake");
    ASSERT_EQ(clip->tracks().size(), 1u);
    EXPECT_EQ(clip->tracks()[0].keys.size(), 3u);
    ASSERT_EQ(clip->events().size(), 1u);
    EXPECT_EQ(clip->events()[0].functionName, "OnShakeStop");
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::array()).has_value());
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json{{"name", 3}}).has_value());
}

TEST_F(AnimationWorld, PlaysOnAChildPathAndFiresTheEndEventOnce) {
    ASSERT_TRUE(player.Play("AM_Card_Show"));
    app.StepFrames(9);  // 0.15 s
    EXPECT_NEAR(inner.localScale().x, 0, 1e-4f);
    EXPECT_TRUE(player.IsPlaying("AM_Card_Show"));
    app.StepFrames(9);
    EXPECT_EQ(inner.localScale().x, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"flip@18"}));
    EXPECT_FALSE(player.isPlaying());
    app.StepFrames(10);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(player.Play("AM_Missing"));
}

TEST_F(AnimationWorld, RewindAndPlayRestartsStopHoldsThePose) {
    player.Play("AM_Card_Show");
    // Six frames are 0.1 s, where the scale is down to a third; it must be back at 1 below without
    // another frame in between.
    app.StepFrames(6);
    player.Rewind();
    player.Play("AM_Card_Show");  // already playing: goes on from the rewound start
    EXPECT_EQ(inner.localScale().x, 1);
    // Counted from the rewind, 17 frames fall just short of 0.3 s and the 18th fires the event.
    app.StepFrames(17);
    EXPECT_TRUE(log.empty());
    app.StepFrames(1);
    EXPECT_EQ(log.size(), 1u);

    player.Play("AM_Card_Show");
    // At 0.05 s the scale is about two thirds. The 30 frames after the stop would run past the
    // clip's end, so a clip still running would change the pose and log again.
    app.StepFrames(3);
    const float pose = inner.localScale().x;
    player.Stop();
    app.StepFrames(30);
    EXPECT_EQ(inner.localScale().x, pose);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(AnimationWorld, HandlerMayPlayAnotherClipAndAlphaTracksDriveTheGraphic) {
    auto& image = *inner.AddComponent<Image>();
    AnimationClip fade("fade", 0.1f);
    fade.AddKey("Inner", Property::Alpha, 0, 1).AddKey("Inner", Property::Alpha, 0.1f, 0);
    player.AddClip(fade);
    // Runs inside the frame that ends the flip, and the fade starts from 0 there: three frames
    // later it is at 0.05 of 0.1 s, alpha 0.5.
    player.SetEventHandler("OnFlipStop", [this] { player.Play("fade"); });
    player.Play("AM_Card_Show");
    app.StepFrames(18);
    EXPECT_TRUE(player.IsPlaying("fade"));
    app.StepFrames(3);
    EXPECT_NEAR(image.alpha(), 0.5f, 1e-4f);
    app.StepFrames(3);
    EXPECT_EQ(image.alpha(), 0);
    EXPECT_FALSE(player.isPlaying());
}
