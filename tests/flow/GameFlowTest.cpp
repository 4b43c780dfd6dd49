// The game as a player meets it: dealt from the deal database, played through pointer events at the
// cards' screen points, written when the app goes to the background and restored by the next start.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "engine/PrefsStore.h"
#include "flow/DealDatabase.h"
#include "flow/GameSaveHelper.h"
#include "flow/GameWorld.h"
#include "platform/core/LogLines.h"
#include "store/PrefsKey.h"
#include "support/TempDir.h"
#include "table/AutoComplete.h"
#include "table/MovingCards.h"

namespace flow {
namespace {

using testing::CardId;
using testing::GameWorld;

// Stored with the prepared deal, so a test can tell from the level code that this deal was dealt
// and not a shuffled one.
constexpr int kTapThroughCode = 77;
// Indices into the table's 15 piles: 0 to 6 are the columns, 7 to 10 the foundations, 11 the waste
// and 14 the stock.
constexpr int kStock = 14;
constexpr int kWaste = 11;

class GameFlowTest : public ::testing::Test {
  protected:
    // Each table holds a single active deal, so whichever way the manager picks, the cards are
    // known in advance. `dir` is declared further down but is already built when this body runs.
    GameFlowTest() {
        testing::WriteDealTable(database(), 1,
                                {{1, kTapThroughCode, testing::CardsText(testing::TapThroughDeal())}});
        testing::WriteDealTable(database(), 3,
                                {{1, kTapThroughCode, testing::CardsText(testing::TapThroughDeal())}});
    }
    std::filesystem::path database() const { return dir / "Level.db"; }
    // Two worlds built one after the other from these options share the data directory, which is
    // how the tests stand in for closing and restarting the app.
    GameWorld::Options Options() const { return {dir.path(), database()}; }

    // Draws the whole stock, putting each drawn card on its foundation: 48 moves.
    static void PlayStockToFoundations(GameWorld& world) {
        // The prepared stock comes up rank by rank, suits 1 to 4 within each, so every drawn card
        // fits its foundation at once. Six ranks of four suits are 24 cards, each costing a draw
        // and a tap.
        for (int rank = 1; rank <= 6; ++rank)
            for (int suit = 1; suit <= 4; ++suit) {
                world.TapPile(kStock);
                // A failed ASSERT leaves only this helper; the calling test carries on with the
                // table as it then stands.
                ASSERT_EQ(world.pile(kWaste).GetTopCard()->Id, CardId(suit, rank));
                world.TapCard(CardId(suit, rank));
            }
    }

    testing_support::TempDir dir;
};

TEST_F(GameFlowTest, APreparedDealPlayedByTapsToTheWin) {
    GameWorld world(Options());
    testing_support::LogLines log;
    world.NewGame();
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Info, "NewGame level code:77 ,needRandom: False ,gameType: Normal"));
    EXPECT_EQ(world.logic().GetLevelCode(), kTapThroughCode);
    EXPECT_EQ(world.logic().GetGameState(), GameState::Playing);
    EXPECT_EQ(world.IdsOf(0), (std::vector<int>{CardId(2, 13)}));
    EXPECT_EQ(world.pile(6).GetSize(), 7);
    // The columns take 1 + 2 + ... + 7 = 28 cards, so 24 of the 52 remain.
    EXPECT_EQ(world.pile(kStock).GetSize(), 24);
    EXPECT_TRUE(world.pile(6).GetTopCard()->IsUp());
    // GetCard counts from zero at the bottom of the pile: 5 is the card right under the top one of
    // seven.
    EXPECT_FALSE(world.pile(6).GetCard(5)->IsUp());

    PlayStockToFoundations(world);
    EXPECT_EQ(world.score().GetStep(), 48);
    // A draw earns nothing; each of the 24 cards going from the waste to a foundation earns 200,
    // which makes 4800.
    EXPECT_EQ(world.score().GetScore(), 24 * 200);
    for (int f = 7; f <= 10; ++f) EXPECT_EQ(world.pile(f).GetSize(), 6) << f;

    for (int rank = 7; rank <= 13; ++rank)
        for (int suit = 1; suit <= 4; ++suit) {
            // Asked before each tap, so that only the very last card may win the game.
            ASSERT_FALSE(world.logic().IsWin());
            world.TapCard(CardId(suit, rank));
            ASSERT_EQ(world.card(CardId(suit, rank)).stack->GetStackType(), table::StackType::Foundation)
                << suit << "/" << rank;
        }
    // 24 stock taps, 24 waste taps, 28 column taps; 21 reveals; the bonus shrinks by 10 a move.
    EXPECT_EQ(world.score().GetStep(), 76);
    EXPECT_EQ(std::count(world.sounds.begin(), world.sounds.end(), "se_drawcard1"), 24);
    EXPECT_EQ(std::count(world.sounds.begin(), world.sounds.end(), "se_placecard"), 52);
    // Worked out: 4800 for the waste cards, 2800 for the column cards, 10500 for the reveals (0 +
    // 1 + ... + 6 = 21 cards start face down) and a bonus of 1240, together 19340.
    EXPECT_EQ(world.score().GetScore(), 24 * 200 + 28 * 100 + 21 * 500 + (2000 - 760));
    EXPECT_TRUE(world.logic().IsWin());
    EXPECT_EQ(world.logic().GetGameState(), GameState::Complete);
    EXPECT_EQ(world.app().prefs().GetInt(data::PrefsKey::GameData_State), 3);
    // Winning empties the undo history, so a finished game cannot be taken back into play.
    EXPECT_TRUE(world.records().IsEmpty());
}

