/*
 * Checks a slider through simulated drags over its track and through direct calls. The fixture
 * builds the track anew for each test, and its listener stores the values it is told about. Tests
 * then compare that list with the slider's own value, which shows silent and ignored changes too.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/ui/Image.h"
#include "support/PointerWorld.h"

using engine::Image;
using engine::Slider;
using engine::Vector2;

namespace {

struct SliderWorld : testing_support::PointerWorld {
    Slider* slider = nullptr;
    Image* fill = nullptr;
    engine::Node* handle = nullptr;
    std::vector<float> heard;

    SliderWorld() {
        // A 500 x 60 track centred on the screen, with a fill and a handle.
        engine::Node& track = canvas->CreateChild("Slider");
        track.SetSizeDelta({500, 60});
        track.AddComponent<Image>()->SetRaycastTarget(true);
        slider = track.AddComponent<Slider>();
        fill = track.CreateChild("Fill").AddComponent<Image>();
        handle = &track.CreateChild("Handle");
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        app.Step(1.f / 60);
    }
    // Takes an offset from the track's centre: the 500 wide track runs from -250 to 250, so
    // Track(400) lies 150 past its right end.
    static Vector2 Track(float x) { return {360 + x, 640}; }
};

}  // namespace

TEST_F(SliderWorld, DraggingAcrossTheTrackSetsTheValueClampedAndShowsIt) {
    Drag(Track(-250), Track(0), 6);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-3);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-3);
    EXPECT_NEAR(handle->anchorMin().x, 0.5f, 1e-3);
    Drag(Track(0), Track(400), 6);
    EXPECT_EQ(slider->value(), 1.f) << "past the end: the end";
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 1.f);
}

TEST_F(SliderWorld, OnlyARealChangeNotifiesAndNoNumberIsIgnored) {
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(-3);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    slider->SetValueWithoutNotify(0.75f);
    // The -3 is clamped and heard as 0, while the repeated 0.25, the NaN and the silent 0.75 add
    // no entry.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.f}));
    EXPECT_EQ(slider->value(), 0.75f);
    slider->interactable = false;
    Drag(Track(-250), Track(0), 6);
    EXPECT_EQ(slider->value(), 0.75f) << "not interactable: dragging changes nothing";
}
