// The whole game on the software renderer, drawing again only where texts took new words: on a still
// table whose clock ticks, through a label whose words grow, shrink and go, and a button that moves,
// every frame must show the same pixels as the same frame drawn whole, and must really draw less.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/TargetPixels.h"
#include "screens/ThemeWorld.h"

namespace {

using screens_test::ColoursDiffering;
using screens_test::Pixels;
using screens_test::Read;

// One renderer on the game. After each frame it draws only where words changed, the picture is read,
// and the same frame is drawn again whole: the two must match, but for rounding.
struct WordsRun {
    theme_test::ThemeWorld world;
    std::optional<engine::OffscreenTarget> target;
    std::optional<engine::Renderer> renderer;
    struct Tally {
        int frames = 0;        // drawn
        int areas = 0;         // of which only an area was
        long long pixels = 0;  // in those areas
        std::size_t worstDifference = 0;
    };

    void Start() {
        world.Start();
        target.emplace(720, 1280);
        ASSERT_TRUE(target->ok());
        renderer.emplace(target->renderer(), world.app());
        renderer->Render();
    }
    // Frames as the window runs them: a frame that changed nothing is not drawn.
    Tally Frames(int n) {
        Tally tally;
        for (int i = 0; i < n; ++i) {
            world.Frames(1);
            if (!world.app().TakeChanged()) continue;
            ++tally.frames;
            const std::optional<SDL_Rect> area = renderer->RenderChanged();
            const Pixels drawn = Read(*target);
            renderer->Render();
            if (area) {
                ++tally.areas;
                tally.pixels += (long long)area->w * area->h;
            }
            tally.worstDifference = std::max(tally.worstDifference, ColoursDiffering(drawn, Read(*target)));
        }
        return tally;
    }
    template <class T>
    T* Named(const std::string& name) {
        for (T* c : world.app().FindObjectsOfType<T>())
            if (c->node().name() == name) return c;
        return nullptr;
    }
};

TEST(NewWordsRedraw, AStillTablesClockIsDrawnOnlyAroundItAndEveryFrameMatchesAWholeOne) {
    WordsRun run;
    run.Start();
    run.Frames(60);  // the deal settles
    const WordsRun::Tally still = run.Frames(4 * 60);
    EXPECT_EQ(still.worstDifference, 0u);
    EXPECT_GE(still.areas, 3) << "four seconds of a ticking clock, drawn where it ticks";
    EXPECT_LE(still.pixels, still.areas * 720LL * 1280 / 20) << "each a small part of the screen";
}

TEST(NewWordsRedraw, WordsThatGrowShrinkOrGoAndAMovedButtonLookAsAWholeFrameDoes) {
    WordsRun run;
    run.Start();
    run.Frames(60);
    engine::Text* score = run.Named<engine::Text>("textScore");
    engine::Button* undo = run.Named<engine::Button>("BtnUndo");
    ASSERT_TRUE(score && undo && score->node().parent());
    // A label of our own beside the score, which the game does not write to.
    engine::Node& node = score->node().parent()->CreateChild("label");
    node.SetSizeDelta({160, 48});
    auto* label = node.AddComponent<engine::Text>();
    label->SetText("start");
    EXPECT_EQ(run.Frames(2).worstDifference, 0u);
    for (const char* words : {"98765432109876543210 98765432109876543210", "7", "", "12"}) {
        label->SetText(words);
        const WordsRun::Tally tally = run.Frames(1);
        EXPECT_EQ(tally.worstDifference, 0u) << '"' << words << '"';
        EXPECT_EQ(tally.frames, 1) << '"' << words << '"';
    }
    undo->node().SetAnchoredPosition(undo->node().anchoredPosition() + engine::Vector2{0, 40});
    label->SetText("555");
    const WordsRun::Tally moved = run.Frames(1);
    EXPECT_EQ(moved.worstDifference, 0u);
    EXPECT_EQ(moved.areas, 0) << "a moved button is no change of words alone";
    EXPECT_EQ(run.Frames(30).worstDifference, 0u);
}

}  // namespace