TEST_F(GameFlowTest, TheClockCountsFromTheStartAtMostOneSecondAFrame) {
    GameWorld world(Options());
    world.NewGame();
    const auto start = world.score().GetTime();
    world.app().Advance(10.0);
    EXPECT_EQ(world.score().GetTime() - start, 10);
    // The timer holds what is left of the current second. Stopping the clock, setting the timer by
    // hand and starting it again gives the calls below a known starting point.
    world.controller().StopTimer();
    world.controller().timer = 1;
    world.controller().StartTimer();
    const auto before = world.score().GetTime();
    // From 1, a frame of 0.5 leaves 0.5, and one of 0.6 goes 0.1 past the end: one tick, and the
    // timer starts again at a full 1. The next frame of 0.9 therefore leaves 0.1; had the
    // overshoot been carried over, it would have ticked.
    world.controller().GameTime(0.5f);
    world.controller().GameTime(0.6f);
    EXPECT_EQ(world.score().GetTime(), before + 1);
    world.controller().GameTime(0.9f);
    EXPECT_EQ(world.score().GetTime(), before + 1);  // the overshoot of the last frame is dropped
    // A frame of five seconds still gives a single tick, so a long stall does not charge the
    // player for the time it took.
    world.controller().GameTime(5.f);
    EXPECT_EQ(world.score().GetTime(), before + 2);
}

// A window asleep on a still table wakes when the app next needs a frame: the clock's next second, then
// the fixed step that shows it. Sleeping past the second would drop the overshoot and slow the clock.
TEST_F(GameFlowTest, AStillTableWakesForEachClockSecondAndTheClockKeepsTime) {
    GameWorld world(Options());
    world.NewGame();
    world.Settle();
    world.controller().StopTimer();
    // Half a second less the 0.1 s step below leaves 0.4 s, which puts the first tick of the loop
    // at 0.4 s.
    world.controller().timer = 0.5f;
    world.controller().StartTimer();
    engine::App& app = world.app();
    app.Step(0.1f);  // past the second the clock asked for before it was set by hand
    ASSERT_GT(app.IdleFor(), 0) << "nothing moves on the table";
    EXPECT_NEAR(app.IdleFor(), world.controller().timer, 1e-6) << "the clock's next second";

    // As the window sleeps: as long as the app can do without a frame, at most 0.2 s, rounded up to
    // the next millisecond.
    const auto before = world.score().GetTime();
    double slept = 0;
    int fixedStepsAskedFor = 0;
    while (slept < 10) {
        // With 0.4 s left this sleeps 0.2 s twice. Rounding up means a wake meant for the clock's
        // second does not come just before it is due and need another frame.
        const double dt = std::ceil(std::min(app.IdleFor(), 0.2) * 1000) / 1000;
        // A sleep of zero would keep `slept` from growing and the loop from ending.
        ASSERT_GT(dt, 0);
        const auto time = world.score().GetTime();
        app.Step(float(dt));
        slept += dt;
        // Counts the frames in which the clock ticked and the app then asks to be woken one fixed
        // step later, no sooner and no later.
        if (world.score().GetTime() != time &&
            std::abs(app.IdleFor() - engine::Clock::kFixedDeltaTime) < 1e-6)
            ++fixedStepsAskedFor;
    }
    EXPECT_EQ(world.score().GetTime(), before + 10) << "ticks at 0.4 s, 1.4 s, ... 9.4 s";
    EXPECT_EQ(fixedStepsAskedFor, 10) << "each new time is shown at the next fixed step";
}

TEST_F(GameFlowTest, TheClockStandsStillWhileTheAppIsInTheBackground) {
    GameWorld world(Options());
    world.NewGame();
    world.app().SetPaused(true);
    // Read after the pause, so that only what happens in the background is measured.
    const auto away = world.score().GetTime();
    world.app().Advance(30.0);  // a desktop window keeps running frames while minimised
    EXPECT_EQ(world.score().GetTime(), away);
    EXPECT_TRUE(world.controller().startTimer) << "the clock is not stopped, it only sees no time pass";

    world.app().SetPaused(false);
    world.app().Advance(2.5);  // two or three ticks, by what was left of the second when it went away
    // If r is what was left of the second, ticks come at r, r + 1 and r + 2. All three fit into
    // 2.5 s when r is at most 0.5, otherwise two do.
    EXPECT_GE(world.score().GetTime(), away + 2);
    EXPECT_LE(world.score().GetTime(), away + 3);
}

