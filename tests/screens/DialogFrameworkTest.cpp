// Showing, closing and nesting dialogs, stepped frame by frame.
#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "screens/dialogs/CurrentTopDialog.h"
#include "screens/dialogs/UIFloatDialog.h"

using namespace screens;

namespace {

// Pins down the order of events in a pop-up's life: the pieces play one after another, the
// one-shot callback runs, and the hook follows. Open builds a hidden dialog with optional scale
// pieces; the test then shows or closes it and steps time in sixtieths of a second. The nesting
// tests follow CurrentTopDialog, which each show moves to the new dialog and each close hands back
// to its parent. A closed pop-up is destroyed, so the tests hold weak references wherever they
// look at it afterwards.
constexpr float kFrame = 1.f / 60.f;

// Counts its hooks so a test can see exactly when each one ran.
class CountingDialog : public UIFloatDialog {
  public:
    int afterShows = 0;
    int afterCloses = 0;
    void AfterShow() override { ++afterShows; }
    void AfterClose() override { ++afterCloses; }
};

// A plain, non-floating dialog at the bottom of the stack, the one the top returns to when the
// last pop-up closes.
class GameScreen : public UIDialog {};

// Members are built in the order they are declared, so app has to come first: the layer and the
// game screen are created from it.
struct DialogWorld : ::testing::Test {
    engine::App app;
    engine::Node& layer = app.CreateNode("CanvasFloat");
    GameScreen* game = app.CreateNode("UIGame").AddComponent<GameScreen>();

    // The game screen is shown before any pop-up, so the first one opened has a parent to attach
    // to.
    void SetUp() override { game->Show(false); }