TEST_F(GameFlowTest, ATapWithNowhereToGoShakesTheCardAndCountsNothing) {
    GameWorld world(Options());
    world.NewGame();
    // Press and release are sent without a Settle after them, because the shake has to be still
    // running when it is looked at below.
    world.Press(world.TapPoint(CardId(2, 13)));  // the lone king of column 0
    world.Release(world.TapPoint(CardId(2, 13)));
    EXPECT_EQ(world.Shaking(), 1);
    EXPECT_EQ(world.card(CardId(2, 13)).GetState(), table::Card::State::Shake);
    EXPECT_EQ(world.score().GetStep(), 0);
    EXPECT_EQ(world.IdsOf(0), (std::vector<int>{CardId(2, 13)}));
}

TEST_F(GameFlowTest, APressOnAFaceDownCardTakesTheLowestFaceUpCardOfItsPile) {
    GameWorld world(Options());
    world.NewGame();
    // Index 2 is one of the six face-down cards of the last column. The press on it is handed to
    // the seven of spades, the only face-up card there.
    const int buried = world.pile(6).GetCard(2)->Id;
    world.Press(world.TapPoint(buried));
    ASSERT_TRUE(world.controller().onTapped);
    EXPECT_EQ(world.controller().onTapped->GetCardId(), CardId(1, 7));
    // A second press while the tap is pending is ignored.
    world.Press(world.TapPoint(CardId(2, 13)));
    EXPECT_EQ(world.controller().onTapped->GetCardId(), CardId(1, 7));
    world.Release(world.TapPoint(buried));
    // The tap is carried out on the card chosen at the press, and the buried card under the
    // pointer stays still. With no spade on a foundation yet, the seven has nowhere to go.
    EXPECT_EQ(world.card(CardId(1, 7)).GetState(), table::Card::State::Shake);
    EXPECT_EQ(world.Shaking(), 1);
}

TEST_F(GameFlowTest, AStockPressThatDoesNothingCountsNothing) {
    GameWorld world(Options());
    world.NewGame();
    PlayStockToFoundations(world);
    const int moves = world.score().GetStep();
    int posted = 0;
    // Added after the 48 real moves, so that just the messages of the empty stock press are
    // counted.
    EventManager::Instance()->AddListener(MsgType::Game_Card_Move, [&](const Message&) { ++posted; });
    world.TapPile(kStock);  // stock and waste are both empty
    EXPECT_EQ(world.score().GetStep(), moves);
    EXPECT_EQ(posted, 0);
}

TEST_F(GameFlowTest, DragsDropOnAnAcceptingPileAndOtherwiseGoBack) {
    GameWorld world(Options());
    world.NewGame();
    PlayStockToFoundations(world);
    const int moves = world.score().GetStep();
    // Foundations are not tied to a suit beforehand, as any empty one takes any ace. The pile is
    // therefore looked up from a card that already lies on it.
    const int spades = world.card(CardId(1, 6)).GetStackId();

    // The seven of spades does fit the foundation, which ends at six, but a drag goes by where the
    // card is let go and does not look for a better pile.
    world.DragCard(CardId(1, 7), 0);  // onto the king of hearts: refused
    EXPECT_EQ(world.card(CardId(1, 7)).GetStackId(), 6);
    EXPECT_EQ(world.score().GetStep(), moves);
    const auto back = world.card(CardId(1, 7)).node().WorldRect();
    EXPECT_EQ(back, world.pile(6).GetTopCard()->node().WorldRect());

    world.DragCard(CardId(1, 7), spades);
    EXPECT_EQ(world.card(CardId(1, 7)).GetStackId(), spades);
    // The refused drag left the count alone; this one adds a single move, and the card it uncovers
    // is not counted as another.
    EXPECT_EQ(world.score().GetStep(), moves + 1);
    EXPECT_TRUE(world.card(CardId(1, 8)).IsUp());  // revealed
}

// The table runs an undo press itself and tells the game of each step; the game posts them on the bus.
TEST_F(GameFlowTest, AnUndoPressTakesTheWholeMoveBackAndPostsEachStep) {
    GameWorld world(Options());
    world.NewGame();
    PlayStockToFoundations(world);
    const int spades = world.card(CardId(1, 6)).GetStackId();
    world.DragCard(CardId(1, 7), spades);
    // Makes sure there is a reveal to take back, without which a single undo step would be right.
    ASSERT_TRUE(world.card(CardId(1, 8)).IsUp());
    int undoPosts = 0;
    EventManager::Instance()->AddListener(MsgType::Game_Undo, [&](const Message&) { ++undoPosts; });

    ASSERT_TRUE(world.records().Undo());
    world.Settle(0.5);
    // One press undoes two steps, in the reverse of the order they happened in.
    EXPECT_EQ(undoPosts, 2);  // the revealed card turned back, then the move
    EXPECT_EQ(world.card(CardId(1, 7)).GetStackId(), 6);
    EXPECT_FALSE(world.card(CardId(1, 8)).IsUp());
}

// The card rides under the pointer from the drag's first frame to the release, holding the point it
// was grabbed by: the pointer's way within the drag threshold is not lost (thresholds of two common
// phone densities).
TEST_F(GameFlowTest, ADraggedCardStaysUnderThePointerFromTheFirstFrameOfTheDrag) {
    for (const float dpi : {320.f, 420.f}) {
        auto options = Options();
        options.dpi = dpi;
        GameWorld world(options);
        world.NewGame();
        const int id = world.pile(3).GetTopCard()->Id;
        // Reads the position anew at each call, so the comparison in the loop uses where the card
        // is after that frame.
        auto centre = [&] { return world.ToWindow(world.card(id).node().WorldRect().center()); };
        const engine::Vector2 press = centre() + engine::Vector2{7, 11};  // off centre, as a finger lands
        // The way from the pointer to the card's centre at the press, here (-7, -11). It has to
        // stay the same for the whole drag.
        const engine::Vector2 grab = centre() - press;
        world.Press(press);
        int dragFrames = 0;
        float worst = 0;  // the farthest the card strayed from its grab offset, in pixels
        for (int step = 1; step <= 30; ++step) {
            // Slowly, so several frames pass within the threshold before the drag begins.
            const engine::Vector2 pointer = press + engine::Vector2{3, -2} * static_cast<float>(step);
            world.Move(pointer);
            if (!world.table().movingCards->MoveStarted()) continue;
            ++dragFrames;
            worst = std::max(worst, (centre() - pointer - grab).Length());
        }
        // Without this a drag that never began would pass, since `worst` would still be zero.
        EXPECT_GE(dragFrames, 15) << "dpi " << dpi;
        EXPECT_LT(worst, 0.01f) << "dpi " << dpi;
        world.Release(press);  // back where it was picked up: no pile takes it
        world.Settle(0.5);
        EXPECT_EQ(world.card(id).GetStackId(), 3);
    }
}

// Released with its centre over a foundation's middle, the card lands there, not on the left
// neighbour that also takes it (a drag to the right, so a lagging card would overlap that one).
TEST_F(GameFlowTest, ADropReleasedOverAFoundationsMiddleLandsOnThatFoundation) {
    struct Case {
        int column;
        int foundation;
    };
    // Foundation 7 is not among the targets because it has no foundation to its left that could
    // take the card by mistake.
    for (const Case c : {Case{0, 8}, Case{0, 9}, Case{0, 10}, Case{1, 10}}) {
        GameWorld world(Options());
        world.NewGame();
        const int ace = CardId(1, 1);
        world.Lay(c.column, {ace});  // every foundation is empty and takes it
        world.DragCard(ace, c.foundation);
        EXPECT_EQ(world.card(ace).GetStackId(), c.foundation) << "from column " << c.column;
    }
}

TEST_F(GameFlowTest, AutoCompleteIsOfferedOnceEveryColumnCardIsUp) {
    GameWorld world(Options());
    world.NewGame();
    // Fresh from the deal, 21 column cards are still face down, so the offer must not be there
    // yet.
    EXPECT_FALSE(world.table().autoComplete->IsShowAutoButton());
    PlayStockToFoundations(world);
    // Tapping goes on rank by rank, each card sent home baring the one below, and stops at the end
    // of the rank in which the offer appears.
    for (int rank = 7; rank <= 12 && !world.table().autoComplete->IsShowAutoButton(); ++rank)
        for (int suit = 1; suit <= 4; ++suit) world.TapCard(CardId(suit, rank));
    EXPECT_TRUE(world.table().autoComplete->IsShowAutoButton());
    for (int t = 0; t < 7; ++t)
        for (const table::Card* c : world.pile(t).GetCards()) EXPECT_TRUE(c->IsUp());
}