    // Builds a dialog without showing it. Each positive number adds a piece of that many seconds;
    // zero or less adds an empty entry instead.
    CountingDialog* Open(const char* name, std::vector<float> pieceSeconds = {}) {
        engine::Node& node = layer.CreateChild(name);
        auto* dialog = node.AddComponent<CountingDialog>();
        for (float seconds : pieceSeconds) {
            if (seconds <= 0) {
                dialog->anims.emplace_back();  // an empty entry of the template
                continue;
            }
            engine::TweenAnimation::Settings piece;
            piece.type = engine::TweenAnimation::Type::Scale;
            piece.from = engine::Vector3{0.5f, 0.5f, 1};
            piece.to = {1, 1, 1};
            piece.duration = seconds;
            // The dialog starts its pieces in turn; a piece that played by itself would run out of
            // order.
            piece.autoPlay = false;
            auto* anim = node.CreateChild("Piece").AddComponent<engine::TweenAnimation>(piece);
            dialog->anims.push_back(anim->Weak<engine::TweenAnimation>());
        }
        return dialog;
    }
    PzView* Top() { return CurrentTopDialog::Instance().mCurrentTopDialog.Get(); }
};

TEST_F(DialogWorld, WithoutPiecesTheAfterShowCallbackRunsAtOnceAndTheHookOneFrameLater) {
    CountingDialog* dialog = Open("Plain");
    int callbacks = 0;
    dialog->afterShowCallback = [&] { ++callbacks; };
    dialog->Show(true);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(dialog->afterShows, 0);
    app.StepFrames(1, kFrame);
    EXPECT_EQ(dialog->afterShows, 1);
    app.StepFrames(5, kFrame);
    EXPECT_EQ(callbacks, 1) << "one-shot callbacks are cleared";
    EXPECT_EQ(dialog->afterShows, 1);
}

TEST_F(DialogWorld, PiecesPlayOneByOneSkippingEmptyEntriesAndTheAfterShowStepRunsOnce) {
    struct Case {
        const char* name;
        std::vector<float> pieces;
        float showSeconds;
    };
    for (const Case& c : {Case{"two pieces", {0.2f, 0.3f}, 0.5f}, Case{"empty middle", {0.2f, 0, 0.3f}, 0.5f},
                          Case{"empty last", {0.2f, 0.3f, 0}, 0.5f}}) {
        SCOPED_TRACE(c.name);
        CountingDialog* dialog = Open(c.name, c.pieces);
        int callbacks = 0;
        dialog->afterShowCallback = [&] { ++callbacks; };
        dialog->Show(true);
        // Played in turn, 0.2 and 0.3 seconds end at 0.5, so nothing may have run at 0.4 and the
        // callback must have run by 0.6. Played together they would end at 0.3 and fail the first
        // check.
        app.Advance(c.showSeconds - 0.1f, kFrame);
        EXPECT_EQ(callbacks, 0) << "the pieces are still playing";
        app.Advance(0.2f, kFrame);
        EXPECT_EQ(callbacks, 1);
        app.Advance(1.f, kFrame);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(dialog->afterShows, 1);
        // Closed before the next case, whose dialog would otherwise open as a child of this one.
        dialog->Close(false);
        app.StepFrames(1, kFrame);
    }
}

TEST_F(DialogWorld, CloseWaitsForThePiecesPlayedBackwardsThenDestroysTheDialog) {
    CountingDialog* dialog = Open("Animated", {0.2f, 0.3f});
    // The plain pointer is no good once the dialog is destroyed; the weak one turns null and can
    // be tested.
    auto weak = dialog->Weak<CountingDialog>();
    dialog->Show(true);
    app.Advance(1.f, kFrame);
    int closed = 0;
    dialog->afterCloseCallback = [&] { ++closed; };
    dialog->Close(true);
    // Backwards the pieces again need 0.5 seconds: still open at 0.4, closed by 0.6.
    app.Advance(0.4f, kFrame);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(weak.Get());
    app.Advance(0.2f, kFrame);
    EXPECT_EQ(closed, 1);
    app.StepFrames(1, kFrame);
    EXPECT_FALSE(weak.Get()) << "a floating dialog is destroyed when its close ends";
}

TEST_F(DialogWorld, APopUpOpenedFromAPopUpNestsAndClosingHandsTheTopBack) {
    CountingDialog* outer = Open("Outer");
    outer->Show(false);
    CountingDialog* inner = Open("Inner");
    inner->Show(false);
    EXPECT_EQ(Top(), inner);
    EXPECT_EQ(inner->floatParentDialog.Get(), outer);
    EXPECT_EQ(outer->GetFloatSonDialog(), std::vector<PzView*>{inner});
    EXPECT_EQ(game->GetFloatSonDialog(), std::vector<PzView*>{outer});

    // Without animation the top and the parent's list are updated within the call, so no frame is
    // stepped before the checks.
    inner->Close(false);
    EXPECT_EQ(Top(), outer);
    EXPECT_TRUE(outer->GetFloatSonDialog().empty());
    outer->Close(false);
    EXPECT_EQ(Top(), game);
    EXPECT_TRUE(game->GetFloatSonDialog().empty());
}

TEST_F(DialogWorld, TheBackKeyClosesOnlyTheInnermostPopUp) {
    CountingDialog* outer = Open("Outer");
    outer->Show(false);
    CountingDialog* inner = Open("Inner");
    inner->Show(false);
    auto outerRef = outer->Weak<CountingDialog>(), innerRef = inner->Weak<CountingDialog>();
    app.StepFrames(2, kFrame);

    // One press must be used up by the inner dialog; if it went on to the outer one, both would
    // close together.
    app.Service<engine::EventSystem>().BackKey();
    app.StepFrames(2, kFrame);
    EXPECT_FALSE(innerRef.Get());
    ASSERT_TRUE(outerRef.Get());
    EXPECT_EQ(outer->afterCloses, 0);
    EXPECT_TRUE(game->IsShow()) << "the game screen never closed under its pop-ups";

    app.Service<engine::EventSystem>().BackKey();
    app.StepFrames(2, kFrame);
    EXPECT_FALSE(outerRef.Get());
    EXPECT_EQ(Top(), game);
}

}  // namespace