// Auto-complete asks the lifecycle after every card, and the finished move that ends it asks again:
// the game is won once and earns its end bonus once.
TEST_F(GameFlowTest, AutoCompleteWinsTheGameOnceWithOneEndBonus) {
    GameWorld world(Options());
    world.NewGame();
    PlayStockToFoundations(world);
    for (int rank = 7; rank <= 12 && !world.table().autoComplete->IsShowAutoButton(); ++rank)
        for (int suit = 1; suit <= 4; ++suit) world.TapCard(CardId(suit, rank));
    ASSERT_TRUE(world.table().autoComplete->IsShowAutoButton());
    const int scoreBefore = world.score().GetScore();
    const int stepBefore = world.score().GetStep();
    // The cards not yet on a foundation. Stock and waste are empty by now, so all of them lie in
    // the columns.
    const int left = 52 - [&] {
        int home = 0;
        for (int f = 7; f <= 10; ++f) home += world.pile(f).GetSize();
        return home;
    }();
    ASSERT_GT(left, 0);

    testing_support::LogLines log;
    world.table().autoComplete->Start();
    // Allows 0.1 s for each card left and one second more for the end of the game.
    world.Settle(0.1 * left + 1);

    EXPECT_TRUE(world.logic().IsWin());
    EXPECT_EQ(world.logic().GetGameState(), GameState::Complete);
    EXPECT_EQ(world.score().GetStep(), stepBefore + left);
    // Every card left goes from a column to its foundation: 100 each, then the bonus for the moves.
    const int bonus = 2000 - 10 * (stepBefore + left);
    // No reveal points are added, as every column card is already face up when auto-complete
    // starts.
    EXPECT_EQ(world.score().GetScore(), scoreBefore + 100 * left + bonus);
    const auto debug = log.At(engine::LogLevel::Debug);
    // Counts the log lines of the bonus itself, so that a second award shows up directly.
    EXPECT_EQ(std::count_if(debug.begin(), debug.end(),
                            [](const std::string& line) { return line.starts_with("AddExtraScore"); }),
              1);
}

TEST_F(GameFlowTest, TheGameWrittenAtBackgroundIsRestoredByTheNextStartWithItsUndoHistory) {
    std::vector<std::vector<int>> piles, pilesBeforeLastMove;
    std::vector<int> faces, randoms;
    int score = 0, moves = 0, undoRecords = 0;
    std::int64_t time = 0;
    {
        GameWorld world(Options());
        world.NewGame();
        // Draws the aces of spades, hearts and clubs in this order, so taking clubs away uncovers
        // hearts for the last move.
        for (int draw = 0; draw < 3; ++draw) world.TapPile(kStock);
        world.TapCard(CardId(3, 1));  // the third card drawn: the ace of clubs to a foundation
        // Lets the clock run, so that the time compared after the restart is not just its starting
        // value.
        world.app().Advance(4.0);
        // Kept for the undo after the restart, which must lead back to exactly this table.
        pilesBeforeLastMove = world.Piles();
        world.TapCard(CardId(2, 1));  // the ace of hearts, now on the waste
        piles = world.Piles();
        faces = world.Faces();
        randoms = world.logic().GetRandomCardIds();
        score = world.score().GetScore();
        moves = world.score().GetStep();
        time = world.score().GetTime();
        undoRecords = static_cast<int>(world.records().records.size());
        // Going to the background writes the game; everything compared below was read just before.
        world.app().SetPaused(true);
    }
    GameWorld restored(Options());
    EXPECT_EQ(restored.logic().GetGameState(), GameState::Playing);
    EXPECT_EQ(restored.Piles(), piles);
    EXPECT_EQ(restored.Faces(), faces);
    EXPECT_EQ(restored.logic().GetRandomCardIds(), randoms);
    EXPECT_EQ(restored.logic().GetLevelCode(), kTapThroughCode);
    EXPECT_EQ(restored.logic().GetGameType(), GameType::Normal);
    EXPECT_EQ(restored.logic().GetDiffculty(), 1);
    EXPECT_EQ(restored.logic().GetDateTime(), (engine::DateTime{2027, 4, 12}));
    EXPECT_EQ(restored.score().GetScore(), score);
    EXPECT_EQ(restored.score().GetStep(), moves);
    EXPECT_EQ(restored.score().GetTime(), time);
    EXPECT_EQ(static_cast<int>(restored.records().records.size()), undoRecords);
    // The restored clock waits for the first move.
    restored.app().Advance(3.0);
    EXPECT_EQ(restored.score().GetTime(), time);

    ASSERT_TRUE(restored.records().Undo());
    restored.Settle();
    EXPECT_EQ(restored.Piles(), pilesBeforeLastMove);
    // The last move took the ace from the waste to a foundation and earned 200, which the undo
    // takes back.
    EXPECT_EQ(restored.score().GetScore(), score - 200);

    // And the restored game plays on.
    restored.TapCard(CardId(2, 1));
    EXPECT_EQ(restored.card(CardId(2, 1)).stack->GetStackType(), table::StackType::Foundation);
    // The first move after the restart has set the clock going, and 1.5 s is enough for at least
    // one tick.
    restored.app().Advance(1.5);
    EXPECT_GT(restored.score().GetTime(), time);
}

TEST_F(GameFlowTest, AShuffledGameKeepsItsCodeThroughReplayAndRestart) {
    std::vector<int> randoms;
    {
        GameWorld world(Options());
        // At this PlayTime a new game may be shuffled instead of read from the database. Which one
        // comes is left to chance, so up to 30 games are started until one carries the shuffled
        // code.
        PlayerManager::Instance()->PlayTime = 20;
        for (int game = 0; game < 30 && world.logic().GetLevelCode() != GameLogic::RANDOM_LEVEL_CODE; ++game)
            world.NewGame();
        ASSERT_EQ(world.logic().GetLevelCode(), GameLogic::RANDOM_LEVEL_CODE);
        randoms = world.logic().GetRandomCardIds();
        EXPECT_NE(randoms, testing::TapThroughDeal());
        // Gives the replay something to take back: one move made and one card gone from the stock.
        world.TapPile(kStock);
        world.logic().ReplayGame();
        world.Settle();
        EXPECT_EQ(world.logic().GetLevelCode(), GameLogic::RANDOM_LEVEL_CODE);
        EXPECT_EQ(world.logic().GetRandomCardIds(), randoms);
        EXPECT_EQ(world.score().GetStep(), 0);
        EXPECT_EQ(world.pile(kStock).GetSize(), 24);
        world.app().SetPaused(true);
    }
    GameWorld restored(Options());
    // RANDOM_LEVEL_CODE names no row in the database, so a shuffled deal can only come back from
    // the card ids saved with it.
    EXPECT_EQ(restored.logic().GetLevelCode(), GameLogic::RANDOM_LEVEL_CODE);
    EXPECT_EQ(restored.logic().GetRandomCardIds(), randoms);
}

TEST_F(GameFlowTest, ReplayNeedsAGameInPlayOrWon) {
    GameWorld world(Options());
    // No game has been dealt in this world, so there are no cards to lay out again and the call
    // must leave the table empty.
    world.logic().ReplayGame();
    EXPECT_EQ(world.logic().GetGameState(), GameState::UnStart);
    EXPECT_EQ(world.pile(kStock).GetSize(), 0);
}

TEST_F(GameFlowTest, OnlyAStoredPlayingStateResumes) {
    for (const GameState stored : {GameState::Started, GameState::Complete}) {
        {
            GameWorld world(Options());
            world.NewGame();
            world.TapPile(kStock);
            world.app().SetPaused(true);
            // Overwritten after the pause, whose own save would otherwise put the playing state
            // back. The saved piles stay in the store, so the state alone decides that nothing is
            // resumed.
            GameSaveHelper::SetGameState(stored);
        }
        GameWorld next(Options());
        EXPECT_EQ(next.logic().GetGameState(), GameState::UnStart);
        for (int p = 0; p < 15; ++p) EXPECT_TRUE(next.IdsOf(p).empty());
    }
}

// The game in progress as the store holds it for good, read through a connection of its own as the
// next start after a kill reads it: nothing the running app still holds unflushed counts.
struct CommittedGame {
    int state = 0;
    // No real game has -1 moves, so a step that was never written cannot be taken for a game
    // without moves.
    int step = -1;
    std::string stacks;
};

CommittedGame ReadCommitted(const std::filesystem::path& dataDir) {
    const engine::PrefsStore store(dataDir / "prefs.sqlite");
    // The defaults match the fields above, so an empty store reads as no game at all. The
    // connection is opened anew at each call and closed on return.
    return {store.GetInt(data::PrefsKey::GameData_State, 0), store.GetInt(data::PrefsKey::GameData_Step, -1),
            store.GetString(data::PrefsKey::GameData_Stacks, "")};
}

std::string StacksText(const std::vector<std::vector<int>>& piles) {
    // Compared with the saved string character by character, so it has to be the same compact
    // form, such as [[1],[2,3]], without spaces or line breaks.
    return nlohmann::json(piles).dump();
}

TEST_F(GameFlowTest, EveryFinishedMoveIsCommittedAtOnceWithoutGoingToTheBackground) {
    GameWorld world(Options());
    struct Case {
        const char* what;
        std::function<void()> play;
    };
    // The cases run in this order on one table and build on each other: the first draw brings up
    // the ace of spades that is then tapped, the second the ace of hearts that is then dragged.
    const Case cases[] = {
        {"the end of the deal", [&] { world.NewGame(); }},
        {"a stock draw", [&] { world.TapPile(kStock); }},
        {"a tap to a foundation", [&] { world.TapCard(CardId(1, 1)); }},
        {"a second draw", [&] { world.TapPile(kStock); }},
        {"a drag to a foundation", [&] { world.DragCard(CardId(2, 1), 8); }},
        {"the magic wand",
         [&] {
             ASSERT_TRUE(world.controller().StartMagicMove());
             world.Settle(4);
         }},
    };
    for (const Case& c : cases) {
        const std::string before = StacksText(world.Piles());
        c.play();
        // A step that changed nothing would match the previous save and prove nothing.
        ASSERT_NE(StacksText(world.Piles()), before) << c.what << " changed nothing";
        const CommittedGame saved = ReadCommitted(dir.path());
        EXPECT_EQ(saved.state, int(GameState::Playing)) << c.what;
        EXPECT_EQ(saved.step, world.score().GetStep()) << c.what;
        EXPECT_EQ(saved.stacks, StacksText(world.Piles())) << c.what;
    }
}

TEST_F(GameFlowTest, AGameStillBeingDealtIsNotResumedAndNeitherIsTheOneBefore) {
    {
        GameWorld world(Options());
        world.NewGame();
        world.TapPile(kStock);
        ASSERT_EQ(ReadCommitted(dir.path()).state, int(GameState::Playing));
        // The next deal is under way when the app dies.
        world.logic().NewGame(GameType::Normal, world.app().localTime().Now());
        world.app().StepFrames(3);
        // Confirms that the deal has not finished within these frames; otherwise the state checked
        // next would be that of a game in play.
        ASSERT_TRUE(world.controller().IsAutoPlay());
        // The new state has already replaced the playing state of the first game, which is what
        // keeps the next start from resuming either of them.
        EXPECT_EQ(ReadCommitted(dir.path()).state, int(GameState::Started));
    }
    GameWorld next(Options());
    EXPECT_EQ(next.logic().GetGameState(), GameState::UnStart);
    for (int p = 0; p < 15; ++p) EXPECT_TRUE(next.IdsOf(p).empty()) << "pile " << p;
}

TEST_F(GameFlowTest, ABadSavedGameLeavesAnEmptyTableAndANewGameWorks) {
    struct Case {
        const char* what;
        const char* key;
        std::string text;
    };
    // Well-formed text, but one pile short of the 15 on the table.
    std::string fourteenPiles = "[[],[],[],[],[],[],[],[],[],[],[],[],[],[]]";
    const Case cases[] = {
        {"fourteen piles", data::PrefsKey::GameData_Stacks, fourteenPiles},
        {"card state list too short", data::PrefsKey::GameData_CardState, "[1,1,1]"},
        {"card state out of range", data::PrefsKey::GameData_CardState, ""},
        {"malformed piles", data::PrefsKey::GameData_Stacks, "[[1,2],[3"},
        {"card id out of range in a pile", data::PrefsKey::GameData_Stacks, ""},
        {"card twice on the table", data::PrefsKey::GameData_Stacks, ""},
        {"deal with a card twice", data::PrefsKey::GameData_RandomCards, ""},
    };
    for (const Case& c : cases) {
        testing_support::TempDir caseDir;
        const std::filesystem::path db = caseDir / "Level.db";
        testing::WriteDealTable(db, 1, {{1, kTapThroughCode, testing::CardsText(testing::TapThroughDeal())}});
        {
            GameWorld world({caseDir.path(), db});
            world.NewGame();
            world.TapPile(kStock);
            world.app().SetPaused(true);
            auto& prefs = world.app().prefs();
            std::string text = c.text;
            if (text.empty()) {
                // Edit the real save: one entry changed.
                const std::string key = c.key;
                text = prefs.GetString(key);
                // Cuts the opening bracket and the first one-digit entry and puts a 7 in its
                // place, so the list keeps its length and only the value is wrong.
                if (std::string(c.what) == "card state out of range") text = "[7" + text.substr(2);
                // Replaces the first pile by the single id 52, one past the highest card id, 51.
                if (std::string(c.what) == "card id out of range in a pile")
                    text = "[[52" + text.substr(text.find(']'));
                if (std::string(c.what) == "card twice on the table") {
                    const auto piles = world.Piles();
                    text.replace(1, text.find(']'), "[" + std::to_string(piles[1][0]));
                }
                // Puts the second id of the deal in the first place too: a, b, c becomes b, b, c.
                // The length stays right while one card is doubled and another is missing.
                if (std::string(c.what) == "deal with a card twice") {
                    const auto ids = world.logic().GetRandomCardIds();
                    text = "[" + std::to_string(ids[1]) + text.substr(text.find(','));
                }
            }
            prefs.SetString(c.key, text);
            // Has to follow the pause, which writes the intact game first; the damage then
            // replaces one value of it.
            prefs.Save();
        }
        // Started before the world is built, because the saved game is read, and the warning
        // logged, while it is being built.
        testing_support::LogLines log;
        GameWorld next({caseDir.path(), db});
        EXPECT_EQ(next.logic().GetGameState(), GameState::UnStart) << c.what;
        for (int p = 0; p < 15; ++p) EXPECT_TRUE(next.IdsOf(p).empty()) << c.what << " pile " << p;
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[GameSaveData] ")) << c.what;
        // The refused save must not stand in the way of a new deal, which again puts all 52 cards
        // on the table.
        next.NewGame();
        int onTable = 0;
        for (int p = 0; p < 15; ++p) onTable += next.pile(p).GetSize();
        EXPECT_EQ(onTable, 52) << c.what;
    }
}

TEST_F(GameFlowTest, ASaveWhoseFlagsOrHistoryAreDamagedIsMendedOrRefusedNeverHalfLoaded) {
    struct Case {
        const char* what;
        std::function<void(engine::PrefsStore&)> damage;
        bool resumed;
        bool undoable;
    };
    // Seven empty columns, four full suits and four more empty piles make the required 15, so only
    // the finished state of the table can cause the refusal.
    const std::string allOnFoundations = [] {
        std::string piles = "[[],[],[],[],[],[],[]";
        for (int suit = 1; suit <= 4; ++suit) {
            piles += ",[";
            for (int rank = 1; rank <= 13; ++rank)
                piles += (rank > 1 ? "," : "") + std::to_string(CardId(suit, rank));
            piles += "]";
        }
        return piles + ",[],[],[],[]]";
    }();
    // A flag that contradicts the table is dropped and the game resumes, while a finished table is
    // refused outright. A damaged history costs only the undo steps, not the game.
    const Case cases[] = {
        {"win flag on a game in play", [](auto& prefs) { prefs.SetInt(data::PrefsKey::GameData_Win, 1); },
         true, true},
        {"win flag on a finished table",
         [&](auto& prefs) {
             prefs.SetInt(data::PrefsKey::GameData_Win, 1);
             prefs.SetString(data::PrefsKey::GameData_Stacks, allOnFoundations);
         },
         false, false},
        {"undo history cut short",
         [](auto& prefs) {
             // Half of the text is no longer complete JSON. The next case is complete JSON but not
             // the expected structure, so parsing and checking are each tried.
             const std::string text = prefs.GetString(data::PrefsKey::GameData_Records);
             prefs.SetString(data::PrefsKey::GameData_Records, text.substr(0, text.size() / 2));
         },
         true, false},
        {"undo history of the wrong shape",
         [](auto& prefs) { prefs.SetString(data::PrefsKey::GameData_Records, "{\"cards\":[1]}"); }, true,
         false},
    };
    for (const Case& c : cases) {
        testing_support::TempDir caseDir;
        const std::filesystem::path db = caseDir / "Level.db";
        testing::WriteDealTable(db, 1, {{1, kTapThroughCode, testing::CardsText(testing::TapThroughDeal())}});
        std::vector<std::vector<int>> piles;
        {
            GameWorld world({caseDir.path(), db});
            world.NewGame();
            world.TapPile(kStock);
            // Leaves real moves in the undo history, so that an empty history after the restart
            // can only come from the damage.
            world.TapCard(CardId(1, 1));
            world.app().SetPaused(true);
            piles = world.Piles();
            c.damage(world.app().prefs());
            world.app().prefs().Save();
        }
        testing_support::LogLines log;
        GameWorld next({caseDir.path(), db});
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[GameSaveData] ")) << c.what;
        if (!c.resumed) {
            EXPECT_EQ(next.logic().GetGameState(), GameState::UnStart) << c.what;
            for (int p = 0; p < 15; ++p) EXPECT_TRUE(next.IdsOf(p).empty()) << c.what;
            continue;
        }
        EXPECT_EQ(next.logic().GetGameState(), GameState::Playing) << c.what;
        EXPECT_FALSE(next.logic().IsWin()) << c.what;
        EXPECT_EQ(next.Piles(), piles) << c.what;
        int hidden = 0;
        // Every card must still be shown: nothing of a win may have been applied to the table on
        // the way to the mended game.
        for (int id = 0; id < 52; ++id) hidden += !next.card(id).node().activeSelf();
        EXPECT_EQ(hidden, 0) << c.what;
        EXPECT_EQ(!next.records().IsEmpty(), c.undoable) << c.what;
        // The game goes on: a draw is a move, not another win.
        next.TapPile(kStock);
        EXPECT_FALSE(next.logic().IsWin()) << c.what;
        EXPECT_EQ(next.logic().GetGameState(), GameState::Playing) << c.what;
    }
}

TEST_F(GameFlowTest, WithoutAUsableDealDatabaseNewGamesShuffleTheWholeDeck) {
    // Three ways to have no deal: no file, a file that only begins like a database, and a real
    // table whose one deal is four cards long.
    const std::function<void(const std::filesystem::path&)> writers[] = {
        [](const std::filesystem::path&) {},
        [](const std::filesystem::path& file) { std::ofstream(file) << "SQLite format 3 but not really"; },
        [](const std::filesystem::path& file) {
            testing::WriteDealTable(file, 1, {{1, 5, "0,1,2,3"}});  // not a whole deck
        },
    };
    for (const auto& write : writers) {
        testing_support::TempDir caseDir;
        write(caseDir / "Level.db");
        GameWorld world({caseDir.path(), caseDir / "Level.db"});
        testing_support::LogLines log;
        world.NewGame();
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, "NewGame randoms! level not found"));
        // Collects the ids from all 15 piles. With 52 of them and the sorted list reading 0 to 51,
        // each card is there exactly once.
        std::vector<int> all;
        for (int p = 0; p < 15; ++p)
            for (int id : world.IdsOf(p)) all.push_back(id);
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all.size(), 52u);
        for (int id = 0; id < 52; ++id) EXPECT_EQ(all[static_cast<std::size_t>(id)], id);
        EXPECT_EQ(world.logic().GetGameState(), GameState::Playing);
    }
}

}  // namespace
}  // namespace flow
